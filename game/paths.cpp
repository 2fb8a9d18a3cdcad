// SPDX-FileCopyrightText: 2026 The Brivane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "game/paths.h"

namespace game {

// Builds the paths as plain text; only prepare_data_folder touches the disk. params_path appends
// the file name with no separator of its own, so it needs a folder that ends in one, as both
// folder builders return.
std::string drive_part(std::string_view path) {
    if (path.size() >= 2 && path[1] == ':')
        return std::string(path.substr(0, 2));
    if (path.size() >= 2 && path[0] == '\\' && path[1] == '\\') {
        const auto server_end = path.find('\\', 2);
        if (server_end == std::string_view::npos)
            return std::string(path);
        const auto share_end = path.find('\\', server_end + 1);
        // Without a backslash after the share, share_end is npos and substr keeps the whole text.
        return std::string(path.substr(0, share_end));
    }
    return {};
}

std::string windows_data_folder(std::string_view executable_path) {
    return drive_part(executable_path) + "\\brv\\";
}

std::string home_data_folder(std::string_view home_folder) {
    std::string folder(home_folder);
    // An empty home folder gives "/brv/"; one that already ends in a slash gets no second one.
    if (folder.empty() || folder.back() != '/')
        folder += '/';
    return folder + "brv/";
}

std::string params_path(std::string_view data_folder) {
    return std::string(data_folder) + "params";
}

bool prepare_data_folder(const std::filesystem::path& folder) {
    std::error_code ec;
    if (std::filesystem::is_directory(folder, ec))
        return true;
    return std::filesystem::create_directory(folder, ec) && !ec;
}

} // namespace game
