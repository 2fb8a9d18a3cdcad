// SPDX-FileCopyrightText: 2026 The Brivane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Windows-1252 text of the core to and from Qt's strings. Characters that Windows-1252 lacks
// become "?".
#include <QString>

#include <filesystem>
#include <string>
#include <string_view>

namespace ui {

QString from_cp1252(std::string_view bytes);
std::string to_cp1252(const QString& text);

inline std::filesystem::path to_path(const QString& file) {
    return std::filesystem::path(file.toStdU16String());
}

} // namespace ui
