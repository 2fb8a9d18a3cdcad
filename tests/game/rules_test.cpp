// SPDX-FileCopyrightText: 2026 The Brivane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "game/rules.h"
#include "game/word_list.h"

#include <gtest/gtest.h>

#include <tuple>

using game::GameState;
using game::MouseButton;
using game::Outcome;

namespace {

// Plays through the rules without a window: scores and the score line, the layout of the target
// column, the names of labels, the draw of words and the judging of clicks. GameState carries a
// game between the calls, with Memo1 holding the word list and Memo2 the targets drawn from it.
// Where words are drawn, a second generator with the same seed replays the expected draws, so
// their order is fixed as well as the results.
struct ScoreCase {
    std::int32_t net;
    std::int32_t words;
    std::int32_t score;
};

class ScoreValue : public testing::TestWithParam<ScoreCase> {};

// The score is net x 20 / words, and an exact half goes to the even neighbour: with 40 words, a
// net of 1 is 0.5 and gives 0, 3 is 1.5 and gives 2, 5 is 2.5 and gives 2. Negative nets mirror
// this.
TEST_P(ScoreValue, RoundsHalvesToEven) {
    EXPECT_EQ(game::score_value(GetParam().net, GetParam().words), GetParam().score)
        << GetParam().net << " / " << GetParam().words;
}

INSTANTIATE_TEST_SUITE_P(
    Table, ScoreValue,
    testing::Values(ScoreCase{0, 30, 0}, ScoreCase{2, 30, 1}, ScoreCase{7, 30, 5},
                    ScoreCase{-7, 30, -5}, ScoreCase{1, 40, 0}, ScoreCase{3, 40, 2},
                    ScoreCase{5, 40, 2}, ScoreCase{7, 40, 4}, ScoreCase{-1, 40, 0},
                    ScoreCase{-3, 40, -2}, ScoreCase{-5, 40, -2}, ScoreCase{150, 150, 20},
                    ScoreCase{-150, 150, -20}, ScoreCase{1, 10000, 0}, ScoreCase{3, 30, 2},
                    ScoreCase{1, 1, 20}, ScoreCase{-1, 1, -20}, ScoreCase{250, 10000, 0},
                    ScoreCase{750, 10000, 2}, ScoreCase{9999, 10000, 20}));

TEST(ScoreLine, ExactBytes) {
    EXPECT_EQ(game::score_line(0, 0, 0),
              "R\xE9ponses justes : 0 R\xE9ponses fausses : 0 Score : 0/20");
    EXPECT_EQ(game::score_line(0, 7, -5),
              "R\xE9ponses justes : 0 R\xE9ponses fausses : 7 Score : -5/20");
    EXPECT_EQ(game::score_line(10000, 12, 20),
              "R\xE9ponses justes : 10000 R\xE9ponses fausses : 12 Score : 20/20");
}

TEST(ScoreLine, FollowsTheCounters) {
    GameState state;
    state.words_per_game = 30;
    state.words_shown = 9;
    // This also puts words_shown back to 0 but leaves words_per_game, which the score divides by:
    // 4 right less 1 wrong is 3, and 3 x 20 / 30 = 2.
    game::zero_counters(state);
    EXPECT_EQ(state.words_shown, 0);
    for (int i = 0; i < 4; ++i)
        game::count_right_answer(state);
    game::count_wrong_answer(state);
    EXPECT_EQ(std::tie(state.net_score, state.right_count, state.wrong_count),
              std::make_tuple(3, 4, 1));
    EXPECT_EQ(game::score_line(state),
              "R\xE9ponses justes : 4 R\xE9ponses fausses : 1 Score : 2/20");
}

struct LayoutCase {
    std::int32_t targets;
    std::int32_t gap;
    std::vector<std::int32_t> tops;
};

class TargetColumn : public testing::TestWithParam<LayoutCase> {};

// The space left by labels 13 high is shared over one more gap than there are targets: for three,
// (479 - 39) / 4 = 110. Top i, counted from 1, is i gaps plus i - 1 heights, so the second is 220
// + 13 = 233.
TEST_P(TargetColumn, GapAndTopsOfTheWorkedExample) {
    const auto& c = GetParam();
    const std::int32_t gap = game::target_gap(479, c.targets, 13);
    EXPECT_EQ(gap, c.gap);
    std::vector<std::int32_t> tops;
    for (std::int32_t i = 1; i <= c.targets; ++i)
        tops.push_back(game::target_top(gap, i, 13));
    EXPECT_EQ(tops, c.tops);
}

INSTANTIATE_TEST_SUITE_P(
    Column161x479, TargetColumn,
    testing::Values(LayoutCase{1, 233, {233}}, LayoutCase{3, 110, {110, 233, 356}},
                    LayoutCase{10, 31, {31, 75, 119, 163, 207, 251, 295, 339, 383, 427}}));

TEST(TargetColumn, CentringTruncatesTowardZero) {
    EXPECT_EQ(game::centred_left(161, 40), 60);
    // (161 - 170) / 2 is -4.5, which gives -4; rounding down would give -5.
    EXPECT_EQ(game::centred_left(161, 170), -4);
    EXPECT_EQ(game::centred_left(161, 161), 0);
    EXPECT_EQ(game::target_gap(10, 3, 13), -7); // (10 - 39) / 4, truncated toward zero
}

TEST(Names, SlotLookupIgnoresAsciiCaseOnly) {
    EXPECT_EQ(game::slot_name(7), "label7");
    EXPECT_TRUE(game::same_name("label7", "Label7"));
    EXPECT_TRUE(game::same_name("LABEL10", "label10"));
    EXPECT_FALSE(game::same_name("label1", "label10"));
    EXPECT_FALSE(game::same_name("l\xE9", "L\xC9")); // only A to Z fold
}

// The first byte decides, and its case matters, unlike in same_name: label matches without a
// number, Label11 does not.
TEST(Names, NewGameRemovesNamesBeginningWithLowerCaseL) {
    for (const char* name : {"l1", "l10000", "label", "l"})
        EXPECT_TRUE(game::is_word_label_name(name)) << name;
    for (const char* name : {"Label11", "Memo2", "L1", "", "x1"})
        EXPECT_FALSE(game::is_word_label_name(name)) << name;
}

GameState state_with_list(const std::string& words, std::int32_t targets) {
    GameState state;
    state.Memo1.load_text(words);
    state.word_count = state.Memo1.count();
    state.target_count = targets;
    return state;
}

// The old line in Memo2 is cleared first, which leaves ten. With three words loaded the draws are
// over 2, so the last one, end, is never a target, and the same word may come up twice.
TEST(Tick, TargetWordsAreIndependentDraws) {
    auto state = state_with_list("a\r\nb\r\nend\r\n", 10);
    state.Memo2.append("previous");
    game::Random random(5);
    game::draw_target_words(random, state);
    ASSERT_EQ(state.Memo2.count(), 10);
    game::Random replay(5);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(state.Memo2.line(i), replay.draw(2) == 0 ? "a" : "b");
}

TEST(Tick, LabelsAreNumberedAndTheGameEndsAtWordsPerGame) {
    GameState state;
    state.words_per_game = 2;
    EXPECT_FALSE(game::all_words_shown(state));
    // Naming a label also counts its word as shown, so two calls reach words_per_game.
    EXPECT_EQ(game::next_word_label_name(state), "l1");
    EXPECT_EQ(game::next_word_label_name(state), "l2");
    EXPECT_TRUE(game::all_words_shown(state));
}

// r runs from 0 to 100, and a word from the list is taken when r is above target_percent; so 100
// gives targets only, while 0 still gives one when r is 0. Both draws use the one generator, and
// swapping them would give other words for the same seed. The list has five words but the draw is
// over 4, which leaves out the last.
TEST(Tick, ChoiceDrawsRThenTheWordInThatOrder) {
    auto state = state_with_list("w0\r\nw1\r\nw2\r\nw3\r\nlast\r\n", 3);
    for (const char* t : {"t0", "t1", "t2"})
        state.Memo2.append(t);
    for (std::int32_t percent : {0, 30, 50, 100}) {
        state.target_percent = percent;
        game::Random random(99);
        game::Random replay(99);
        for (int i = 0; i < 300; ++i) {
            const std::string word = game::choose_word(random, state);
            const std::int32_t r = replay.draw(101);
            std::string expected(1, r > percent ? 'w' : 't');
            expected += std::to_string(replay.draw(r > percent ? 4 : 3));
            ASSERT_EQ(word, expected) << "percent " << percent << " draw " << i;
        }
        EXPECT_EQ(random.state(), replay.state());
    }
}

// The room of a tick itself, the play area less the word's extent in the first slot's font,
// is tested through the game window; a word that leaves no room goes to the edge.
TEST(Tick, AWordWithNoRoomGoesToTheEdge) {
    game::Random random(1);
    EXPECT_EQ(game::random_offset(random, 0), 0);
    EXPECT_EQ(game::random_offset(random, -20), 0);
}

TEST(Judge, TargetWordsAreExactByteMatches) {
    GameState state;
    state.target_count = 3;
    // A word may stand twice among the targets, since draw_target_words can draw it twice.
    for (const char* t : {"\xE2ge", "Sur", "\xE2ge"})
        state.Memo2.append(t);
    state.Memo2.append("beyond"); // past target_count: not a target
    EXPECT_TRUE(game::is_target_word(state, "\xE2ge"));
    EXPECT_TRUE(game::is_target_word(state, "Sur"));
    for (const char* other : {"\xE2g\xE9", "sur", "Sur ", "beyond", ""})
        EXPECT_FALSE(game::is_target_word(state, other)) << other;
}

TEST(Judge, ButtonTable) {
    // All six pairs are listed: the left button is right for a target, the right button for other
    // words, and the middle button for neither.
    const std::tuple<bool, MouseButton, Outcome> table[] = {
        {true, MouseButton::Left, Outcome::Right},   {true, MouseButton::Right, Outcome::Wrong},
        {true, MouseButton::Middle, Outcome::Wrong}, {false, MouseButton::Right, Outcome::Right},
        {false, MouseButton::Left, Outcome::Wrong},  {false, MouseButton::Middle, Outcome::Wrong}};
    for (const auto& [target, button, outcome] : table)
        EXPECT_EQ(game::judge(target, button), outcome)
            << target << " " << static_cast<int>(button);
}

} // namespace
