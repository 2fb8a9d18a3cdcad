// SPDX-FileCopyrightText: 2026 The Brivane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/main_window.h"

#include <QWidget>

namespace ui {

void show_main_window(QWidget& window) {
    window.show();
}

} // namespace ui
