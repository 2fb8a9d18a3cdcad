// SPDX-FileCopyrightText: 2026 The Brivane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "game/touch_answer.h"

#include <gtest/gtest.h>

#include <cctype>

#include <ostream>
#include <string>
#include <vector>

namespace {

using game::MouseButton;
using game::Point;
using game::TouchAnswer;
using game::WordPile;

// A hold time of 800 and a drag distance of 10, which the times and points in the table are built
// around: a press at 1000 is due at 1800. The distance is the sum of the horizontal and vertical
// shifts: from (50, 50), a move to (55, 46) makes 5 + 4 = 9 and still taps, while (56, 46) makes 6
// + 4 = 10 and cancels.
constexpr TouchAnswer::Timing timing{800, 10};
constexpr WordPile::Index no_word = WordPile::none;

// One thing that happens to the fingers.
struct Step {
    // The kind decides which of the other fields play() reads; the rest keep their defaults, so
    // Drop and Reset need nothing but the kind.
    enum Kind { Press, Move, Release, Hold, Drop, Reset } kind;
    int finger = 0;
    Point at{};
    std::int64_t now = 0;
    WordPile::Index word = no_word;
};

Step press(int finger, Point at, std::int64_t now, WordPile::Index word) {
    return {Step::Press, finger, at, now, word};
}
// A move carries no time, since TouchAnswer::move takes none: only hold() and release() compare
// the clock with the hold time.
Step move(int finger, Point at) {
    return {Step::Move, finger, at};
}
Step release(int finger, Point at, std::int64_t now) {
    return {Step::Release, finger, at, now};
}
// Stands for the moment the game checks the clock while a finger rests. It belongs to no finger;
// the 0 only fills the field.
Step hold(std::int64_t now) {
    return {Step::Hold, 0, {}, now};
}

// One row of the table: the steps go to a fresh TouchAnswer, and an empty answers list means that
// none of them may answer.
struct Case {
    const char* name;
    std::vector<Step> steps;
    std::vector<std::string> answers; // "word:L" or "word:R", in the order given
};

// The answers a sequence of steps gives, as "word:button".
std::vector<std::string> play(const std::vector<Step>& steps) {
    TouchAnswer touch;
    std::vector<std::string> out;
    for (const Step& s : steps) {
        // Taken before the step, because an answer belongs to the word that was held when the step
        // came, whatever release() or hold() leaves behind.
        const auto word = touch.word();
        std::optional<MouseButton> answer;
        // Only release and hold can give an answer; the other steps leave it empty and add nothing
        // to the list.
        switch (s.kind) {
        case Step::Press:
            touch.press(s.finger, s.at, s.now, s.word, timing);
            break;
        case Step::Move:
            touch.move(s.finger, s.at);
            break;
        case Step::Release:
            answer = touch.release(s.finger, s.at, s.now);
            break;
        case Step::Hold:
            answer = touch.hold(s.now);
            break;
        case Step::Drop:
            touch.drop();
            break;
        case Step::Reset:
            touch.reset();
            break;
        }
        if (answer) {
            // Without this check a middle button would be written as ":R" below and could pass for
            // a right answer.
            EXPECT_NE(*answer, MouseButton::Middle);
            out.push_back(std::to_string(word) + (*answer == MouseButton::Left ? ":L" : ":R"));
        }
    }
    return out;
}

// GoogleTest finds this by the type's namespace and uses it to show a failing case by its name;
// without it the struct would be printed as raw bytes.
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

class TouchCases : public testing::TestWithParam<Case> {};

TEST_P(TouchCases, GiveTheirAnswers) {
    // Whole lists are compared, so an answer given twice fails just as a missing one does.
    EXPECT_EQ(play(GetParam().steps), GetParam().answers);
}

// Times sit close to the limit on purpose: with a press at 1000, hold(1799) gives nothing and
// hold(1800) answers right. A release at 1850 with no hold step before it must still count as a
// hold, so release() has to check the time itself. The finger numbers matter too: a touch that
// lands while another finger is down stays ignored, even after the first one lifts.
const Case cases[] = {
    {"tap", {press(0, {50, 50}, 1000, 3), release(0, {50, 50}, 1100)}, {"3:L"}},
    {"hold answers at the hold time, lifting adds nothing",
     {press(0, {50, 50}, 1000, 3), hold(1799), hold(1800), hold(1900), release(0, {50, 50}, 2500)},
     {"3:R"}},
    {"lifted just before the hold time is a tap",
     {press(0, {50, 50}, 1000, 3), hold(1799), release(0, {50, 50}, 1799)},
     {"3:L"}},
    {"lifted after the hold time, its moment not yet handled, is a hold",
     {press(0, {50, 50}, 1000, 3), release(0, {50, 50}, 1850)},
     {"3:R"}},
    {"a move shorter than the drag distance still taps",
     {press(0, {50, 50}, 1000, 3), move(0, {55, 46}), release(0, {54, 45}, 1100)},
     {"3:L"}},
    {"a slide of the drag distance cancels the tap",
     {press(0, {50, 50}, 1000, 3), move(0, {56, 46}), move(0, {50, 50}),
      release(0, {50, 50}, 1100)},
     {}},
    {"a slide cancels the hold",
     {press(0, {50, 50}, 1000, 3), move(0, {40, 50}), hold(1800), release(0, {40, 50}, 2000)},
     {}},
    {"lifted away without a move", {press(0, {50, 50}, 1000, 3), release(0, {50, 62}, 1100)}, {}},
    {"a touch on no word",
     {press(0, {50, 50}, 1000, no_word), hold(1800), release(0, {50, 50}, 2000)},
     {}},
    {"a second finger during a hold is ignored",
     {press(0, {50, 50}, 1000, 3), press(1, {200, 80}, 1300, 5), release(1, {200, 80}, 1400),
      hold(1800), release(0, {50, 50}, 1900)},
     {"3:R"}},
    {"a second finger held and moved is ignored",
     {press(0, {50, 50}, 1000, 3), press(1, {200, 80}, 1100, 5), move(1, {300, 80}),
      release(0, {50, 50}, 1200), hold(2000), release(1, {300, 80}, 2100)},
     {"3:L"}},
    {"a finger landing while one on no word is down is ignored",
     {press(0, {10, 10}, 1000, no_word), press(1, {200, 80}, 1100, 5), release(1, {200, 80}, 1200),
      release(0, {10, 10}, 1300)},
     {}},
    {"a finger landing while an ignored one is still down is ignored",
     {press(0, {50, 50}, 1000, 3), press(1, {200, 80}, 1100, 5), release(0, {50, 50}, 1200),
      press(2, {300, 90}, 1300, 6), release(2, {300, 90}, 1400), release(1, {200, 80}, 1500)},
     {"3:L"}},
    {"once every finger is up, the next one answers",
     {press(0, {50, 50}, 1000, 3), release(0, {50, 50}, 1100), press(0, {200, 80}, 1200, 5),
      hold(2000)},
     {"3:L", "5:R"}},
    {"a dropped hold answers nothing",
     {press(0, {50, 50}, 1000, 3), {Step::Drop}, hold(1800), release(0, {50, 50}, 1900)},
     {}},
    {"a reset forgets a finger whose lifting was lost",
     {press(0, {50, 50}, 1000, 3),
      {Step::Reset},
      press(4, {200, 80}, 1100, 5),
      release(4, {200, 80}, 1200)},
     {"5:L"}},
};

INSTANTIATE_TEST_SUITE_P(Touch, TouchCases, testing::ValuesIn(cases),
                         [](const testing::TestParamInfo<Case>& info) {
                             // GoogleTest takes only letters, digits and underscores here, and the
                             // names must differ. Each other character becomes one underscore, so
                             // "time, lifting" gives "time__lifting"; two names that differ only
                             // in punctuation would clash.
                             std::string name;
                             for (const char* c = info.param.name; *c; ++c)
                                 name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                             return name;
                         });

// The fill is the time since the press divided by the hold time: at 1200 it is 200 / 800 = 0.25,
// at 1600 it is 600 / 800 = 0.75. The move to (53, 52) shifts by 5, under the drag distance, so
// the ring follows the finger and the hold goes on.
TEST(TouchAnswer, TheRingFillsOverTheHoldTimeAndFollowsTheFinger) {
    TouchAnswer touch;
    EXPECT_FALSE(touch.holding());
    touch.press(0, {50, 50}, 1000, 7, timing);
    EXPECT_TRUE(touch.holding());
    EXPECT_EQ(touch.word(), 7u);
    EXPECT_EQ(touch.due(), 1800);
    EXPECT_DOUBLE_EQ(touch.fill(1000), 0.0);
    EXPECT_DOUBLE_EQ(touch.fill(1200), 0.25);
    EXPECT_DOUBLE_EQ(touch.fill(1600), 0.75);
    touch.move(0, {53, 52});
    EXPECT_EQ(touch.at(), (Point{53, 52}));
    touch.move(1, {90, 90}); // another finger: not the ring's
    EXPECT_EQ(touch.at(), (Point{53, 52}));
    EXPECT_DOUBLE_EQ(touch.fill(1800), 1.0);
    // Fatal on failure, since the checks after it only make sense once the hold has answered.
    ASSERT_TRUE(touch.hold(1800));
    EXPECT_FALSE(touch.holding()); // the answer is given: no more ring
    EXPECT_DOUBLE_EQ(touch.fill(1900), 0.0);
}

// With a hold time of 0 the fill cannot come from a division: it would be 0 / 0 at the moment of
// the press. It has to be full at once, and hold() answers at the same time as the press.
TEST(TouchAnswer, NoHoldTimeAnswersAtOnce) {
    TouchAnswer touch;
    touch.press(0, {5, 5}, 40, 1, {0, 10});
    EXPECT_DOUBLE_EQ(touch.fill(40), 1.0);
    EXPECT_EQ(touch.hold(40), MouseButton::Right);
}

TEST(TouchAnswer, Pen) {
    using game::PenButton;
    struct {
        const char* what;
        PenButton pressed;
        // The two "was down" flags give the state before this press; touching tells whether the
        // pen is on the board with it. A side press with the tip already down gives nothing,
        // because that touch has had its answer.
        bool tip_was_down, side_was_down, touching;
        std::optional<MouseButton> answer;
    } const presses[] = {
        {"the tip touches", PenButton::Tip, false, false, true, MouseButton::Left},
        {"the tip touches, a side button held", PenButton::Tip, false, true, true,
         MouseButton::Right},
        {"a side button above the board", PenButton::Side, false, false, false, std::nullopt},
        {"a side button once the tip answered", PenButton::Side, true, false, true, std::nullopt},
        {"a side button told as the touch", PenButton::Side, false, false, true,
         MouseButton::Right},
    };
    // The row's text goes with the failure, as the four arguments alone would not tell which row
    // broke.
    for (const auto& p : presses)
        EXPECT_EQ(game::pen_answer(p.pressed, p.tip_was_down, p.side_was_down, p.touching),
                  p.answer)
            << p.what;
}

} // namespace
