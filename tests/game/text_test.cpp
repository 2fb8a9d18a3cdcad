// SPDX-FileCopyrightText: 2026 The Brivane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "game/text.h"

#include <gtest/gtest.h>

#include <utility>

namespace {

// The table fixes which endings get a period: a letter, a digit or a question mark does, while
// "!", ")", an existing period and empty text stay as they are. "déjà" ends in byte 0xE0, so
// accented Windows-1252 letters must count as letters too. The literals are split after \xE9
// because a following "c" or "e" would be read as another hex digit of the escape.
TEST(Text, ErrorReportAddsAPeriodAfterLettersDigitsAndQuestionMarks) {
    const std::pair<const char*, const char*> table[] = {{"Erreur d'\xE9"
                                                          "criture dans le flux",
                                                          "Erreur d'\xE9"
                                                          "criture dans le flux."},
                                                         {"Impossible de cr\xE9"
                                                          "er le fichier C:\\brv\\params",
                                                          "Impossible de cr\xE9"
                                                          "er le fichier C:\\brv\\params."},
                                                         {"code 12", "code 12."},
                                                         {"vraiment ?", "vraiment ?."},
                                                         {"fini !", "fini !"},
                                                         {"(voir plus haut)", "(voir plus haut)"},
                                                         {"d\xE9j\xE0", "d\xE9j\xE0."},
                                                         {"point.", "point."},
                                                         {"", ""}};
    for (const auto& [text, shown] : table)
        EXPECT_EQ(game::error_report_text(text), shown) << text;
}

// Every one of the 256 bytes must come back unchanged, so no two bytes may share a code point, and
// none but "?" itself may fall back to "?".
TEST(Text, Windows1252RoundTripsThroughUnicode) {
    for (int byte = 0; byte < 256; ++byte) {
        const char32_t code = game::cp1252_to_unicode(static_cast<unsigned char>(byte));
        // The cast matters where char is signed: byte 0xE9 would otherwise compare as -23 against
        // 233.
        EXPECT_EQ(static_cast<unsigned char>(game::cp1252_from_unicode(code)), byte);
    }
    EXPECT_EQ(game::cp1252_to_unicode(0x80), U'\u20AC');
    EXPECT_EQ(game::cp1252_to_unicode(0xE9), U'\u00E9');
    // A Cyrillic letter has no Windows-1252 byte, so it becomes a question mark instead of
    // failing.
    EXPECT_EQ(game::cp1252_from_unicode(U'\u0416'), '?');
}

TEST(Text, MessagesTakeTheirArgument) {
    EXPECT_EQ(game::format_message(game::msg::open_failed, "x.txt"),
              "Impossible d'ouvrir le fichier x.txt");
}

} // namespace
