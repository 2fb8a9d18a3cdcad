// SPDX-FileCopyrightText: 2026 The Brivane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "game/integer.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

// An empty `value` means that the text must be refused.
struct IntCase {
    const char* text;
    std::optional<std::int32_t> value;
};

class ParseInt : public testing::TestWithParam<IntCase> {};

// The text is printed between quotes so that blanks at its ends can be seen in a failure.
TEST_P(ParseInt, ReadsTheParametersFileSyntax) {
    EXPECT_EQ(game::parse_int(GetParam().text), GetParam().value) << '"' << GetParam().text << '"';
}

// Hexadecimal is read as a 32-bit pattern, so $FFFFFFFF is -1, while $100000000 needs 33 bits and
// is refused. The limit is on the value and not on the digits: $000000001 has nine and gives 1.
// Signs go with decimal only, and spaces may lead but not follow. The lowest value is spelled
// -2147483647 - 1 because 2147483648 does not fit an int.
INSTANTIATE_TEST_SUITE_P(
    Syntax, ParseInt,
    testing::Values(
        IntCase{"1000", 1000}, IntCase{"  4", 4}, IntCase{"+4", 4}, IntCase{"-17", -17},
        IntCase{"007", 7}, IntCase{"$A", 10}, IntCase{"xff", 255}, IntCase{"Xff", 255},
        IntCase{"0x1F", 31}, IntCase{"0XaB", 171}, IntCase{"  $10", 16}, IntCase{"$FFFFFFFF", -1},
        IntCase{"$80000000", -2147483647 - 1}, IntCase{"$000000001", 1},
        IntCase{"2147483647", 2147483647}, IntCase{"-2147483648", -2147483647 - 1},
        // not numbers
        IntCase{"", std::nullopt}, IntCase{"   ", std::nullopt}, IntCase{"3 ", std::nullopt},
        IntCase{"4.0", std::nullopt}, IntCase{"-$4", std::nullopt}, IntCase{"+$4", std::nullopt},
        IntCase{"-", std::nullopt}, IntCase{"+", std::nullopt}, IntCase{"$", std::nullopt},
        IntCase{"0x", std::nullopt}, IntCase{"$100000000", std::nullopt},
        IntCase{"2147483648", std::nullopt}, IntCase{"-2147483649", std::nullopt},
        IntCase{"99999999999999999999", std::nullopt}, IntCase{"\t4", std::nullopt},
        IntCase{"4a", std::nullopt}, IntCase{"$G", std::nullopt}, IntCase{"- 4", std::nullopt}));

} // namespace
