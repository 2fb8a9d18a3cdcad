// SPDX-FileCopyrightText: 2026 The Brivane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "game/line_list.h"

#include "game/files.h"
#include "game/text.h"

namespace game {

// Keeps text as separate lines plus a flag for a final line break, from which text() rebuilds the
// whole. load_text splits the bytes it gets, from a caller or from load_file, and save_file writes
// what text() returns.
std::string LineList::line(std::int32_t index) const {
    if (index < 0 || index >= count())
        return {};
    const std::string& whole = lines_[static_cast<std::size_t>(index)];
    // Only this reading is cut; text() and save_file keep the full line.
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
    // Built apart from lines_, so the old content stays when the text is refused.
    std::vector<std::string> lines;
    std::string current;
    bool pending = false; // characters or a line end since the last break
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        char c = bytes[i];
        if (c == '\r' || c == '\n') {
            // CR LF counts as one break: "a\r\n\r\nb" gives "a", an empty line and "b".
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
    // Text after the last break is a line too; after a final break there is none to add.
    if (pending)
        lines.push_back(std::move(current));
    lines_ = std::move(lines);
    // "a\n" gives one line and a set flag, "a" one line without it, and empty text neither.
    ends_with_break_ = !bytes.empty() && !pending;
}

void LineList::load_file(const std::filesystem::path& file, std::string_view shown_name) {
    load_text(read_regular_file(file, shown_name, capacity, NulRule::stop));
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
    replace_file(file, shown_name, text());
}

} // namespace game
