// SPDX-FileCopyrightText: 2026 The Brivane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The parameters file: five lines, read at every new game and by the parameters dialog.
#include "game/line_list.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace game {

// The keyword that names the built-in word list.
inline constexpr std::string_view builtin_list_keyword = "Liste par d\xE9"
                                                         "faut";

struct Params {
    std::uint32_t word_interval = 1000; // ms between two words
    std::int32_t words_per_game = 150;
    std::int32_t target_count = 3;
    std::int32_t target_percent = 50;
    std::string word_list_name{builtin_list_keyword};

    bool operator==(const Params&) const = default;
};

// The values a new game falls back on when the file is missing or damaged.
Params default_params();

// Reads the file for a new game through `buffer`. Throws Error when the file cannot be loaded
// or one of lines 1 to 4 is not a whole number.
Params read_params(LineList& buffer, const std::filesystem::path& file);

// Brings the values that only a hand-edited file can hold to what the game lives with: at
// least 1 and at most 10 target words, at least one word per game, an interval above 0.
Params within_game_limits(Params params);

// Writes the five default lines through `buffer`. Throws Error when the file cannot be written.
void write_default_params(LineList& buffer, const std::filesystem::path& file);

// The five fields of the parameters dialog.
struct DialogValues {
    std::int32_t word_interval;
    std::int32_t words_per_game;
    std::int32_t target_count;
    std::int32_t target_percent;
    std::string word_list_name;

    bool operator==(const DialogValues&) const = default;
};

// What the dialog shows when it opens; every failure falls back silently.
DialogValues read_params_for_dialog(LineList& buffer, const std::filesystem::path& file);

// The list name as one line of the file: without line breaks and NUL bytes, which would end
// the line or the text early.
std::string one_line(std::string_view text);

// Writes the dialog's values as the five lines of the file, the list name as one line (see
// one_line). Throws Error on failure.
void write_params(LineList& buffer, const std::filesystem::path& file, const DialogValues& values);

} // namespace game
