// SPDX-FileCopyrightText: 2026 The Brivane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The faces the windows are drawn with, where the system has none of its own.

namespace ui {

// Makes the program's built-in faces known to Qt, on a system without fonts of its own (a web
// browser); elsewhere the system's fonts serve and nothing is added. Called once, after the
// application is made.
void add_builtin_fonts();

} // namespace ui
