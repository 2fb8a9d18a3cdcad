// SPDX-FileCopyrightText: 2026 The Brivane developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The rules of reading and saving files, for every system; the system calls are in
// files_posix.cpp and files_windows.cpp.
#include "game/files.h"

#include "game/files_system.h"
#include "game/line_list.h"
#include "game/text.h"

#include <algorithm>
#include <utility>

namespace game {

namespace files {

void cannot_open(std::string_view shown_name) {
    throw Error(format_message(msg::open_failed, shown_name));
}
void cannot_create(std::string_view shown_name) {
    throw Error(format_message(msg::create_failed, shown_name));
}
void cannot_write() {
    throw Error(std::string(msg::write_failed));
}
void cannot_read() {
    throw Error(std::string(msg::read_failed));
}

File::~File() {
    if (valid())
        close();
}
File::File(File&& other) noexcept : native_(std::exchange(other.native_, -1)) {}
File& File::operator=(File&& other) noexcept {
    if (this != &other) {
        if (valid())
            close();
        native_ = std::exchange(other.native_, -1);
    }
    return *this;
}

} // namespace files

using namespace files;

namespace {

std::optional<std::size_t> write_limit;

// The old bytes of a file written in place are kept to be put back, up to this size.
constexpr std::uint64_t max_kept_for_restore = 1u << 20;
// A temporary file this old is no longer being written by anyone.
constexpr auto leftover_age = std::chrono::minutes(1);
// Links followed from a name to its file, at most.
constexpr int max_link_hops = 40;

bool utf16_bom(std::string_view bytes) {
    return bytes.size() >= 2 && ((bytes[0] == '\xFF' && bytes[1] == '\xFE') ||
                                 (bytes[0] == '\xFE' && bytes[1] == '\xFF'));
}

// Gathers the pieces that reading gives, under the NUL rule and the limit.
class Gatherer {
  public:
    Gatherer(std::size_t limit, NulRule rule) : limit_(limit), rule_(rule) {}

    // False once the text is complete.
    bool add(std::string_view piece) {
        if (decided_)
            return keep(piece);
        // The byte-order mark is in the first two bytes of the file.
        head_.append(piece);
        if (head_.size() < 2)
            return true;
        decide();
        return keep(head_);
    }
    std::string finish() {
        if (!decided_) {
            decide();
            keep(head_);
        }
        return std::move(bytes_);
    }

  private:
    void decide() {
        decided_ = true;
        stop_at_nul_ = rule_ == NulRule::stop || !utf16_bom(head_);
    }
    bool keep(std::string_view piece) {
        const auto nul = stop_at_nul_ ? piece.find('\0') : std::string_view::npos;
        bytes_.append(piece.substr(0, nul));
        if (bytes_.size() > limit_)
            throw Error(std::string(msg::memo_full));
        return nul == std::string_view::npos;
    }

    std::size_t limit_;
    NulRule rule_;
    bool decided_ = false;
    bool stop_at_nul_ = true;
    std::string head_;
    std::string bytes_;
};

// Writes `bytes` from the start of the file; a write fails once the tests' limit is reached,
// as on a full disk, unless `limited` is false.
bool write_all(const File& file, std::string_view bytes, bool limited = true) {
    const std::size_t size =
        limited && write_limit ? std::min(bytes.size(), *write_limit) : bytes.size();
    return write_at_start(file, bytes.substr(0, size)) && size == bytes.size();
}

// Writes `bytes` from the start of the file and ends the file there.
bool write_from_start(const File& file, std::string_view bytes, bool limited = true) {
    return write_all(file, bytes, limited) && cut(file, bytes.size());
}

// The bytes of a file written in place, to be put back if writing fails; nullopt when they
// cannot be read (a file the user may only write) or are too many to keep.
std::optional<std::string> read_back(const File& file, const Facts& facts) {
    if (facts.size > max_kept_for_restore)
        return std::nullopt;
    return read_at_start(file, facts.size);
}

// ---- The names of temporary files ----

// Temporary files of a save stand next to the file they become: ".<name>-<process>-<n>".
fs::path temp_path(const fs::path& folder, const fs::path& name, std::uint64_t process,
                   unsigned n) {
    std::string numbers = "-";
    numbers.append(std::to_string(process)).append("-").append(std::to_string(n));
    fs::path temp = ".";
    temp += name;
    temp += numbers;
    return folder / temp;
}

// The decimal number at the start of `text`, which it leaves after the digits.
std::optional<std::uint64_t> take_number(NativeView& text) {
    std::uint64_t value = 0;
    std::size_t digits = 0;
    while (digits < text.size() && text[digits] >= '0' && text[digits] <= '9') {
        if (digits == 19)
            return std::nullopt; // more than any number this program writes
        value = value * 10 + static_cast<std::uint64_t>(text[digits] - '0');
        ++digits;
    }
    if (digits == 0)
        return std::nullopt;
    text.remove_prefix(digits);
    return value;
}

// The process number in `entry` when it names a temporary file of a save of `name`.
std::optional<std::uint64_t> temp_file_process(NativeView entry, NativeView name) {
    if (entry.size() < name.size() + 2 || entry[0] != '.' || entry.substr(1, name.size()) != name ||
        entry[name.size() + 1] != '-')
        return std::nullopt;
    entry.remove_prefix(name.size() + 2);
    const auto process = take_number(entry);
    if (!process || entry.empty() || entry[0] != '-')
        return std::nullopt;
    entry.remove_prefix(1);
    if (!take_number(entry) || !entry.empty())
        return std::nullopt;
    return process;
}

// Whether `entry` is "<name>.tmp<n>", as earlier versions named their temporary files.
bool older_temp_name(NativeView entry, NativeView name) {
    static const fs::path tmp_path = ".tmp";
    const NativeView tmp = tmp_path.native();
    if (entry.size() <= name.size() + tmp.size() || entry.substr(0, name.size()) != name ||
        entry.substr(name.size(), tmp.size()) != tmp)
        return false;
    entry.remove_prefix(name.size() + tmp.size());
    return take_number(entry) && entry.empty();
}

// ---- Saving ----

// A new file next to the file a save writes, made for this save only.
class TempFile {
  public:
    // Not made when the folder takes no new file.
    TempFile(const fs::path& folder, const fs::path& name) {
        // The numbers go on as long as names are taken, so left-overs never block a save.
        for (unsigned n = 1; n != 0; ++n) {
            path_ = temp_path(folder, name, own_process(), n);
            bool taken = false;
            file_ = create_new(path_, taken);
            if (file_.valid() || !taken)
                break;
        }
    }
    ~TempFile() { discard(); }
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;

