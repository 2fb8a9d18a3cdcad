// SPDX-FileCopyrightText: 2026 The Brivane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "game/line_list.h"
#include "game/text.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <vector>

using game::LineList;

namespace {

// Reads through line(), so a line of more than 4096 bytes comes out cut.
std::vector<std::string> lines_of(const LineList& list) {
    std::vector<std::string> out;
    for (int i = 0; i < list.count(); ++i)
        out.push_back(list.line(i));
    return out;
}

// `bytes` is a std::string and not a C string so that a case can hold a NUL; `name` becomes the
// suffix of the test's name.
struct LoadCase {
    const char* name;
    std::string bytes;
    std::vector<std::string> lines;
};

class LoadText : public testing::TestWithParam<LoadCase> {};

TEST_P(LoadText, SplitsLinesAsAMemoDoes) {
    LineList list;
    // Gives the list something to lose: loading must replace the old lines, not add to them.
    list.append("old content");
    list.load_text(GetParam().bytes);
    EXPECT_EQ(lines_of(list), GetParam().lines);
}

using V = std::vector<std::string>;
// Only CR followed by LF counts as one break; in the reverse order each ends a line, so "A\n\rB"
// has an empty line in the middle. The cases with a NUL pass their length, 9 and 2 bytes, since
// the string would otherwise be built only up to the NUL.
INSTANTIATE_TEST_SUITE_P(
    LineRules, LoadText,
    testing::Values(LoadCase{"empty", "", V{}}, LoadCase{"crlf", "A\r\nB\r\nC", V{"A", "B", "C"}},
                    LoadCase{"final_break_adds_no_line", "A\r\nB\r\nC\r\n", V{"A", "B", "C"}},
                    LoadCase{"two_final_breaks", "A\r\nB\r\nC\r\n\r\n", V{"A", "B", "C", ""}},
                    LoadCase{"lone_lf", "A\nB\nC\n", V{"A", "B", "C"}},
                    LoadCase{"lone_cr", "A\rB\rC\r", V{"A", "B", "C"}},
                    LoadCase{"lf_then_cr_ends_two_lines", "A\n\rB", V{"A", "", "B"}},
                    LoadCase{"mixed", "A\r\nB\nC\rD", V{"A", "B", "C", "D"}},
                    LoadCase{"only_a_break", "\r\n", V{""}},
                    LoadCase{"stops_at_nul", std::string("A\r\nB\0C\r\nD", 9), V{"A", "B"}},
                    LoadCase{"nul_first", std::string("\0A", 2), V{}},
                    LoadCase{"blanks_kept", " a b\t\r\n", V{" a b\t"}}),
    [](const auto& info) { return info.param.name; });

TEST(LineList, ReadingPastTheEndGivesEmptyText) {
    LineList list;
    list.load_text("one\r\ntwo");
    // Two lines have the indices 0 and 1, so 2 is the first one past the end.
    EXPECT_EQ(list.line(2), "");
    EXPECT_EQ(list.line(-1), "");
    EXPECT_EQ(LineList{}.line(0), "");
}

TEST(LineList, ALineIsReadUpToItsFirst4096Bytes) {
    LineList list;
    const std::string long_line = std::string(4096, 'x') + "tail";
    list.load_text(long_line + "\r\nnext");
    EXPECT_EQ(list.line(0), std::string(4096, 'x'));
    EXPECT_EQ(list.line(1), "next");
    EXPECT_EQ(list.text(), long_line + "\r\nnext"); // the rest is kept, only not seen
}

TEST(LineList, AppendStoresTheLineAndCrLf) {
    LineList list;
    // "A" has no line end of its own, so appending "B" must first close that line, or the text
    // would run on as "AB". The empty line adds just a CR LF and still counts, which makes three.
    list.load_text("A");
    list.append("B");
    list.append("");
    EXPECT_EQ(list.count(), 3);
    EXPECT_EQ(list.text(), "A\r\nB\r\n\r\n");
    list.clear();
    EXPECT_EQ(list.count(), 0);
    EXPECT_EQ(list.text(), "");
}

TEST(LineList, FiveAppendedLinesAreSavedAsFiveCrLfLines) {
    TempDir dir;
    LineList list;
    for (const char* line : {"1000", "150", "3", "50",
                             "Liste par d\xE9"
                             "faut"})
        list.append(line);
    // The first argument is the file really written, the second the name that an error message
    // would show.
    list.save_file(dir.file("params"), "params");
    EXPECT_EQ(TempDir::read(dir.file("params")), "1000\r\n150\r\n3\r\n50\r\nListe par d\xE9"
                                                 "faut\r\n");

    LineList again;
    again.load_file(dir.file("params"), "params");
    EXPECT_EQ(lines_of(again), lines_of(list));
}

TEST(LineList, LoadFailuresUseTheSystemTexts) {
    TempDir dir;
    LineList list;
    list.append("kept");
    try {
        // The name shown differs from the path opened, so the check proves that the message uses
        // the second argument.
        list.load_file(dir.file("missing"), "C:\\brv\\params");
        FAIL() << "no error";
    } catch (const game::Error& e) {
        EXPECT_STREQ(e.what(), "Impossible d'ouvrir le fichier C:\\brv\\params");
    }
    EXPECT_THROW(list.load_file(dir.path(), "folder"), game::Error);
    // Both failed loads must leave the earlier line in place.
    EXPECT_EQ(list.line(0), "kept");
}

TEST(LineList, AFileLargerThanTheCapacityFails) {
    TempDir dir;
    const auto big = dir.file("big");
    {
        std::ofstream out(big, std::ios::binary);
        // Sixteen blocks of 1 MiB and the "!" make 16777217 bytes, one more than 16 MiB. The
        // stream lives in an inner scope so that it is flushed and closed before the file is
        // loaded.
        const std::string block(1 << 20, 'a');
        for (int i = 0; i < 16; ++i)
            out << block;
        out << "!";
    }
    LineList list;
    try {
        list.load_file(big, "big");
        FAIL() << "no error";
    } catch (const game::Error& e) {
        EXPECT_STREQ(e.what(), "Le texte d\xE9passe la capacit\xE9 du m\xE9mo");
    }
    // The same size is fine when a NUL ends the text early.
    std::fstream(big, std::ios::binary | std::ios::in | std::ios::out).put('\0');
    // Opening for both reading and writing does not truncate, so the file keeps its size and only
    // its first byte is now NUL. The text ends there, which leaves no lines.
    list.load_file(big, "big");
    EXPECT_EQ(list.count(), 0);
}

TEST(LineList, SaveFailureNamesTheFile) {
    TempDir dir;
    LineList list;
    list.append("x");
    try {
        // The folder does not exist, so the file cannot be created; the message must give the
        // shown name, not this path.
        list.save_file(dir.file("no-such-folder") / "params", "X:\\brv\\params");
        FAIL() << "no error";
    } catch (const game::Error& e) {
        // Cut after \xE9 because the "e" that follows is a hex digit and would be taken into the
        // escape.
        EXPECT_STREQ(e.what(), "Impossible de cr\xE9"
                               "er le fichier X:\\brv\\params");
    }
}

} // namespace
