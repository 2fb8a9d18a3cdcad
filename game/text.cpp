// SPDX-FileCopyrightText: 2026 The Brivane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "game/text.h"

#include <array>

namespace game {

namespace {
// 0x80 to 0x9F; the rest of the byte range is Latin-1.
constexpr std::array<char16_t, 32> high_controls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

#ifndef _WIN32
// Paths are UTF-8 there; Windows takes them as UTF-16.
void append_utf8(std::u8string& out, char32_t c) {
    // Three branches are enough, as cp1252_to_unicode gives nothing above U+2122. U+00E9 becomes
    // C3 A9, and U+20AC becomes E2 82 AC.
    if (c < 0x80) {
        out += static_cast<char8_t>(c);
    } else if (c < 0x800) {
        out += static_cast<char8_t>(0xC0 | (c >> 6));
        out += static_cast<char8_t>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char8_t>(0xE0 | (c >> 12));
        out += static_cast<char8_t>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char8_t>(0x80 | (c & 0x3F));
    }
}
#endif
} // namespace

std::string format_message(std::string_view pattern, std::string_view arg) {
    std::string out(pattern);
    // Only the first %s is replaced and arg is not searched again, so a file name that itself
    // contains %s stays intact. A pattern without %s comes back unchanged.
    if (auto at = out.find("%s"); at != std::string::npos)
        out.replace(at, 2, arg);
    return out;
}

std::string error_report_text(std::string_view text) {
    std::string shown(text);
    // Without the unsigned cast, a last byte such as 0xE9 would be negative where char is signed
    // and would get no full stop. A text that already ends in "." gets no second one.
    if (!shown.empty() && static_cast<unsigned char>(shown.back()) > '.')
        shown += '.';
    return shown;
}

char32_t cp1252_to_unicode(unsigned char byte) {
    if (byte >= 0x80 && byte < 0xA0)
        return high_controls[byte - 0x80];
    return byte;
}

char cp1252_from_unicode(char32_t code_point) {
    if (code_point < 0x80 || (code_point >= 0xA0 && code_point <= 0xFF))
        return static_cast<char>(code_point);
    // The unassigned bytes return to themselves: U+0081 is found at index 1 and gives 0x81. U+0080
    // is not in the table and gives '?'.
    for (std::size_t i = 0; i < high_controls.size(); ++i)
        if (high_controls[i] == code_point)
            return static_cast<char>(0x80 + i);
    return '?';
}

std::filesystem::path path_from_text(std::string_view text) {
#ifdef _WIN32
    // One wchar_t per byte is enough, since each code point in the table fits a single UTF-16
    // unit.
    std::wstring wide;
    for (unsigned char byte : text)
        wide += static_cast<wchar_t>(cp1252_to_unicode(byte));
    return std::filesystem::path(wide);
#else
    std::u8string utf8;
    for (unsigned char byte : text)
        append_utf8(utf8, cp1252_to_unicode(byte));
    return std::filesystem::path(utf8);
#endif
}

std::string text_from_path(const std::filesystem::path& path) {
    std::u32string wide;
    try {
        wide = path.u32string();
    } catch (const std::exception&) {
        return path.string(); // not valid in the system's encoding: keep the raw bytes
    }
    std::string out;
    out.reserve(wide.size());
    // This loses information: a character outside Windows-1252 becomes '?', so path_from_text may
    // not lead back to the same file.
    for (char32_t c : wide)
        out += cp1252_from_unicode(c);
    return out;
}

} // namespace game
