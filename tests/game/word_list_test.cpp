// SPDX-FileCopyrightText: 2026 The Brivane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "game/params.h"
#include "game/text.h"
#include "game/word_list.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace {

// The literal is split because "f" is a hex digit and would be taken into the \xE9 escape. The
// text is matched exactly: a trailing space or a small "l" makes it an ordinary file name.
const std::string keyword = "Liste par d\xE9"
                            "faut";

game::LineList builtin() {
    game::LineList list;
    game::load_builtin_list(list);
    return list;
}

// The list has 1462 words and then one empty line, at index 1462. The draw leaves out the last
// line of a longer list, so the empty line is what lets "yeux", just before it, be drawn.
TEST(BuiltinList, HoldsItsExactLines) {
    const auto list = builtin();
    ASSERT_EQ(list.count(), 1463);
    EXPECT_EQ(list.line(0), "\xE0");
    EXPECT_EQ(list.line(1461), "yeux");
    EXPECT_EQ(list.line(1462), "");

    std::map<std::string, int> copies;
    std::set<unsigned char> bytes;
    // Stops before index 1462, whose line is empty and would fail the check inside.
    for (int i = 0; i < 1462; ++i) {
        const std::string word = list.line(i);
        ASSERT_FALSE(word.empty()) << "line " << i + 1;
        ++copies[word];
        // Storing as unsigned char turns a negative char back into its byte value, so accented
        // letters match the 0xE0 to 0xFB entries of the allowed set.
        bytes.insert(word.begin(), word.end());
    }
    EXPECT_EQ(copies["tout"], 4);
    for (const char* thrice : {"bas", "beau", "en", "haut", "m\xEAme", "un"})
        EXPECT_EQ(copies[thrice], 3) << thrice;
    EXPECT_EQ(copies["d'autres"], 2);
    EXPECT_EQ(copies["\xE2ge"], 1);
    EXPECT_EQ(copies["\xE2g\xE9"], 1);
    // Counts each copy past the first, so "tout", stored four times, adds 3. The 1462 words less
    // these 98 leave the 1364 distinct ones that the draw test expects.
    int extra_copies = 0;
    for (const auto& [word, n] : copies)
        extra_copies += n - 1;
    EXPECT_EQ(extra_copies, 98);

    // Lower-case letters but k and w, eleven accented letters and the apostrophe only.
    std::set<unsigned char> allowed{'\'', 0xE0, 0xE2, 0xE7, 0xE8, 0xE9,
                                    0xEA, 0xEE, 0xEF, 0xF4, 0xF9, 0xFB};
    for (char c = 'a'; c <= 'z'; ++c)
        if (c != 'k' && c != 'w')
            allowed.insert(static_cast<unsigned char>(c));
    for (unsigned char b : bytes)
        EXPECT_TRUE(allowed.count(b)) << "byte " << int(b);
}

// The memo starts with other text to show that loading replaces it and does not append. The count
// returned includes the empty last line.
TEST(ListInForce, KeywordCopiesTheBuiltinListWithItsEmptyLastLine) {
    const auto memo5 = builtin();
    game::LineList memo1;
    memo1.load_text("left over\r\nfrom before");
    EXPECT_EQ(game::load_list_in_force(memo1, memo5, keyword), 1463);
    EXPECT_EQ(memo1.text(), memo5.text());
}

