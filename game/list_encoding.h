// SPDX-FileCopyrightText: 2026 The Brivane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Word lists as today's editors save them: UTF-8 or UTF-16 text made Windows-1252.
#include <string>
#include <string_view>

namespace game {

// The text of a word-list file in Windows-1252. A file that starts with a UTF-8 or UTF-16
// byte-order mark, or that is wholly valid UTF-8 with at least one multi-byte sequence, is
// decoded, without its mark; a character that Windows-1252 cannot hold becomes "?", and so does
// a broken sequence after a mark. Every other file is taken byte for byte: accented
// Windows-1252 text is practically never valid UTF-8.
std::string list_text_to_cp1252(std::string_view bytes);

} // namespace game
