// SPDX-FileCopyrightText: 2026 The Brivane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "game/list_encoding.h"

#include "game/text.h"

namespace game {

namespace {

// Converts a word list to Windows-1252, one byte per character. list_text_to_cp1252 picks the
// decoder from the byte-order mark or, without one, by running next_utf8 over the whole text in
// plainly_utf8. from_utf8 then decodes with the same next_utf8, so the test and the decoding agree
// on what is valid. The value here lies above the last code point, 0x10FFFF, and so cannot be
// mistaken for a character.
constexpr char32_t invalid = 0xFFFFFFFF;

// The code point that starts at `at`, moving `at` past it; `invalid` for a broken sequence,
// which then takes one byte.
char32_t next_utf8(std::string_view bytes, std::size_t& at) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
    const unsigned char lead = byte(at);
    if (lead < 0x80) {
        ++at;
        return lead;
    }
    std::size_t length;
    char32_t code;
    char32_t least;
    // C0 and C1 are left out because they could only start overlong forms of ASCII. `least` is the
    // smallest code point that needs this length.
    if (lead >= 0xC2 && lead <= 0xDF)
        length = 2, code = lead & 0x1F, least = 0x80;
    else if (lead >= 0xE0 && lead <= 0xEF)
        length = 3, code = lead & 0x0F, least = 0x800;
    else if (lead >= 0xF0 && lead <= 0xF4)
        length = 4, code = lead & 0x07, least = 0x10000;
    else {
        ++at;
        return invalid;
    }
    if (bytes.size() - at < length) {
        ++at;
        return invalid;
    }
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80) {
            // Only the lead is skipped, so the byte that broke the sequence is read afresh: C3 41
            // gives "?A".
            ++at;
            return invalid;
        }
        // Six bits from each following byte: C3 A9 gives (3 << 6) | 0x29 = 0xE9.
        code = (code << 6) | (byte(at + i) & 0x3F);
    }
    // Refuses overlong forms (E0 80 80 gives 0, below 0x800), values past Unicode's end and
    // surrogates.
    if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
        ++at;
        return invalid;
    }
    at += length;
    return code;
}

char to_cp1252(char32_t code) {
    return code == invalid ? '?' : cp1252_from_unicode(code);
}

std::string from_utf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (std::size_t at = 0; at < bytes.size();)
        out += to_cp1252(next_utf8(bytes, at));
    return out;
}

// Whether the text is wholly valid UTF-8 and has at least one multi-byte sequence.
bool plainly_utf8(std::string_view bytes) {
    bool multibyte = false;
    for (std::size_t at = 0; at < bytes.size();) {
        const std::size_t start = at;
        if (next_utf8(bytes, at) == invalid)
            return false;
        // Plain ASCII leaves this false; its bytes are the same in both encodings, so copying them
        // is enough.
        multibyte = multibyte || at - start > 1;
    }
    return multibyte;
}

std::string from_utf16(std::string_view bytes, bool big_endian) {
    std::string out;
    out.reserve(bytes.size() / 2);
    auto unit = [&](std::size_t i) -> char16_t {
        const auto a = static_cast<unsigned char>(bytes[i]);
        const auto b = static_cast<unsigned char>(bytes[i + 1]);
        // The bytes 41 00 give 0x0041 in little-endian order and 0x4100 in big-endian.
        return static_cast<char16_t>(big_endian ? (a << 8) | b : (b << 8) | a);
    };
    // An odd last byte is dropped.
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        const char16_t u = unit(i);
        if (u >= 0xD800 && u <= 0xDBFF && i + 3 < bytes.size() && unit(i + 2) >= 0xDC00 &&
            unit(i + 2) <= 0xDFFF) {
            // Together with the loop's own step this skips 4 bytes, so the pair gives a single
            // "?".
            i += 2; // a pair: a character beyond Windows-1252 in any case
            out += '?';
        } else if (u >= 0xD800 && u <= 0xDFFF) {
            // Half of a pair on its own.
            out += '?';
        } else {
            out += cp1252_from_unicode(u);
        }
    }
    return out;
}

bool starts_with(std::string_view bytes, std::string_view mark) {
    return bytes.substr(0, mark.size()) == mark;
}

} // namespace

std::string list_text_to_cp1252(std::string_view bytes) {
    // The marks are tested first, so a marked file is decoded even when it has broken sequences.
    if (starts_with(bytes, "\xEF\xBB\xBF"))
        return from_utf8(bytes.substr(3));
    if (starts_with(bytes, "\xFF\xFE"))
        return from_utf16(bytes.substr(2), false);
    if (starts_with(bytes, "\xFE\xFF"))
        return from_utf16(bytes.substr(2), true);
    if (plainly_utf8(bytes))
        return from_utf8(bytes);
    return std::string(bytes);
}

} // namespace game
