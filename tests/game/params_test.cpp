// SPDX-FileCopyrightText: 2026 The Brivane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "game/params.h"
#include "game/text.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <optional>

using game::DialogValues;
using game::Params;

namespace {

// Runs the two readers of the five-line parameters file over the same bytes, then the writers and
// the limits applied to what was read. Starting a game is strict: one bad number makes read_params
// throw. The dialog is lenient: it replaces the bad field and keeps the rest. Each row of the file
// table holds both expected results, and the write tests compare raw bytes, line ends included.
const std::string keyword = "Liste par d\xE9"
                            "faut";
// The string is split after \xE9 because a hex escape takes in all the hex digits that follow, and
// the f and a of "faut" are hex digits.
const std::string default_file = "1000\r\n150\r\n3\r\n50\r\nListe par d\xE9"
                                 "faut\r\n";

struct FileCase {
    const char* name;
    std::optional<std::string> bytes;  // nullopt: no file
    std::optional<Params> at_new_game; // nullopt: the new game reports a damaged file
    DialogValues in_dialog;
};

class ParamsFile : public testing::TestWithParam<FileCase> {
  protected:
    TempDir dir;
    std::filesystem::path file = dir.file("params");
    // With no bytes nothing is written, so the missing case reads a path without a file; an empty
    // string still makes an empty file.
    void SetUp() override {
        if (GetParam().bytes)
            dir.write("params", *GetParam().bytes);
    }
};

TEST_P(ParamsFile, NewGameReadsAllFiveOrFails) {
    game::LineList buffer;
    if (GetParam().at_new_game)
        EXPECT_EQ(game::read_params(buffer, file), *GetParam().at_new_game);
    else
        EXPECT_THROW(game::read_params(buffer, file), game::Error);
}

// Each line stands or falls alone: of abc, a blank, $A and 4.0 only $A is read, so there are 10
// targets while the others take 1000, 150 and 50.
TEST_P(ParamsFile, DialogFallsBackFieldByField) {
    game::LineList buffer;
    EXPECT_EQ(game::read_params_for_dialog(buffer, file), GetParam().in_dialog);
}

// Leading spaces, a plus sign, $A for 10 and 0x10 for 16 are read, but a trailing space spoils a
// number. In the dialog a missing file gives 100 words and list_mots.txt, an empty one 150 and no
// name. An interval of -1 wraps to 0xFFFFFFFF in Params yet stays -1 in the dialog. The NUL case
// passes a length, as the string would otherwise stop at the NUL.
INSTANTIATE_TEST_SUITE_P(
    Files, ParamsFile,
    testing::Values(
        FileCase{"missing", std::nullopt, std::nullopt, {1000, 100, 3, 50, "list_mots.txt"}},
        FileCase{"empty", "", std::nullopt, {1000, 150, 3, 50, ""}},
        FileCase{"defaults",
                 default_file,
                 Params{1000, 150, 3, 50, keyword},
                 {1000, 150, 3, 50, keyword}},
        FileCase{"four_lines",
                 "500\r\n20\r\n5\r\n30\r\n",
                 Params{500, 20, 5, 30, ""},
                 {500, 20, 5, 30, ""}},
        FileCase{"three_and_a_blank_on_line_3",
                 "700\r\n40\r\n3 \r\n20\r\nmots.txt\r\n",
                 std::nullopt,
                 {700, 40, 3, 20, "mots.txt"}},
        FileCase{"bad_lines_each_fall_back",
                 "abc\r\n\r\n$A\r\n4.0\r\n",
                 std::nullopt,
                 {1000, 150, 10, 50, ""}},
        FileCase{"syntax_variants",
                 "  200\r\n+30\r\n$A\r\n0x10\r\n  list  \r\n",
                 Params{200, 30, 10, 16, "  list  "},
                 {200, 30, 10, 16, "  list  "}},
        FileCase{"six_lines",
                 "100\r\n10\r\n2\r\n0\r\nmots.txt\r\nextra\r\nmore\r\n",
                 Params{100, 10, 2, 0, "mots.txt"},
                 {100, 10, 2, 0, "mots.txt"}},
        FileCase{"lf_only",
                 "300\n30\n4\n60\nmots.txt\n",
                 Params{300, 30, 4, 60, "mots.txt"},
                 {300, 30, 4, 60, "mots.txt"}},
        FileCase{"cr_only",
                 "300\r30\r4\r60\rmots.txt",
                 Params{300, 30, 4, 60, "mots.txt"},
                 {300, 30, 4, 60, "mots.txt"}},
        FileCase{"interval_of_50",
                 "50\r\n150\r\n3\r\n50\r\nx\r\n",
                 Params{50, 150, 3, 50, "x"},
                 {50, 150, 3, 50, "x"}},
        FileCase{"negative_interval_wraps",
                 "-1\r\n150\r\n3\r\n50\r\nx\r\n",
                 Params{0xFFFFFFFFu, 150, 3, 50, "x"},
                 {-1, 150, 3, 50, "x"}},
        FileCase{"nul_ends_the_text",
                 std::string("100\r\n10\r\n2\0\r\n0\r\n", 15),
                 std::nullopt,
                 {100, 10, 2, 50, ""}}),
    [](const auto& info) { return info.param.name; });

TEST(Params, DefaultsAreWrittenAsFiveCrLfLines) {
    TempDir dir;
    game::LineList buffer;
    // A line left from earlier use must not reach the file, so the writer has to start from an
    // empty buffer.
    buffer.append("stale");
    game::write_default_params(buffer, dir.file("params"));
    EXPECT_EQ(TempDir::read(dir.file("params")), default_file);
    EXPECT_EQ(game::read_params(buffer, dir.file("params")), game::default_params());
}

TEST(Params, DialogWritesItsFieldsUnchanged) {
    TempDir dir;
    game::LineList buffer;
    game::write_params(buffer, dir.file("params"), {100, 10000, 10, 0, " C:\\mes mots.txt"});
    EXPECT_EQ(TempDir::read(dir.file("params")),
              "100\r\n10000\r\n10\r\n0\r\n C:\\mes mots.txt\r\n");
    game::write_params(buffer, dir.file("params"), {-5, 1, 1, 100, ""});
    EXPECT_EQ(TempDir::read(dir.file("params")), "-5\r\n1\r\n1\r\n100\r\n\r\n");
}

TEST(Params, TheListNameIsWrittenAsOneLine) {
    TempDir dir;
    game::LineList buffer;
    // The length of 24 carries the text past its NUL. CR, LF and NUL are dropped with nothing in
    // their place; a line break left in would end the name at C:\mots when read back.
    game::write_params(buffer, dir.file("params"),
                       {100, 10, 3, 50, std::string("C:\\mots\r\nde\n\rla\0 classe\r", 24)});
    EXPECT_EQ(TempDir::read(dir.file("params")), "100\r\n10\r\n3\r\n50\r\nC:\\motsdela classe\r\n");
    EXPECT_EQ(game::read_params_for_dialog(buffer, dir.file("params")).word_list_name,
              "C:\\motsdela classe");
}

TEST(Params, WriteFailureIsThrown) {
    TempDir dir;
    game::LineList buffer;
    EXPECT_THROW(game::write_default_params(buffer, dir.file("none") / "params"), game::Error);
}

struct LimitCase {
    Params read;
    Params used;
};

class GameLimits : public testing::TestWithParam<LimitCase> {};

TEST_P(GameLimits, HandEditedValuesGoToTheNearestBound) {
    EXPECT_EQ(game::within_game_limits(GetParam().read), GetParam().used);
}

// An interval of 0 or 0xFFFFFFFF, which is -1 as a signed number, becomes 100, while 50 and
// 0x7FFFFFFF stay. Words per game rise to at least 1 with 20000 left alone, targets are held to 1
// to 10, and the percentage passes through, even -5 or 500.
INSTANTIATE_TEST_SUITE_P(
    Values, GameLimits,
    testing::Values(LimitCase{{1000, 150, 3, 50, "x"}, {1000, 150, 3, 50, "x"}},
                    LimitCase{{50, 20000, 1, -5, "x"}, {50, 20000, 1, -5, "x"}},
                    LimitCase{{0, 0, 0, 500, "x"}, {100, 1, 1, 500, "x"}},
                    LimitCase{{0xFFFFFFFFu, -3, 11, 0, "x"}, {100, 1, 10, 0, "x"}},
                    LimitCase{{0x7FFFFFFFu, 1, -1, 100, "x"}, {0x7FFFFFFFu, 1, 1, 100, "x"}}));

} // namespace
