// SPDX-FileCopyrightText: 2026 The Brivane developers
// SPDX-License-Identifier: GPL-3.0-or-later

// On a desktop the parameters file is the whole story: nothing else to tell.
#include "ui/parameters_saved.h"

namespace ui {

void parameters_saved() {}

} // namespace ui