    bool made() const { return file_.valid(); }
    const File& file() const { return file_; }
    void discard() {
        if (file_.valid()) {
            file_.close();
            remove_file(path_);
        }
    }
    // Writes `bytes` and flushes them to the disk; when this fails, the file is removed.
    void write(std::string_view bytes) {
        if (!write_all(file_, bytes) || !flush(file_)) {
            discard();
            cannot_write();
        }
        if (!file_.close()) {
            remove_file(path_);
            cannot_write();
        }
    }
    // Puts the written file in the place of `target`; false, and the file removed, when the
    // system refuses.
    bool rename_to(const fs::path& target) {
        if (!rename_over(path_, target)) {
            remove_file(path_);
            return false;
        }
        return true;
    }

  private:
    fs::path path_;
    File file_;
};

// The file that `file` stands for at the end of its symbolic links, followed even to a file
// that is not there yet: saving then creates that file and the link stays.
fs::path final_target(const fs::path& file, std::string_view shown_name) {
    fs::path at = file;
    for (int hop = 0; hop <= max_link_hops; ++hop) {
        const auto next = link_target(at);
        if (!next)
            return at;
        // A relative link is read from the folder that holds it.
        at = next->is_absolute() ? *next : at.parent_path() / *next;
    }
    cannot_create(shown_name); // links that loop
}

// Removes the temporary files that earlier saves of `name` left in `folder` when they were
// stopped: only the user's own regular files of that pattern, and only those that no running
// game is writing (their process is gone, or they are older than a minute).
void remove_leftovers(const fs::path& folder, const fs::path& name) {
    const NativeView own_name = name.native();
    const auto candidate = [own_name](NativeView entry) {
        return temp_file_process(entry, own_name) ||
               (older_temp_names && older_temp_name(entry, own_name));
    };
    const auto abandoned = [own_name](NativeView entry, std::optional<std::chrono::seconds> age) {
        if (age && *age >= leftover_age)
            return true;
        const auto process = temp_file_process(entry, own_name);
        return process && process_gone(*process);
    };
    sweep_own_files(folder, candidate, abandoned);
}

// Writes the open file in place; when that fails, its old bytes are put back where they could
// be read. Throws the write error.
void write_in_place(File file, const Facts& facts, std::string_view bytes) {
    const auto before = read_back(file, facts);
    // The new bytes go over the old ones before the end is cut: a save stopped in between
    // leaves the five new lines, followed by the old end that no reader takes.
    if (!write_from_start(file, bytes)) {
        if (before)
            write_from_start(file, *before, false);
        flush(file);
        cannot_write();
    }
    if (!flush(file) || !file.close())
        cannot_write();
}

} // namespace

void fail_writes_after(std::optional<std::size_t> bytes) {
    write_limit = bytes;
}

void replace_file(const std::filesystem::path& file, std::string_view shown_name,
                  std::string_view bytes) {
    const fs::path target = final_target(file, shown_name);
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    const fs::path name = target.filename();
    remove_leftovers(folder, name);

    Facts facts{};
    File existing = open_existing(target, shown_name, facts);
    if (!existing.valid()) {
        // A new file: it appears whole, or not at all.
        TempFile temp(folder, name);
        if (!temp.made())
            cannot_create(shown_name);
        temp.write(bytes);
        if (!temp.rename_to(target))
            cannot_create(shown_name);
        return;
    }
    if (may_replace(facts)) {
        TempFile temp(folder, name);
        if (temp.made() && same_to_everyone(temp.file(), existing, facts)) {
            // The new file takes the old one's place whole, so that a save stopped half-way
            // leaves the old file.
            temp.write(bytes);
            existing.close(); // a file that is open cannot be replaced everywhere
            if (temp.rename_to(target))
                return;
            // Replacing is refused (a file the user may write but not replace): in place.
            existing = open_existing(target, shown_name, facts);
            if (!existing.valid())
                cannot_create(shown_name);
        }
    }
    // Anything that a new file would not keep (other names of the file, another owner, group
    // or access list, a folder that takes no new file): the file itself is written.
    write_in_place(std::move(existing), facts, bytes);
}

std::string read_regular_file(const std::filesystem::path& file, std::string_view shown_name,
                              std::size_t limit, NulRule nul_rule) {
    const File in = open_to_read(file);
    if (!in.valid())
        cannot_open(shown_name);
    Gatherer text(limit, nul_rule);
    char chunk[65536];
    for (;;) {
        const std::ptrdiff_t n = read_chunk(in, chunk, sizeof chunk);
        if (n < 0)
            cannot_read();
        if (n == 0 || !text.add({chunk, static_cast<std::size_t>(n)}))
            break;
    }
    return text.finish();
}

} // namespace game
