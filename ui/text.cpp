// SPDX-FileCopyrightText: 2026 The Brivane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/text.h"

#include "game/text.h"

namespace ui {

// Converts text one unit at a time, one UTF-16 unit for each Windows-1252 byte, so the string can
// be sized before it is filled.
QString from_cp1252(std::string_view bytes) {
    QString text(static_cast<qsizetype>(bytes.size()), Qt::Uninitialized);
    QChar* out = text.data();
    // Unsigned, so that bytes from 0x80 up do not turn negative.
    for (unsigned char byte : bytes)
        *out++ = QChar(static_cast<char16_t>(game::cp1252_to_unicode(byte)));
    return text;
}

std::string to_cp1252(const QString& text) {
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(text.size()));
    for (QChar c : text)
        bytes += game::cp1252_from_unicode(c.unicode());
    return bytes;
}

} // namespace ui
