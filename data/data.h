// SPDX-FileCopyrightText: 2026 The Brivane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Files compiled into the program, byte for byte (Windows-1252, CR LF line ends).
#include <string_view>

namespace data {
extern const std::string_view builtin_words; // the built-in word list, 1,463 lines
extern const std::string_view rules_text;    // the 13 lines of the rules window
} // namespace data
