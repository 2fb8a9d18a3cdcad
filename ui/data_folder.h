// SPDX-FileCopyrightText: 2026 The Brivane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Where the program keeps its parameters file.
#include <QString>

namespace ui {

// The data folder, with native separators and a final one: on Windows "\brv\" at the root of
// the drive the program was started from (D:\brv\ for D:\jeux\brv.exe); elsewhere the home
// folder stands for the drive, so it is <home>/brv/.
QString data_folder();

// Points the data folder at `folder` instead (tests: Windows has no home folder to redirect);
// an empty text restores the real one.
void set_data_folder_override(const QString& folder);

} // namespace ui
