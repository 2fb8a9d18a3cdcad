// SPDX-FileCopyrightText: 2026 The Brivane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "game/word_list.h"

#include "data/data.h"
#include "game/files.h"
#include "game/list_encoding.h"
#include "game/params.h"
#include "game/text.h"

#include <algorithm>

namespace game {

namespace {
bool blank(char c) {
    return static_cast<unsigned char>(c) <= 32;
}

std::int32_t drawable_lines(std::int32_t word_count) {
    return word_count <= 1 ? std::min(word_count, 1) : word_count - 1;
}
} // namespace

std::string_view trim_blanks(std::string_view line) {
    while (!line.empty() && blank(line.front()))
        line.remove_prefix(1);
    while (!line.empty() && blank(line.back()))
        line.remove_suffix(1);
    return line;
}

void load_builtin_list(LineList& list) {
    list.load_text(data::builtin_words);
}

bool has_drawable_word(const LineList& list, std::int32_t word_count) {
    for (std::int32_t i = 0; i < drawable_lines(word_count); ++i)
        if (!trim_blanks(list.line(i)).empty())
            return true;
    return false;
}

std::int32_t load_list_in_force(LineList& in_force, const LineList& builtin,
                                const std::string& name) {
    // Loaded aside: a list that fails leaves the list in force as it was.
    LineList loaded;
    if (name == builtin_list_keyword) {
        const std::int32_t lines = builtin.count();
        for (std::int32_t i = 0; i < lines; ++i)
            loaded.append(builtin.line(i));
    } else {
        if (name.empty())
            throw Error(format_message(msg::open_failed, name));
        // Decoded text is shorter than its bytes: four bytes at most make one character.
        loaded.load_text(list_text_to_cp1252(read_regular_file(path_from_text(name), name,
                                                               4 * LineList::capacity + 4,
                                                               NulRule::stop_unless_utf16_bom)));
    }
    const std::int32_t word_count = loaded.count();
    if (!has_drawable_word(loaded, word_count))
        throw Error(std::string(msg::no_word_in_list));
    in_force = std::move(loaded);
    return word_count;
}

std::string random_word(Random& random, const LineList& list, std::int32_t word_count) {
    if (word_count <= 0)
        throw Error(std::string(msg::no_word_in_list));
    for (bool checked = false;;) {
        const std::string line = list.line(random.draw(word_count - 1));
        const std::string_view word = trim_blanks(line);
        if (!word.empty())
            return std::string(word);
        // A blank line: draw again, as long as some line can give a word.
        if (!checked && !has_drawable_word(list, word_count))
            throw Error(std::string(msg::no_word_in_list));
        checked = true;
    }
}

} // namespace game
