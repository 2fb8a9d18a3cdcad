// SPDX-FileCopyrightText: 2026 The Brivane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The list in force: where it comes from and how words are drawn from it.
#include "game/line_list.h"
#include "game/random.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace game {

// Fills `list` with the built-in word list (1,463 lines, the last one empty).
void load_builtin_list(LineList& list);

// Loads the list in force named by `name`: the built-in list for the keyword (exact bytes),
// otherwise the file of that path. Returns the line count. Throws Error when the list cannot
// be loaded, or when no line of it can ever be drawn; `in_force` is then left as it was.
std::int32_t load_list_in_force(LineList& in_force, const LineList& builtin,
                                const std::string& name);

// A line of `list` taken at random among its first word_count - 1 lines (its one line when
// it has one), without the bytes of value 32 or less at both ends; blank lines are drawn again.
// Throws Error when there is nothing to draw: a word_count of 0 or less, or only blank lines
// among those that can be drawn.
std::string random_word(Random& random, const LineList& list, std::int32_t word_count);

// Whether random_word can return a word from this list.
bool has_drawable_word(const LineList& list, std::int32_t word_count);

// The line without the bytes of value 32 or less at both ends.
std::string_view trim_blanks(std::string_view line);

} // namespace game
