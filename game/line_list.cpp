// SPDX-FileCopyrightText: 2026 The Brivane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "game/line_list.h"

#include "game/text.h"

#include <fstream>

namespace game {

std::string LineList::line(std::int32_t index) const {
    if (index < 0 || index >= count())
        return {};
    const std::string& whole = lines_[static_cast<std::size_t>(index)];
    return whole.size() <= max_line_read ? whole : whole.substr(0, max_line_read);
}

void LineList::clear() {
    lines_.clear();
    ends_with_break_ = false;
}

void LineList::append(std::string_view line) {
    lines_.emplace_back(line);
    ends_with_break_ = true;
}

void LineList::load_text(std::string_view bytes) {
    if (auto nul = bytes.find('\0'); nul != std::string_view::npos)
        bytes = bytes.substr(0, nul);
    if (bytes.size() > capacity)
        throw Error(std::string(msg::memo_full));
    std::vector<std::string> lines;
    std::string current;
    bool pending = false; // characters or a line end since the last break
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        char c = bytes[i];
        if (c == '\r' || c == '\n') {
            if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')
                ++i;
            lines.push_back(std::move(current));
            current.clear();
            pending = false;
        } else {
            current += c;
            pending = true;
        }
    }
    if (pending)
        lines.push_back(std::move(current));
    lines_ = std::move(lines);
    ends_with_break_ = !bytes.empty() && !pending;
}

void LineList::load_file(const std::filesystem::path& file, std::string_view shown_name) {
    std::ifstream in(file, std::ios::binary);
    std::error_code ec;
    if (!in || std::filesystem::is_directory(file, ec))
        throw Error(format_message(msg::open_failed, shown_name));
    // Read in pieces, so that a file too large for the list fails without being read whole.
    std::string bytes;
    char chunk[65536];
    while (in) {
        in.read(chunk, sizeof chunk);
        std::string_view piece(chunk, static_cast<std::size_t>(in.gcount()));
        auto nul = piece.find('\0');
        bytes.append(piece.substr(0, nul));
        if (bytes.size() > capacity)
            throw Error(std::string(msg::memo_full));
        if (nul != std::string_view::npos)
            break;
    }
    if (in.bad())
        throw Error(std::string(msg::read_failed));
    load_text(bytes);
}

std::string LineList::text() const {
    std::string out;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        if (i > 0)
            out += "\r\n";
        out += lines_[i];
    }
    if (ends_with_break_)
        out += "\r\n";
    return out;
}

void LineList::save_file(const std::filesystem::path& file, std::string_view shown_name) const {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (!out)
        throw Error(format_message(msg::create_failed, shown_name));
    const std::string bytes = text();
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out)
        throw Error(std::string(msg::write_failed));
}

} // namespace game
