// SPDX-FileCopyrightText: 2026 The Brivane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The system calls that reading and saving files build on, one small step each. files.cpp
// holds the rules, once for every system; files_posix.cpp and files_windows.cpp hold only
// these steps, and the build picks one of them.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace game::files {

namespace fs = std::filesystem;
using NativeView = std::basic_string_view<fs::path::value_type>;

// The failures, with the program's own texts (files.cpp).
[[noreturn]] void cannot_open(std::string_view shown_name);
[[noreturn]] void cannot_create(std::string_view shown_name);
[[noreturn]] void cannot_write();
[[noreturn]] void cannot_read();

// An open file of the system (a descriptor, a handle), closed with the object.
class File {
  public:
    File() = default;
    explicit File(std::intptr_t native) : native_(native) {}
    ~File();
    File(File&& other) noexcept;
    File& operator=(File&& other) noexcept;

    bool valid() const;
    std::intptr_t native() const { return native_; }
    // Closes now; false when the system reports a failure (a write it could not finish).
    bool close();

  private:
    std::intptr_t native_ = -1;
};

// What a save needs to know of an open file. Each system fills what it has: the owner, group
// and mode bits on POSIX systems, the attributes on Windows.
struct Facts {
    std::uint64_t size = 0;
    std::uint64_t links = 0; // the file's names (hard links)
    std::uint64_t owner = 0;
    std::uint64_t group = 0;
    std::uint32_t mode = 0;
    std::uint32_t attributes = 0;
};

// ---- Reading ----

// The regular file opened for reading, without waiting on a pipe or a device; not valid when
// it cannot be opened or is no regular file.
File open_to_read(const fs::path& file);
// Reads the next bytes into `buffer`: how many, 0 at the end, -1 when reading fails.
std::ptrdiff_t read_chunk(const File& file, char* buffer, std::size_t size);

// ---- Links ----

// What the symbolic link `file` names, as written in it; nullopt when `file` is no symbolic
// link or cannot be read.
std::optional<fs::path> link_target(const fs::path& file);

// ---- Saving ----

// The file at `target` opened to be written (and read, where the user may), with what it is
// now; not valid when nothing is there yet. Throws the creation error for anything but a
// regular file that may be written, without opening it: a pipe or a device is never waited on.
File open_existing(const fs::path& target, std::string_view shown_name, Facts& facts);
// A new file at `path`, for this process alone; not valid when it cannot be made, and then
// `taken` says whether the name was in use.
File create_new(const fs::path& path, bool& taken);
std::uint64_t own_process();

// Writes `bytes` from the start of the file, over what it holds.
bool write_at_start(const File& file, std::string_view bytes);
// Ends the file after `size` bytes.
bool cut(const File& file, std::uint64_t size);
// The first `size` bytes of a file opened for reading; nullopt when they cannot be read.
std::optional<std::string> read_at_start(const File& file, std::uint64_t size);
// Flushes what was written to the disk.
bool flush(const File& file);

// Whether a new file could take this one's place at all: it has no other name (hard link) that
// a new file would leave behind, and the user's new files get its owner.
bool may_replace(const Facts& facts);
// Whether the new file `temp` is, to every user, the same file as `old`: owner, group, access
// lists and attributes. What the user may set on the new file is set first.
bool same_to_everyone(const File& temp, const File& old, const Facts& old_facts);
// Puts the file `from` in the place of `to` in one step, and makes that last.
bool rename_over(const fs::path& from, const fs::path& to);
void remove_file(const fs::path& file);

// ---- Left-overs ----

// Whether earlier versions of the program on this system named their temporary files
// "<name>.tmp<n>".
extern const bool older_temp_names;
// For each entry of `folder` that `candidate` picks by its name and that is the user's own
// regular file (not followed through a link): removes it when `remove` says so, told how long
// ago it was last written (nullopt when the system cannot tell).
void sweep_own_files(
    const fs::path& folder, const std::function<bool(NativeView name)>& candidate,
    const std::function<bool(NativeView name, std::optional<std::chrono::seconds> age)>& remove);
// Whether the process of this number has ended.
bool process_gone(std::uint64_t process);

} // namespace game::files
