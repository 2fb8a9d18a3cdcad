// SPDX-FileCopyrightText: 2026 The Brivane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Where the parameters file lives.
#include <filesystem>
#include <string>
#include <string_view>

namespace game {

// The drive part of a Windows path: "C:" for C:\Jeux\jeu.exe, "\\serveur\partage" for a
// network path, otherwise empty text.
std::string drive_part(std::string_view executable_path);

// The data folder on Windows: the executable's drive part followed by "\brv\".
std::string windows_data_folder(std::string_view executable_path);
// The data folder on systems without drive letters: the home folder stands for the root of
// the drive, so the folder is <home>/brv/.
std::string home_data_folder(std::string_view home_folder);

// The parameters file in the data folder.
std::string params_path(std::string_view data_folder);

// Makes sure the data folder exists, creating one level only. False when it cannot be made
// (a file of that name is in the way, the place cannot be written, its parent is missing).
bool prepare_data_folder(const std::filesystem::path& folder);

} // namespace game
