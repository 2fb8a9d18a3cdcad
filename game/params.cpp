// SPDX-FileCopyrightText: 2026 The Brivane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "game/params.h"

#include "game/integer.h"
#include "game/text.h"

#include <algorithm>

namespace game {

namespace {

// Reads and writes the five-line parameters file through a LineList lent by the caller. Index 0 to
// 3 hold the interval, words per game, target count and target percent, index 4 the list name; the
// readers and write_lines depend on that same order. Reading for a game throws at the first number
// that does not parse and applies no range limits, which within_game_limits does as a separate
// step, while reading for the dialog replaces each bad number on its own.
std::int32_t number_line(const LineList& buffer, std::int32_t index) {
    const std::string line = buffer.line(index);
    if (auto value = parse_int(line))
        return *value;
    throw Error(format_message(msg::not_an_integer, line));
}

void write_lines(LineList& buffer, const std::filesystem::path& file, std::int32_t interval,
                 std::int32_t words_per_game, std::int32_t target_count,
                 std::int32_t target_percent, std::string_view list_name) {
    buffer.clear();
    for (std::int32_t value : {interval, words_per_game, target_count, target_percent})
        buffer.append(std::to_string(value));
    buffer.append(list_name);
    buffer.save_file(file, text_from_path(file));
}

} // namespace

// The bytes are dropped, not replaced by a space: "a", CR, LF, "b" becomes "ab".
std::string one_line(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text)
        if (c != '\r' && c != '\n' && c != '\0')
            out += c;
    return out;
}

Params default_params() {
    return Params{};
}

Params read_params(LineList& buffer, const std::filesystem::path& file) {
    buffer.load_file(file, text_from_path(file));
    Params params;
    // A negative number wraps here: -1 is stored as 4294967295. within_game_limits casts it back
    // to see the sign.
    params.word_interval = static_cast<std::uint32_t>(number_line(buffer, 0));
    params.words_per_game = number_line(buffer, 1);
    params.target_count = number_line(buffer, 2);
    params.target_percent = number_line(buffer, 3);
    params.word_list_name = buffer.line(4);
    return params;
}

Params within_game_limits(Params params) {
    // Compared as signed, so both 0 and a wrapped -5 become 100. target_percent passes through
    // this function unchanged.
    if (static_cast<std::int32_t>(params.word_interval) <= 0)
        params.word_interval = 100;
    params.words_per_game = std::max(params.words_per_game, 1);
    params.target_count = std::clamp(params.target_count, 1, 10);
    return params;
}

void write_default_params(LineList& buffer, const std::filesystem::path& file) {
    const Params d = default_params();
    write_lines(buffer, file, static_cast<std::int32_t>(d.word_interval), d.words_per_game,
                d.target_count, d.target_percent, d.word_list_name);
}

DialogValues read_params_for_dialog(LineList& buffer, const std::filesystem::path& file) {
    try {
        buffer.load_file(file, text_from_path(file));
    } catch (const Error&) {
        return {1000, 100, 3, 50, "list_mots.txt"};
    }
    // Each line falls back separately: "500", "x", "4", "60" give 500, 150, 4 and 60.
    auto number_or = [&](std::int32_t index, std::int32_t fallback) {
        return parse_int(buffer.line(index)).value_or(fallback);
    };
    return {number_or(0, 1000), number_or(1, 150), number_or(2, 3), number_or(3, 50),
            buffer.line(4)};
}

void write_params(LineList& buffer, const std::filesystem::path& file, const DialogValues& values) {
    write_lines(buffer, file, values.word_interval, values.words_per_game, values.target_count,
                values.target_percent, one_line(values.word_list_name));
}

} // namespace game
