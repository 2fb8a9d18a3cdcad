// SPDX-FileCopyrightText: 2026 The Brivane developers
// SPDX-License-Identifier: GPL-3.0-or-later

// On the desktop the yardstick's faces are the installed ones, found by fontconfig.
#include "faces.h"

void add_faces() {}
