// SPDX-FileCopyrightText: 2026 The Brivane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "game/number_field.h"

#include <gtest/gtest.h>

namespace {

// Checks how a numeric field treats what is typed: which characters get in, and what number the
// text then stands for within a range.
TEST(NumberField, ValueOfTheText) {
    const game::NumberRange interval{100, 10000};
    EXPECT_EQ(interval.value_of("250"), 250);
    EXPECT_EQ(interval.value_of("50"), 50); // read as it stands; brought in on leaving
    // Text that is not a whole number falls to the lower bound, here 100, and so does 99999999999,
    // which is too big for 32 bits.
    EXPECT_EQ(interval.value_of(""), 100);
    EXPECT_EQ(interval.value_of("-"), 100);
    EXPECT_EQ(interval.value_of("2,5"), 100);
    EXPECT_EQ(interval.value_of("abc"), 100);
    EXPECT_EQ(interval.value_of("99999999999"), 100);
    EXPECT_EQ(interval.clamp(25), 100);
    EXPECT_EQ(interval.clamp(20000), 10000);
    EXPECT_EQ((game::NumberRange{1, 10}.clamp(25)), 10);
    EXPECT_TRUE(interval.contains(100));
    EXPECT_FALSE(interval.contains(10001));
}

TEST(NumberField, TypedCharacters) {
    // Control characters such as backspace pass, but not CR or LF; the full stop passes only when
    // it is the separator given.
    for (char32_t c : {U'0', U'9', U'+', U'-', U',', U'\b', U'\t', char32_t{1}})
        EXPECT_TRUE(game::number_field_accepts(c, U',')) << int(c);
    for (char32_t c : {U'\r', U'\n', U'a', U' ', U'.', U'$', U'\u00e9'})
        EXPECT_FALSE(game::number_field_accepts(c, U',')) << int(c);
    EXPECT_TRUE(game::number_field_accepts(U'.', U'.'));
}

} // namespace
