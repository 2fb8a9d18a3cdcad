// SPDX-FileCopyrightText: 2026 The Brivane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "game/rules.h"

#include "game/word_list.h"

namespace game {

// Computes scores, target slot places, the words of a tick and the verdict on an answer from plain
// numbers and GameState. draw_target_words has to fill Memo2 before choose_word and is_target_word
// read its first target_count lines. next_word_label_name raises the same words_shown that
// all_words_shown compares. Words and places come from one generator passed in by the caller, so
// adding or reordering a draw changes what the later ones give.
std::int32_t score_value(std::int32_t net_score, std::int32_t words_per_game) {
    const std::int64_t numerator = std::int64_t{net_score} * 20;
    std::int64_t denominator = words_per_game;
    if (denominator == 0)
        return 0;
    std::int64_t n = numerator;
    // Moving the sign to the numerator leaves a positive denominator, which the floor step and the
    // tie test below rely on.
    if (denominator < 0) {
        n = -n;
        denominator = -denominator;
    }
    std::int64_t quotient = n / denominator;
    std::int64_t remainder = n % denominator;
    // C++ division truncates toward zero: -5 / 2 gives -2 remainder -1, turned here into -3
    // remainder 1.
    if (remainder < 0) { // floor division
        quotient -= 1;
        remainder += denominator;
    }
    // Doubling the remainder tests for a half without fractions. Net 1 of 8 words is 20 / 8, 2
    // remainder 4: a tie that stays at the even 2. Net 3 is 60 / 8, 7 remainder 4: a tie that goes
    // up to 8.
    const std::int64_t twice = 2 * remainder;
    if (twice > denominator || (twice == denominator && quotient % 2 != 0))
        quotient += 1;
    return static_cast<std::int32_t>(quotient);
}

std::string score_line(std::int32_t right_count, std::int32_t wrong_count, std::int32_t score) {
    return "R\xE9ponses justes : " + std::to_string(right_count) +
           " R\xE9ponses fausses : " + std::to_string(wrong_count) +
           " Score : " + std::to_string(score) + "/20";
}

std::string score_line(const GameState& state) {
    return score_line(state.right_count, state.wrong_count,
                      score_value(state.net_score, state.words_per_game));
}

void zero_counters(GameState& state) {
    state.words_shown = 0;
    state.net_score = 0;
    state.right_count = 0;
    state.wrong_count = 0;
}

void count_right_answer(GameState& state) {
    state.net_score += 1;
    state.right_count += 1;
}

void count_wrong_answer(GameState& state) {
    state.net_score -= 1;
    state.wrong_count += 1;
}

std::int32_t target_gap(std::int32_t column_height, std::int32_t target_count,
                        std::int32_t line_height) {
    // There is one gap more than there are slots, as the column also has one above and one below
    // them. Height 200 with 3 lines of 20 gives 140 / 4 = 35, and target_top then puts slot 2 at
    // 35 * 2 + 20 = 90.
    return (column_height - target_count * line_height) / (target_count + 1);
}

std::int32_t target_top(std::int32_t gap, std::int32_t slot, std::int32_t line_height) {
    return gap * slot + (slot - 1) * line_height;
}

std::int32_t centred_left(std::int32_t column_width, std::int32_t text_width) {
    return (column_width - text_width) / 2;
}

std::string slot_name(std::int32_t slot) {
    return "label" + std::to_string(slot);
}

bool same_name(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    for (std::size_t i = 0; i < a.size(); ++i)
        if (lower(a[i]) != lower(b[i]))
            return false;
    return true;
}

bool is_word_label_name(std::string_view name) {
    return !name.empty() && name.front() == 'l';
}

void draw_target_words(Random& random, GameState& state) {
    // The draws are independent, so a word can land in Memo2 twice; choose_word then picks it more
    // often.
    state.Memo2.clear();
    for (std::int32_t i = 0; i < state.target_count; ++i)
        state.Memo2.append(random_word(random, state.Memo1, state.word_count));
}

bool all_words_shown(const GameState& state) {
    return state.words_shown == state.words_per_game;
}

std::string next_word_label_name(GameState& state) {
    // Raised before the name is made, so the first label after zero_counters is "l1".
    state.words_shown += 1;
    // Appended rather than "l" + ...: gcc 12 warns wrongly (-Wrestrict) about that form at -O3.
    std::string name = "l";
    name += std::to_string(state.words_shown);
    return name;
}

std::string choose_word(Random& random, const GameState& state) {
    // r runs from 0 to 100. With target_percent 50, the 51 values 0 to 50 pick a target word; at
    // 100 or more the whole list is never used, below 0 the target words never are.
    const std::int32_t r = random.draw(101);
    if (r > state.target_percent)
        return random_word(random, state.Memo1, state.word_count);
    return state.Memo2.line(random.draw(state.target_count));
}

std::int32_t random_offset(Random& random, std::int32_t room) {
    return random.draw(room);
}

bool is_target_word(const GameState& state, std::string_view word) {
    for (std::int32_t i = 0; i < state.target_count; ++i)
        if (state.Memo2.line(i) == word)
            return true;
    return false;
}

Outcome judge(bool target_word, MouseButton button) {
    if (button == MouseButton::Left)
        return target_word ? Outcome::Right : Outcome::Wrong;
    if (button == MouseButton::Right)
        return target_word ? Outcome::Wrong : Outcome::Right;
    // A button that is neither left nor right counts as wrong whatever the word.
    return Outcome::Wrong;
}

} // namespace game
