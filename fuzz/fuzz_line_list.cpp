// SPDX-FileCopyrightText: 2026 The Brivane developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The line list: loading a text, saving it to a file and loading it back.
#include "fuzz_support.h"
#include "game/line_list.h"

#include <cstdint>
#include <vector>

namespace {

std::vector<std::string> lines_of(const game::LineList& list) {
    std::vector<std::string> out;
    for (std::int32_t i = 0; i < list.count(); ++i)
        out.push_back(list.line(i));
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    game::LineList list;
    list.load_text(bytes);

    // The text up to the first NUL, with every line end made CR LF.
    const std::string_view kept = bytes.substr(0, bytes.find('\0'));
    std::string expected;
    for (std::size_t i = 0; i < kept.size(); ++i) {
        if (kept[i] == '\r' && i + 1 < kept.size() && kept[i + 1] == '\n')
            continue;
        if (kept[i] == '\r' || kept[i] == '\n')
            expected += "\r\n";
        else
            expected += kept[i];
    }
    const std::string text = list.text();
    FUZZ_CHECK(text == expected);
    std::int32_t breaks = 0;
    for (std::size_t i = 0; i + 1 < text.size(); ++i)
        breaks += text.compare(i, 2, "\r\n") == 0;
    const bool final_break = text.size() >= 2 && text.compare(text.size() - 2, 2, "\r\n") == 0;
    FUZZ_CHECK(list.count() == breaks + (text.empty() || final_break ? 0 : 1));
    for (std::int32_t i = 0; i < list.count(); ++i) {
        const std::string line = list.line(i);
        FUZZ_CHECK(line.size() <= game::LineList::max_line_read);
        FUZZ_CHECK(line.find_first_of(std::string_view("\r\n\0", 3)) == std::string::npos);
    }
    FUZZ_CHECK(list.line(list.count()).empty() && list.line(-1).empty());

    // Loading its own text gives the same list.
    game::LineList again;
    again.load_text(text);
    FUZZ_CHECK(again.text() == text && lines_of(again) == lines_of(list));

    // Saved and loaded back, byte for byte.
    const auto file = fuzz_folder() / "list";
    list.save_file(file, "list");
    game::LineList loaded;
    loaded.load_file(file, "list");
    FUZZ_CHECK(loaded.text() == text && loaded.count() == list.count());

    // An appended line is the new last line.
    list.append("mot");
    FUZZ_CHECK(list.count() == again.count() + 1 && list.line(again.count()) == "mot");
    return 0;
}
