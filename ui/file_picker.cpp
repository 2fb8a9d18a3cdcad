// SPDX-FileCopyrightText: 2026 The Brivane developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The desktop systems: the program opens the user's files by their names, with its own dialog.
#include "ui/file_picker.h"

namespace ui {

bool browser_file_picker(QWidget*, std::function<void(const QString&)>) {
    return false;
}

} // namespace ui
