// SPDX-FileCopyrightText: 2026 The Brivane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Choosing a word list where the program cannot open the user's files by their names.
#include <QString>

#include <functional>

class QWidget;

namespace ui {

// In a web browser: opens the browser's own file picker and returns true; once the user has
// chosen a file, a copy of it is kept in the data folder under the file's own name and
// `chosen` is called with that copy's path (the program reads the copy, never the user's file).
// Nothing is called when the user cancels. On the desktop: returns false and does nothing, so
// the caller shows its own file dialog.
bool browser_file_picker(QWidget* context, std::function<void(const QString& path)> chosen);

} // namespace ui
