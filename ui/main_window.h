// SPDX-FileCopyrightText: 2026 The Brivane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// How the program's main window first shows.
class QWidget;

namespace ui {

// On the desktop, a window of its own size that the user moves and resizes; in a web browser,
// the whole tab (see main_window_web.cpp).
void show_main_window(QWidget& window);

} // namespace ui
