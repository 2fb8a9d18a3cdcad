// SPDX-FileCopyrightText: 2026 The Brivane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The texts of the errors that reading and writing files give, as the tests expect them.
#include "game/text.h"

#include <filesystem>
#include <functional>
#include <string>

// The text of the error `action` throws; empty when it throws none.
inline std::string error_of(const std::function<void()>& action) {
    try {
        action();
    } catch (const game::Error& e) {
        return e.what();
    }
    return "";
}

inline std::string create_failed(const std::filesystem::path& file) {
    return game::format_message(game::msg::create_failed, game::text_from_path(file));
}

inline std::string open_failed(const std::filesystem::path& file) {
    return game::format_message(game::msg::open_failed, game::text_from_path(file));
}
