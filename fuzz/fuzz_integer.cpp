// SPDX-FileCopyrightText: 2026 The Brivane developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The integer syntax of the parameters file and the number fields.
#include "fuzz_support.h"
#include "game/integer.h"
#include "game/number_field.h"

#include <cstdint>
#include <optional>

namespace {

// Checks game::parse_int against expected, a second reading of the same syntax, on arbitrary
// bytes. A value that parses is printed and parsed again: bare, with spaces in front, and with a
// space behind, which must fail. The same text then goes through four number ranges, whose
// fallback and clamping must agree with the parsed value.
bool digit(char c) {
    return c >= '0' && c <= '9';
}
int hex_digit(char c) {
    if (digit(c))
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The syntax written out once more, digit by digit.
std::optional<std::int32_t> expected(std::string_view text) {
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    // A sign and a prefix don't mix: "-$10" matches no prefix here and fails below at the '$'.
    for (std::string_view prefix : {"0x", "0X", "$", "x", "X"}) {
        if (text.substr(0, prefix.size()) != prefix)
            continue;
        std::string_view digits = text.substr(prefix.size());
        if (digits.empty())
            return std::nullopt;
        std::uint64_t value = 0;
        for (char c : digits) {
            if (hex_digit(c) < 0)
                return std::nullopt;
            value = value * 16 + static_cast<std::uint64_t>(hex_digit(c));
            // Tested after each digit, so value can't overflow 64 bits however long the text is.
            if (value > 0xFFFFFFFFu)
                return std::nullopt;
        }
        // The upper half of the 32-bit range turns negative: "$FFFFFFFF" gives -1.
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
    }
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty())
        return std::nullopt;
    std::int64_t value = 0;
    for (char c : text) {
        if (!digit(c))
            return std::nullopt;
        value = value * 10 + (c - '0');
        // Lets 2147483648 through because "-2147483648" is valid; without the minus, the test
        // after the loop refuses it.
        if (value > 2147483648LL)
            return std::nullopt;
    }
    value = negative ? -value : value;
    if (value > 2147483647LL)
        return std::nullopt;
    return static_cast<std::int32_t>(value);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto value = game::parse_int(text);
    FUZZ_CHECK(value == expected(text));
    if (value) {
        // What the program writes reads back the same.
        FUZZ_CHECK(game::parse_int(std::to_string(*value)) == value);
        FUZZ_CHECK(game::parse_int("  " + std::to_string(*value)) == value);
        FUZZ_CHECK(!game::parse_int(std::to_string(*value) + " "));
    }
    // A number field's value always lies within its range once set.
    for (const game::NumberRange range :
         {game::NumberRange{100, 10000}, game::NumberRange{1, 10000}, game::NumberRange{1, 10},
          game::NumberRange{0, 100}}) {
        const std::int32_t shown = range.value_of(text);
        // Unreadable text gives the minimum, but a number out of range comes back as it is: "5" in
        // 100 to 10000 gives 5, and clamp has to bring it inside.
        FUZZ_CHECK(shown == value.value_or(range.min));
        FUZZ_CHECK(range.contains(range.clamp(shown)));
    }
    return 0;
}
