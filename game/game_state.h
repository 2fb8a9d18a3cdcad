// SPDX-FileCopyrightText: 2026 The Brivane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The state of the running game, kept for the whole run; nothing of it is saved.
#include "game/line_list.h"

#include <cstdint>
#include <string>

namespace game {

struct GameState {
    std::int32_t words_per_game = 0; // words shown in one game
    std::int32_t target_count = 0;   // target words in the left column
    std::int32_t target_percent = 0; // share of words taken from the target words
    std::string word_list_name;      // a word-list path or the built-in list's keyword
    std::int32_t word_count = 0;     // line count of the list in force
    std::int32_t line_height = 0;    // pixels, a text line in the game window's font
    std::int32_t words_shown = 0;    // words shown so far in this game
    std::int32_t net_score = 0;      // right answers minus wrong answers
    std::int32_t right_count = 0;
    std::int32_t wrong_count = 0;
    bool game_set_up = false; // a game is set up: the word timer may run for it
    std::string data_folder;  // where the parameters file lives
    std::string params_path;  // the parameters file

    LineList Memo1; // the list in force: the words of this game
    LineList Memo2; // the target list: this game's target words, in slot order
    LineList Memo3; // buffer for the parameters file at a new game
    LineList Memo4; // scratch list: names of the word labels a new game removes
    LineList Memo5; // the built-in word list
};

} // namespace game