// A failed load must leave the memo untouched, so the new list has to be judged before it replaces
// the old one. The names cover near misses of the keyword, an empty name, an absent file and a
// folder.
TEST(ListInForce, NamesThatFailToLoadLeaveTheListInForceAsItWas) {
    TempDir dir;
    const auto memo5 = builtin();
    game::LineList memo1;
    memo1.load_text("chat\r\nchien\r\n");
    // This file exists and opens, but its only word is on the last line, which is not drawn from,
    // so it counts as having nothing to draw.
    const std::string blank_lines = game::text_from_path(dir.write("blank.txt", " \r\n\t\r\nmot"));
    const std::string near_keywords[] = {keyword + " ",
                                         "liste par d\xE9"
                                         "faut",
                                         "",
                                         game::text_from_path(dir.file("absent.txt")),
                                         game::text_from_path(dir.path()),
                                         blank_lines};
    for (const auto& name : near_keywords) {
        EXPECT_THROW(game::load_list_in_force(memo1, memo5, name), game::Error) << name;
        EXPECT_EQ(memo1.text(), "chat\r\nchien\r\n") << name;
    }
}

TEST(ListInForce, ANameWithAccentsOpensTheFileOfThatName) {
    TempDir dir;
    const auto memo5 = builtin();
    const auto file = dir.path() / std::filesystem::path(u8"mots \u00e9l\u00e8ves.txt");
    dir.write(file.filename(), "chat\r\nchien\r\n");
    const std::string name = game::text_from_path(file);
    // The name must reach the loader as Windows-1252 text with é as 0xE9 and è as 0xE8. If a
    // letter were lost here, the load below would look for another file, so the test stops at
    // once.
    ASSERT_NE(name.find("mots \xE9l\xE8ves.txt"), std::string::npos);
    game::LineList memo1;
    EXPECT_EQ(game::load_list_in_force(memo1, memo5, name), 2);
    EXPECT_EQ(memo1.line(1), "chien");
}

// The file holds raw bytes, in a std::string because UTF-16 text contains zero bytes that would
// cut a C string short.
struct EncodingCase {
    const char* name;
    std::string file;
    std::vector<std::string> lines; // Windows-1252
};

class ListEncoding : public testing::TestWithParam<EncodingCase> {};

TEST_P(ListEncoding, ListsAsEditorsSaveThem) {
    TempDir dir;
    const auto path = dir.write("mots.txt", GetParam().file);
    game::LineList memo1;
    // The built-in list is passed only because the call takes one; the name is a path and not the
    // keyword, so the words come from the file.
    const auto count = game::load_list_in_force(memo1, builtin(), game::text_from_path(path));
    std::vector<std::string> lines;
    for (std::int32_t i = 0; i < count; ++i)
        lines.push_back(memo1.line(i));
    EXPECT_EQ(lines, GetParam().lines);
}

// Writes the byte order mark FF FE, then the low byte of each unit first: U+00E2 becomes E2 00.
// Surrogates are written as two plain units, so U+1F431 gives 3D D8 31 DC.
std::string utf16le(std::u16string_view text) {
    std::string out = "\xFF\xFE";
    for (char16_t c : text)
        out += static_cast<char>(c & 0xFF), out += static_cast<char>(c >> 8);
    return out;
}
// The same text with the high byte first, behind the mark FE FF: U+00E9 becomes 00 E9.
std::string utf16be(std::u16string_view text) {
    std::string out = "\xFE\xFF";
    for (char16_t c : text)
        out += static_cast<char>(c >> 8), out += static_cast<char>(c & 0xFF);
    return out;
}

