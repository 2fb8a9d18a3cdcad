// SPDX-FileCopyrightText: 2026 The Brivane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Whole numbers as the parameters file and the number fields write them.
#include <cstdint>
#include <optional>
#include <string_view>

namespace game {

// Leading spaces; then an optional sign and decimal digits, or, without a sign, hexadecimal
// digits after "$", "x", "X", "0x" or "0X"; nothing after. Decimal numbers must fit in 32 signed
// bits; hexadecimal ones in 32 bits, taken as the signed value with those bits.
std::optional<std::int32_t> parse_int(std::string_view text);

} // namespace game
