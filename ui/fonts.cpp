// SPDX-FileCopyrightText: 2026 The Brivane developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The desktop systems: their installed fonts (Comic Neue and Liberation Sans on Linux, through
// the substitutions of setup_application) serve as they are.
#include "ui/fonts.h"

namespace ui {

void add_builtin_fonts() {}

} // namespace ui