using Lines = std::vector<std::string>;
// Without a mark, a file is UTF-8 only if all of it is valid: "\xC3\xA9t\xE9" has one good pair,
// but the lone E9 sends the whole file to Windows-1252, and so does the overlong C0 A9. With the
// UTF-8 mark there is no such way back, and broken bytes become "?". A character outside
// Windows-1252 gives one "?", even when it takes four bytes or two UTF-16 units. The UTF-16 text
// with a NUL is built with a length, or the literal would end at the NUL.
INSTANTIATE_TEST_SUITE_P(
    Files, ListEncoding,
    testing::Values(EncodingCase{"utf8", "ch\xC3\xA2teau\r\n\xC3\xA9t\xC3\xA9\r\n",
                                 Lines{"ch\xE2teau", "\xE9t\xE9"}},
                    EncodingCase{"utf8_mark_on_plain_letters",
                                 "\xEF\xBB\xBF"
                                 "chat\nchien\n",
                                 Lines{"chat", "chien"}},
                    EncodingCase{"utf8_beyond_windows_1252",
                                 "\xE2\x82\xAC \xC5\x93uf\n\xE7\x8C\xAB\n\xF0\x9F\x90\xB1 chat\n",
                                 Lines{"\x80 \x9Cuf", "?", "? chat"}},
                    EncodingCase{"utf8_mark_then_broken_bytes", "\xEF\xBB\xBF\xE9t\xC3\n\xC3\xA9\n",
                                 Lines{"?t?", "\xE9"}},
                    EncodingCase{"utf16_little_endian", utf16le(u"ch\u00e2teau\r\n\u0153il\r\n"),
                                 Lines{"ch\xE2teau", "\x9Cil"}},
                    EncodingCase{"utf16_big_endian", utf16be(u"\u00e9l\u00e8ve\nchat\n"),
                                 Lines{"\xE9l\xE8ve", "chat"}},
                    EncodingCase{"utf16_beyond_windows_1252",
                                 utf16le(u"\U0001F431\n\u732B\nchat\n"), Lines{"?", "?", "chat"}},
                    EncodingCase{"utf16_stops_at_nul",
                                 utf16le(std::u16string(u"un\ndeux\n\0trois\n", 14)),
                                 Lines{"un", "deux"}},
                    // Windows-1252 as before: accented text is not valid UTF-8.
                    EncodingCase{"windows_1252", "ch\xE2teau\r\n\xE9t\xE9\r\n",
                                 Lines{"ch\xE2teau", "\xE9t\xE9"}},
                    EncodingCase{"windows_1252_with_one_valid_pair", "\xC3\xA9t\xE9\r\nmot\r\n",
                                 Lines{"\xC3\xA9t\xE9", "mot"}},
                    EncodingCase{"overlong_utf8_is_no_utf8", "\xC0\xA9t\xC3\xA9\nmot\n",
                                 Lines{"\xC0\xA9t\xC3\xA9", "mot"}},
                    EncodingCase{"ascii", "chat\r\nchien\r\n", Lines{"chat", "chien"}}),
    [](const auto& info) { return info.param.name; });

// word_count is what loading returns, blank lines and the undrawn last line included, so it can be
// larger than the set of words drawn.
struct DrawCase {
    const char* name;
    std::string file;
    std::int32_t word_count;
    std::set<std::string> drawn;
};

class WordDraw : public testing::TestWithParam<DrawCase> {};

TEST_P(WordDraw, DrawsAllButTheLastLineAndTrimsBlanks) {
    TempDir dir;
    const auto path = dir.write("words.txt", GetParam().file);
    game::LineList memo1;
    const auto count = game::load_list_in_force(memo1, builtin(), game::text_from_path(path));
    EXPECT_EQ(count, GetParam().word_count);
    game::Random random(7);
    // A set, so the comparison catches both a word that never came and one that should not have.
    std::set<std::string> drawn;
    // With at most three words to find, 500 even draws miss one with a chance of about (2/3)^500,
    // which is practically nil.
    for (int i = 0; i < 500; ++i)
        drawn.insert(game::random_word(random, memo1, count));
    EXPECT_EQ(drawn, GetParam().drawn);
}

