// SPDX-FileCopyrightText: 2026 The Brivane developers
// SPDX-License-Identifier: GPL-3.0-or-later

// In a web browser the game window fills the page's screen, as an app does on a tablet: the
// game at its design size, which the page zooms as a whole to fit the tab
// (app/web/index.html.in). There is no window frame that a finger could drag away or whose close
// box would stop the game and leave a dead page. The tab shows the window's title; the dialogs
// and boxes float over the game with their own title bars, as on the desktop.
#include "ui/main_window.h"

#include <QWidget>

namespace ui {

void show_main_window(QWidget& window) {
    window.showFullScreen();
}

} // namespace ui
