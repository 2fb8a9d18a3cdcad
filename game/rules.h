// SPDX-FileCopyrightText: 2026 The Brivane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The game's rules as plain arithmetic on the game state: score, target column, the words of
// a tick and their places, judging.
#include "game/answer.h"
#include "game/game_state.h"
#include "game/random.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace game {

// ---- Score ----

// 20 x net / words, rounded to the nearest integer, halves to the even one.
std::int32_t score_value(std::int32_t net_score, std::int32_t words_per_game);
// "Réponses justes : R Réponses fausses : W Score : S/20", in Windows-1252.
std::string score_line(std::int32_t right_count, std::int32_t wrong_count, std::int32_t score);
std::string score_line(const GameState& state);

void zero_counters(GameState& state);
void count_right_answer(GameState& state);
void count_wrong_answer(GameState& state);

// ---- Target column ----

// Space between two target slots, truncated toward zero.
std::int32_t target_gap(std::int32_t column_height, std::int32_t target_count,
                        std::int32_t line_height);
// Top of slot i (from 1).
std::int32_t target_top(std::int32_t gap, std::int32_t slot, std::int32_t line_height);
// Left that centres a caption `text_width` wide, truncated toward zero.
std::int32_t centred_left(std::int32_t column_width, std::int32_t text_width);

// Name of target slot n: "label" followed by n.
std::string slot_name(std::int32_t slot);
// Whether two component names are the same, ignoring the case of A to Z.
bool same_name(std::string_view a, std::string_view b);
// Whether a new game removes the play-area child of this name: it begins with a lower-case "l".
bool is_word_label_name(std::string_view name);

// Draws the target words into Memo2.
void draw_target_words(Random& random, GameState& state);

// ---- A tick ----

// Whether the game has shown all its words.
bool all_words_shown(const GameState& state);
// Counts a new word and returns its label's name, "l" followed by its number.
std::string next_word_label_name(GameState& state);
// The word of a new label: a target word with probability (p + 1) / 101, otherwise a word of
// the whole list. Draws r, then random_word's draws or k.
std::string choose_word(Random& random, const GameState& state);
// A place from 0 to room - 1 (0 when there is no room).
std::int32_t random_offset(Random& random, std::int32_t room);

// ---- Answers ----

// Whether the word equals one of the target words, byte for byte.
bool is_target_word(const GameState& state, std::string_view word);
Outcome judge(bool target_word, MouseButton button);

} // namespace game
