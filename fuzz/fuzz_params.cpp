// SPDX-FileCopyrightText: 2026 The Brivane developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Both readers and both writers of the parameters file.
#include "fuzz_support.h"
#include "game/integer.h"
#include "game/params.h"
#include "game/text.h"

#include <cstdint>
#include <cstring>

namespace {

// Feeds the same bytes to the parameters code in two ways. First they are the file itself: the new
// game's reader must fail exactly when one of the four number lines is bad, while the dialog's
// reader must replace each bad line by its own default. Then they are cut into dialog values,
// which are written and read back through both readers. Last, the written defaults must read back
// as the defaults.
std::int32_t take_int(std::string_view& bytes) {
    std::uint32_t value = 0;
    const std::size_t n = std::min<std::size_t>(4, bytes.size());
    std::memcpy(&value, bytes.data(), n);
    bytes.remove_prefix(n);
    return static_cast<std::int32_t>(value);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const auto params = write_fuzz_file("params", bytes);
    // The reference is lines, loaded straight from the bytes; buffer is the work list handed to
    // each call in turn, so content left over from one call must not show in the next.
    game::LineList buffer, lines;
    lines.load_text(bytes);

    // At a new game: the file's five values, or a failure exactly when a number line is bad.
    bool numbers_good = true;
    for (std::int32_t i = 0; i < 4; ++i)
        numbers_good = numbers_good && game::parse_int(lines.line(i)).has_value();
    try {
        const game::Params read = game::read_params(buffer, params);
        FUZZ_CHECK(numbers_good);
        // The interval is held unsigned, so a line "-1" must read as 4294967295.
        FUZZ_CHECK(read.word_interval ==
                   static_cast<std::uint32_t>(*game::parse_int(lines.line(0))));
        FUZZ_CHECK(read.words_per_game == *game::parse_int(lines.line(1)));
        FUZZ_CHECK(read.target_count == *game::parse_int(lines.line(2)));
        FUZZ_CHECK(read.target_percent == *game::parse_int(lines.line(3)));
        FUZZ_CHECK(read.word_list_name == lines.line(4));
        const game::Params limited = game::within_game_limits(read);
        FUZZ_CHECK(limited.target_count >= 1 && limited.target_count <= 10);
        FUZZ_CHECK(limited.words_per_game >= 1);
        // Seen as signed, the limited interval must lie between 1 and 2147483647, which rules out
        // both zero and what a negative line turns into.
        FUZZ_CHECK(static_cast<std::int32_t>(limited.word_interval) > 0);
    } catch (const game::Error&) {
        // With the check after the read, this makes it "exactly when": a failure with four good
        // numbers is as wrong as a success with a bad one.
        FUZZ_CHECK(!numbers_good);
    }

    // In the dialog: never a failure, each line on its own.
    const game::DialogValues shown = game::read_params_for_dialog(buffer, params);
    FUZZ_CHECK(shown.word_interval == game::parse_int(lines.line(0)).value_or(1000));
    FUZZ_CHECK(shown.words_per_game == game::parse_int(lines.line(1)).value_or(150));
    FUZZ_CHECK(shown.target_count == game::parse_int(lines.line(2)).value_or(3));
    FUZZ_CHECK(shown.target_percent == game::parse_int(lines.line(3)).value_or(50));
    FUZZ_CHECK(shown.word_list_name == lines.line(4));

    // What the dialog writes reads back the same, in five lines.
    std::string_view rest = bytes;
    game::DialogValues values;
    // Each call eats up to four bytes; once the input runs out, the missing bytes count as zero,
    // so short inputs still give four numbers and an empty name.
    values.word_interval = take_int(rest);
    values.words_per_game = take_int(rest);
    values.target_count = take_int(rest);
    values.target_percent = take_int(rest);
    values.word_list_name = std::string(rest);
    game::write_params(buffer, params, values);
    game::LineList written;
    written.load_file(params, "params");
    // The name is arbitrary bytes and may hold line breaks, which must not add lines to the file.
    FUZZ_CHECK(written.count() == 5);
    game::DialogValues back = game::read_params_for_dialog(buffer, params);
    FUZZ_CHECK(back.word_interval == values.word_interval &&
               back.words_per_game == values.words_per_game &&
               back.target_count == values.target_count &&
               back.target_percent == values.target_percent);
    // The name comes back changed in two ways only: made into one line, then cut to the longest
    // line the list reads.
    FUZZ_CHECK(back.word_list_name ==
               game::one_line(values.word_list_name).substr(0, game::LineList::max_line_read));
    const game::Params at_new_game = game::read_params(buffer, params);
    FUZZ_CHECK(at_new_game.words_per_game == values.words_per_game);

    // The defaults a new game writes read back as the defaults.
    game::write_default_params(buffer, params);
    FUZZ_CHECK(game::read_params(buffer, params) == game::default_params());
    return 0;
}
