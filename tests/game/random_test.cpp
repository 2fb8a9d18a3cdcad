// SPDX-FileCopyrightText: 2026 The Brivane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "game/random.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Compares the generator with known draws and states, then checks the range of a draw and the seed
// taken from the time of day. The test draws as many numbers as a row lists and compares the state
// at the end, which shows up a step too many or too few.
struct SequenceCase {
    std::uint32_t seed;
    std::int32_t bound;
    std::vector<std::int32_t> draws;
    std::uint32_t final_state;
};

class RandomSequence : public testing::TestWithParam<SequenceCase> {};

// state := state x 134775813 + 1 (mod 2^32); draw = high 32 bits of state x n.
TEST_P(RandomSequence, FollowsTheGenerator) {
    const auto& c = GetParam();
    game::Random random(c.seed);
    std::vector<std::int32_t> draws;
    for (std::size_t i = 0; i < c.draws.size(); ++i)
        draws.push_back(random.draw(c.bound));
    EXPECT_EQ(draws, c.draws);
    EXPECT_EQ(random.state(), c.final_state);
}

// From seed 0 the first step makes the state 1, and 1 x 100 has no high part, so the draw is 0;
// the next state, 134775814, gives 3. A bound of 0 draws 0 each time, yet the state still moves
// on.
INSTANTIATE_TEST_SUITE_P(
    Seeds, RandomSequence,
    testing::Values(
        SequenceCase{0, 100, {0, 3, 86, 20, 27, 67}, 2884733762u},
        SequenceCase{1, 101, {3, 86, 20, 27, 67, 32}, 1368768587u},
        SequenceCase{86399999, 1463, {1058, 1455, 494, 338, 224, 123}, 364024377u},
        SequenceCase{12345, 0, {0, 0, 0}, 342459380u},
        SequenceCase{0xFFFFFFFFu, 2147483647, {2080095741, 433171958, 1115652048}, 2231304098u}));

TEST(Random, DrawsStayInRange) {
    game::Random random(42);
    for (int i = 0; i < 10000; ++i) {
        const auto d = random.draw(7);
        ASSERT_GE(d, 0);
        ASSERT_LT(d, 7);
    }
}

TEST(Random, SeedIsTheUtcTimeOfDayInMilliseconds) {
    using namespace std::chrono;
    EXPECT_EQ(game::time_of_day_ms(0, 0, 0, 0), 0u);
    EXPECT_EQ(game::time_of_day_ms(23, 59, 59, 999), 86399999u);
    // 13 x 3600000 + 5 x 60000 + 7 x 1000 + 250 = 47107250.
    EXPECT_EQ(game::time_of_day_ms(13, 5, 7, 250), 47107250u);
    // Only the time of day counts, whatever the date.
    const auto day_one = sys_days{2024y / 2 / 29} + 13h + 5min + 7s + 250ms;
    const auto day_two = sys_days{1999y / 12 / 31} + 13h + 5min + 7s + 250ms;
    EXPECT_EQ(game::time_of_day_ms(day_one), 47107250u);
    EXPECT_EQ(game::time_of_day_ms(day_two), 47107250u);
}

} // namespace
