// SPDX-FileCopyrightText: 2026 The Brivane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The rules of the dialog's number fields, apart from the widget.
#include <cstdint>
#include <string_view>

namespace game {

struct NumberRange {
    std::int32_t min;
    std::int32_t max;

    // The value of a field's text: the number it reads as, or the minimum when it is none.
    std::int32_t value_of(std::string_view text) const;
    // The value brought into the range.
    std::int32_t clamp(std::int32_t value) const;
    bool contains(std::int32_t value) const { return value >= min && value <= max; }
};

// Whether a number field takes a typed character: digits, "+", "-", the locale's decimal
// separator and control characters other than Enter.
bool number_field_accepts(char32_t typed, char32_t decimal_separator);

} // namespace game
