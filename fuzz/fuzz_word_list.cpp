// SPDX-FileCopyrightText: 2026 The Brivane developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The list in force and the word draw: a list loads exactly when it has a word that can be
// drawn, a failed load keeps the list in force, and a draw gives a word of the list or fails.
#include "fuzz_support.h"
#include "game/list_encoding.h"
#include "game/random.h"
#include "game/text.h"
#include "game/word_list.h"

#include <cstdint>
#include <cstring>
#include <set>

namespace {

bool blank(char c) {
    return static_cast<unsigned char>(c) <= 32;
}

// The trimmed non-blank lines that a draw may give, for a list and its word count.
std::set<std::string> drawable(const game::LineList& list, std::int32_t word_count) {
    std::set<std::string> out;
    const std::int32_t lines = word_count == 1 ? 1 : word_count - 1;
    for (std::int32_t i = 0; i < lines; ++i) {
        std::string line = list.line(i);
        while (!line.empty() && blank(line.back()))
            line.pop_back();
        std::size_t start = 0;
        while (start < line.size() && blank(line[start]))
            ++start;
        if (start < line.size())
            out.insert(line.substr(start));
    }
    return out;
}

void check_draws(const game::LineList& list, std::int32_t word_count, std::uint32_t seed) {
    const auto words = drawable(list, word_count);
    game::Random random(seed);
    for (int i = 0; i < 8; ++i) {
        try {
            const std::string word = game::random_word(random, list, word_count);
            FUZZ_CHECK(words.count(word) == 1);
        } catch (const game::Error&) {
            FUZZ_CHECK(words.empty());
            return;
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);

    // The decoded text is never longer, and a file that is no UTF-8 without a mark stays as
    // it is.
    const std::string decoded = game::list_text_to_cp1252(bytes);
    FUZZ_CHECK(decoded.size() <= bytes.size());
    bool ascii = true;
    for (char c : bytes)
        ascii = ascii && static_cast<unsigned char>(c) < 0x80;
    if (ascii)
        FUZZ_CHECK(decoded == bytes);

    // Loaded from a file into a list in force that holds a word already.
    const auto file = write_fuzz_file("mots.txt", bytes);
    game::LineList in_force, builtin;
    in_force.load_text("avant\r\n");
    game::LineList expected;
    const std::string_view text =
        bytes.substr(0, 2) == "\xFF\xFE" || bytes.substr(0, 2) == "\xFE\xFF"
            ? std::string_view(bytes)
            : bytes.substr(0, bytes.find('\0'));
    expected.load_text(game::list_text_to_cp1252(text));
    const bool has_word = !drawable(expected, expected.count()).empty();
    try {
        const std::int32_t count =
            game::load_list_in_force(in_force, builtin, game::text_from_path(file));
        FUZZ_CHECK(has_word);
        FUZZ_CHECK(count == expected.count() && in_force.text() == expected.text());
        check_draws(in_force, count, static_cast<std::uint32_t>(size));
    } catch (const game::Error&) {
        FUZZ_CHECK(!has_word);
        FUZZ_CHECK(in_force.text() == "avant\r\n");
    }

    // Any word count, even one that does not fit the list: a word of the list or a failure.
    std::int32_t word_count = 0;
    std::memcpy(&word_count, bytes.data(), std::min<std::size_t>(4, bytes.size()));
    word_count = word_count % 10000; // keeps a draw over a long range of empty lines quick
    check_draws(expected, word_count, 1);
    return 0;
}