// A final line break adds no line: "C" and "C\r\n" both end a list of 3, whose last line is not
// drawn. One more break makes an empty fourth line, and C can come. A list of a single line is the
// exception and does give its word. Trimming removes spaces, tabs and the control character \x01,
// but keeps the no-break space \xA0 as part of the word.
INSTANTIATE_TEST_SUITE_P(
    Lists, WordDraw,
    testing::Values(DrawCase{"no_final_break", "A\r\nB\r\nC", 3, {"A", "B"}},
                    DrawCase{"final_break", "A\r\nB\r\nC\r\n", 3, {"A", "B"}},
                    DrawCase{"empty_fourth_line", "A\r\nB\r\nC\r\n\r\n", 4, {"A", "B", "C"}},
                    DrawCase{"lf_line_ends", "A\nB\nC\n\n", 4, {"A", "B", "C"}},
                    DrawCase{"cr_line_ends", "A\rB\rC\r\r", 4, {"A", "B", "C"}},
                    DrawCase{"one_word", "seul", 1, {"seul"}},
                    DrawCase{"one_word_and_break", "seul\r\n", 1, {"seul"}},
                    DrawCase{"blanks_trimmed_and_skipped",
                             " \tchat \x01\r\n\r\n   \r\nle chien\r\n\xA0"
                             "eau\xA0\r\nlast",
                             6,
                             {"chat", "le chien",
                              "\xA0"
                              "eau\xA0"}}),
    [](const auto& info) { return info.param.name; });

// The fourth text does hold a word, but on its last line, where the draw does not reach, so it
// fails like the blank ones.
TEST(WordDraw, ListsWithNothingToDrawFailToLoad) {
    TempDir dir;
    for (const char* bytes : {"", "\r\n", "   \t", "  \r\n\r\nmot", "\r\n\r\n\r\n"}) {
        const auto path = dir.write("words.txt", bytes);
        game::LineList memo1;
        EXPECT_THROW(game::load_list_in_force(memo1, builtin(), game::text_from_path(path)),
                     game::Error)
            << '"' << bytes << '"';
    }
}

// Calls random_word without the loader, which would have refused such lists. Blank lines are
// passed over in a draw, so the function must find out for itself that no line can serve. Zero and
// negative counts must fail too, even with words in the memo, and so must a count of 3 over empty
// text.
TEST(WordDraw, NothingToDrawIsAFailureNotAnEndlessDraw) {
    struct Case {
        std::string text;
        std::int32_t word_count;
    };
    for (const auto& [text, word_count] :
         {Case{"", 0}, Case{"chat\r\n", 0}, Case{"chat\r\nchien\r\n", -1}, Case{"", 3},
          Case{"\r\n\r\n", 2}, Case{" \r\n\t\r\nmot", 3}}) {
        game::LineList memo1;
        memo1.load_text(text);
        game::Random random(5);
        EXPECT_THROW(game::random_word(random, memo1, word_count), game::Error)
            << '"' << text << "\" with " << word_count;
    }
    // One word among blank lines still comes.
    game::LineList memo1;
    // Five lines, of which the first four can be drawn and only the third has a word; "last" must
    // not come.
    memo1.load_text("\r\n \r\nmot\r\n\r\nlast");
    game::Random random(5);
    EXPECT_EQ(game::random_word(random, memo1, 5), "mot");
}

TEST(WordDraw, EveryBuiltinWordCanComeAndTheEmptyLineNever) {
    game::LineList memo1;
    const auto count = game::load_list_in_force(memo1, builtin(), keyword);
    game::Random random(123);
    std::map<std::string, int> seen;
    // About 400000 / 1462, or 273 draws for each stored line, so it is next to impossible for a
    // word to be missed by chance.
    for (int i = 0; i < 400000; ++i)
        ++seen[game::random_word(random, memo1, count)];
    // Checked before the lookups with [] below, which would add an entry for a word that never
    // came and so change the size.
    EXPECT_EQ(seen.size(), 1364u); // every distinct word; no empty one
    EXPECT_EQ(seen.count(""), 0u);
    // "tout" is stored four times, so it comes about four times as often as "yeux".
    const double ratio = double(seen["tout"]) / seen["yeux"];
    // Four copies against one should give about 1094 draws to 273; the bounds around 4 leave room
    // for chance.
    EXPECT_GT(ratio, 3.0);
    EXPECT_LT(ratio, 5.3);
}

} // namespace
