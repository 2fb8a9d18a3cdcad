// SPDX-FileCopyrightText: 2026 The Brivane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "game/integer.h"

namespace game {

namespace {
// Turns text into a 32-bit number without exceptions, giving nullopt for text that breaks the
// rules. parse_int skips spaces, then takes either the hexadecimal path, which uses hex_digit, or
// the signed decimal one.
int hex_digit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}
} // namespace

std::optional<std::int32_t> parse_int(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ')
        ++i;
    text.remove_prefix(i);
    if (text.empty())
        return std::nullopt;

    std::size_t hex_prefix = 0;
    if (text[0] == '$' || text[0] == 'x' || text[0] == 'X')
        hex_prefix = 1;
    else if (text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X'))
        hex_prefix = 2;
    if (hex_prefix > 0) {
        const std::string_view hex = text.substr(hex_prefix);
        if (hex.empty())
            return std::nullopt;
        std::uint64_t value = 0;
        for (char c : hex) {
            int d = hex_digit(c);
            if (d < 0)
                return std::nullopt;
            value = value * 16 + static_cast<unsigned>(d);
            // Checked after each digit, so the 64-bit value cannot overflow however long the text
            // is.
            if (value > 0xFFFFFFFFu)
                return std::nullopt;
        }
        // Keeps the bits: "$FFFFFFFF" gives -1.
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
    }

    bool negative = false;
    // The prefix was looked for before the sign, so "-$10" fails at the "$".
    if (text[0] == '+' || text[0] == '-') {
        negative = text[0] == '-';
        text.remove_prefix(1);
    }
    if (text.empty())
        return std::nullopt;
    std::int64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
        // One more than the largest positive number, so that "-2147483648" gets through.
        if (value > 2147483648LL)
            return std::nullopt;
    }
    if (negative)
        value = -value;
    // Refuses 2147483648 without a minus.
    if (value > 2147483647LL)
        return std::nullopt;
    return static_cast<std::int32_t>(value);
}

} // namespace game
