// SPDX-FileCopyrightText: 2026 The Brivane developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The system calls of reading and saving files on Linux and other POSIX systems.
#include "game/files_system.h"
#include "game/files_xattr.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <ctime>
#include <utility>

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace game::files {

namespace {

int fd(const File& file) {
    return static_cast<int>(file.native());
}

// Looks at the mode bits alone, not at this user's rights: 0444 gives false, 0464 gives true
// through the group bit even for a user outside the group, and the open that follows then decides.
bool writable(const struct stat& facts) {
    return (facts.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0;
}

Facts facts_of(const struct stat& info) {
    Facts facts;
    // A negative size cast to unsigned would become a huge one.
    facts.size = info.st_size < 0 ? 0 : static_cast<std::uint64_t>(info.st_size);
    facts.links = info.st_nlink;
    facts.owner = info.st_uid;
    facts.group = info.st_gid;
    facts.mode = info.st_mode;
    return facts;
}

} // namespace

bool File::valid() const {
    return native_ >= 0;
}

bool File::close() {
    // The number is given up before the result is known, so after a failed close the destructor
    // does not close it again, when it could already belong to another file.
    return ::close(static_cast<int>(std::exchange(native_, -1))) == 0;
}

File open_to_read(const fs::path& file) {
    // Opening without waiting: a pipe with no writer would otherwise block here for ever.
    File in(::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    struct stat info {};
    // The type is read from the open descriptor, not from the path, so it is that of the very file
    // that will be read.
    if (in.valid() && (::fstat(fd(in), &info) != 0 || !S_ISREG(info.st_mode)))
        return File();
    return in;
}

std::ptrdiff_t read_chunk(const File& file, char* buffer, std::size_t size) {
    for (;;) {
        const ssize_t n = ::read(fd(file), buffer, size);
        if (n >= 0 || errno != EINTR)
            return n < 0 ? -1 : n;
    }
}

std::optional<fs::path> link_target(const fs::path& file) {
    struct stat facts {};
    if (::lstat(file.c_str(), &facts) != 0 || !S_ISLNK(facts.st_mode))
        return std::nullopt;
    std::string to(256, '\0');
    ssize_t n;
    // readlink cuts a long target without saying so, so a full buffer counts as cut: a target of
    // 256 bytes fills the first buffer and is read again into 512. A failure gives -1, which also
    // ends the loop.
    while ((n = ::readlink(file.c_str(), to.data(), to.size())) == static_cast<ssize_t>(to.size()))
        to.resize(to.size() * 2);
    if (n < 0)
        return std::nullopt;
    to.resize(static_cast<std::size_t>(n));
    return fs::path(to);
}

File open_existing(const fs::path& target, std::string_view shown_name, Facts& facts) {
    struct stat info {};
    if (::lstat(target.c_str(), &info) != 0) {
        // Only a missing name leads replace_file to make a new file; any other failure ends the
        // save.
        if (errno == ENOENT)
            return File();
        cannot_create(shown_name);
    }
    // A read-only file stays so, even for the administrator.
    if (!S_ISREG(info.st_mode) || !writable(info))
        cannot_create(shown_name);
    const int flags = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    File file(::open(target.c_str(), O_RDWR | flags));
    // Without the right to read, the file is opened for writing only; read_at_start then fails on
    // it, and a failed write in place cannot be undone.
    if (!file.valid() && errno == EACCES)
        file = File(::open(target.c_str(), O_WRONLY | flags));
    // Checked again on the descriptor, as the name may have changed hands since lstat; the facts
    // then describe the file really opened.
    if (!file.valid() || ::fstat(fd(file), &info) != 0 || !S_ISREG(info.st_mode) || !writable(info))
        cannot_create(shown_name);
    facts = facts_of(info);
    return file;
}

File create_new(const fs::path& path, bool& taken) {
    File file(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
    // EEXIST makes TempFile try the next number; any other failure ends its search.
    taken = !file.valid() && errno == EEXIST;
    return file;
}

std::uint64_t own_process() {
    return static_cast<std::uint64_t>(::getpid());
}

bool write_at_start(const File& file, std::string_view bytes) {
    std::size_t written = 0;
    while (written < bytes.size()) {
        // Each write names its own offset, so putting the old bytes back can start from 0 again on
        // the same descriptor. A call may write less than asked, and the loop goes on from there.
        const ssize_t n = ::pwrite(fd(file), bytes.data() + written,
                                   std::min<std::size_t>(bytes.size() - written, 1 << 20),
                                   static_cast<off_t>(written));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        written += static_cast<std::size_t>(n);
    }
    return true;
}

bool cut(const File& file, std::uint64_t size) {
    return ::ftruncate(fd(file), static_cast<off_t>(size)) == 0;
}

std::optional<std::string> read_at_start(const File& file, std::uint64_t size) {
    std::string bytes(static_cast<std::size_t>(size), '\0');
    std::size_t got = 0;
    while (got < bytes.size()) {
        const ssize_t n =
            ::pread(fd(file), bytes.data() + got, bytes.size() - got, static_cast<off_t>(got));
        if (n < 0 && errno == EINTR)
            continue;
        // Reaching the end early means the file has shrunk since its size was taken, so there is
        // no full copy to put back.
        if (n <= 0)
            return std::nullopt;
        got += static_cast<std::size_t>(n);
    }
    return bytes;
}

bool flush(const File& file) {
    return ::fsync(fd(file)) == 0;
}

// The user's own file: a new file would be the user's too.
bool may_replace(const Facts& facts) {
    return facts.links == 1 && facts.owner == ::geteuid();
}

// The same owner, group, permissions and extended attributes; the group and the permissions
// are set on the new file where the system lets the user.
bool same_to_everyone(const File& temp, const File& old, const Facts& old_facts) {
    struct stat facts {};
    if (::fstat(fd(temp), &facts) != 0 || facts.st_uid != old_facts.owner)
        return false;
    const auto group = static_cast<gid_t>(old_facts.group);
    // The group comes before the mode because changing it can clear the set-user and set-group
    // bits. An owner of -1 leaves the owner alone.
    if (facts.st_gid != group &&
        (::fchown(fd(temp), static_cast<uid_t>(-1), group) != 0 || ::fstat(fd(temp), &facts) != 0))
        return false;
    const mode_t mode = old_facts.mode & 07777;
    if ((facts.st_mode & 07777) != mode &&
        (::fchmod(fd(temp), mode) != 0 || ::fstat(fd(temp), &facts) != 0))
        return false;
    // fchmod can succeed and still drop the set-group bit, so the facts read back decide.
    if (facts.st_gid != group || (facts.st_mode & 07777) != mode)
        return false;
    const auto new_attributes = extended_attributes(fd(temp));
    // Attributes that cannot be read on either side count as different, which leads to writing in
    // place.
    return new_attributes && new_attributes == extended_attributes(fd(old));
}

bool rename_over(const fs::path& from, const fs::path& to) {
    if (::rename(from.c_str(), to.c_str()) != 0)
        return false;
    // Make the new name itself last through a power cut.
    File folder(::open(from.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    // A failed flush is not reported: the rename is done, and false would make the caller save
    // again.
    if (folder.valid())
        ::fsync(fd(folder));
    return true;
}

void remove_file(const fs::path& file) {
    ::unlink(file.c_str());
}

const bool older_temp_names = false;

void sweep_own_files(
    const fs::path& folder, const std::function<bool(NativeView name)>& candidate,
    const std::function<bool(NativeView name, std::optional<std::chrono::seconds> age)>& remove) {
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return;
    const uid_t me = ::geteuid();
    const std::time_t now = std::time(nullptr);
    while (const dirent* entry = ::readdir(dir)) {
        struct stat facts {};
        if (!candidate(entry->d_name) ||
            ::fstatat(::dirfd(dir), entry->d_name, &facts, AT_SYMLINK_NOFOLLOW) != 0 ||
            !S_ISREG(facts.st_mode) || facts.st_uid != me)
            continue;
        // A file dated in the future gets a negative age, so only the end of its process can
        // condemn it.
        if (remove(entry->d_name, std::chrono::seconds(now - facts.st_mtime)))
            ::unlinkat(::dirfd(dir), entry->d_name, 0);
    }
    ::closedir(dir);
}

bool process_gone(std::uint64_t process) {
    // Signal 0 only asks whether the process exists; EPERM means it does, under another user. The
    // range check matters because kill takes 0 and negative numbers for groups of processes.
    return process > 0 && process <= INT_MAX && ::kill(static_cast<pid_t>(process), 0) != 0 &&
           errno == ESRCH;
}

} // namespace game::files
