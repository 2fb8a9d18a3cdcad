// SPDX-FileCopyrightText: 2026 The Brivane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// What the system is told once the parameters dialog has saved the teacher's parameters:
// parameters_saved.cpp (Linux, Windows: nothing) or parameters_saved_web.cpp (a web browser),
// chosen by the build.

namespace ui {

void parameters_saved();

} // namespace ui
