// SPDX-FileCopyrightText: 2026 The Brivane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "game/number_field.h"

#include "game/integer.h"

#include <algorithm>

namespace game {

// Turns the text of a number field into a value, limits values to a range and filters typed
// characters. The value read is not clamped here: with a range of 1 to 10, "50" gives 50 until
// clamp makes it 10.
std::int32_t NumberRange::value_of(std::string_view text) const {
    return parse_int(text).value_or(min);
}

std::int32_t NumberRange::clamp(std::int32_t value) const {
    // Needs min <= max.
    return std::clamp(value, min, max);
}

bool number_field_accepts(char32_t typed, char32_t decimal_separator) {
    if (typed == U'\r' || typed == U'\n')
        return false;
    // Lets keys such as Backspace (8) through.
    if (typed < 32 || typed == 127)
        return true;
    return (typed >= U'0' && typed <= U'9') || typed == U'+' || typed == U'-' ||
           typed == decimal_separator;
}

} // namespace game
