// SPDX-FileCopyrightText: 2026 The Brivane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// A list of text lines, kept as the text it would hold in a multi-line text field.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace game {

class LineList {
  public:
    // A line is read up to this many bytes.
    static constexpr std::size_t max_line_read = 4096;
    // The most text a list holds, in bytes.
    static constexpr std::size_t capacity = 16u * 1024u * 1024u;

    // Number of lines; one line break at the very end of the text adds no line.
    std::int32_t count() const { return static_cast<std::int32_t>(lines_.size()); }
    // Line `index` (from 0) up to its first 4096 bytes; empty text when there is no such line.
    std::string line(std::int32_t index) const;

    void clear();
    // Stores the line followed by CR LF.
    void append(std::string_view line);

    // Replaces the content with `bytes` up to the first NUL; CR LF, a lone CR and a lone LF
    // each end a line. Throws Error when the text is larger than the capacity.
    void load_text(std::string_view bytes);
    // Replaces the content with the file's text (rules of load_text); only a regular file can
    // be opened. `shown_name` is the name that the error texts give.
    void load_file(const std::filesystem::path& file, std::string_view shown_name);

    // The whole text, CR LF between lines.
    std::string text() const;
    // Writes the whole text, creating the file or replacing its content (see replace_file).
    void save_file(const std::filesystem::path& file, std::string_view shown_name) const;

  private:
    std::vector<std::string> lines_;
    bool ends_with_break_ = false; // the text ends with a line break
};

} // namespace game
