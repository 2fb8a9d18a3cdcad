// SPDX-FileCopyrightText: 2026 The Brivane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "game/files.h"

#include "game/line_list.h"
#include "game/text.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <map>
#include <utility>

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
// After windows.h.
#include <aclapi.h>
#include <fstream>
#else
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>
#endif

namespace game {

namespace fs = std::filesystem;

namespace {

std::optional<std::size_t> write_limit;

// The old bytes of a file written in place are kept to be put back, up to this size.
constexpr std::size_t max_kept_for_restore = 1u << 20;
// A temporary file this old is no longer being written by anyone.
constexpr auto leftover_age = std::chrono::minutes(1);

[[noreturn]] void cannot_open(std::string_view shown_name) {
    throw Error(format_message(msg::open_failed, shown_name));
}
[[noreturn]] void cannot_create(std::string_view shown_name) {
    throw Error(format_message(msg::create_failed, shown_name));
}
[[noreturn]] void cannot_write() {
    throw Error(std::string(msg::write_failed));
}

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

// How many bytes of `bytes` one write may pass on; fewer than all when the tests make writes
// fail after a number of bytes.
std::size_t allowed(std::string_view bytes, bool limited) {
    return limited && write_limit ? std::min(bytes.size(), *write_limit) : bytes.size();
}

// Temporary files of a save stand next to the file they become: ".<name>-<process>-<n>".
using NativeView = std::basic_string_view<fs::path::value_type>;

fs::path temp_path(const fs::path& folder, const fs::path& name, unsigned long process,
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

#ifndef _WIN32

// ---- Linux and other POSIX systems ----

class Descriptor {
  public:
    explicit Descriptor(int fd = -1) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Descriptor(Descriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    Descriptor& operator=(Descriptor&& other) noexcept {
        if (this != &other) {
            if (fd_ >= 0)
                ::close(fd_);
            fd_ = std::exchange(other.fd_, -1);
        }
        return *this;
    }
    bool valid() const { return fd_ >= 0; }
    int get() const { return fd_; }
    // Closes now; false when the system reports a failure (a write it could not finish).
    bool close() { return ::close(std::exchange(fd_, -1)) == 0; }

  private:
    int fd_;
};

using File = Descriptor;
using Facts = struct stat;

// Writes `bytes` from the start of the file, over what it holds.
bool write_all(int fd, std::string_view bytes, bool limited = true) {
    const std::size_t size = allowed(bytes, limited);
    std::size_t written = 0;
    while (written < size) {
        const ssize_t n =
            ::pwrite(fd, bytes.data() + written, std::min<std::size_t>(size - written, 1 << 20),
                     static_cast<off_t>(written));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        written += static_cast<std::size_t>(n);
    }
    if (size < bytes.size())
        errno = ENOSPC;
    return size == bytes.size();
}

// The bytes of a file opened for reading; nullopt when it cannot be read or is too big.
std::optional<std::string> read_back(int fd, const Facts& facts) {
    if (facts.st_size < 0 || static_cast<std::size_t>(facts.st_size) > max_kept_for_restore)
        return std::nullopt;
    std::string bytes(static_cast<std::size_t>(facts.st_size), '\0');
    std::size_t got = 0;
    while (got < bytes.size()) {
        const ssize_t n =
            ::pread(fd, bytes.data() + got, bytes.size() - got, static_cast<off_t>(got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return std::nullopt;
        got += static_cast<std::size_t>(n);
    }
    return bytes;
}

// Writes `bytes` from the start of the file and ends the file there.
bool write_from_start(int fd, std::string_view bytes, bool limited = true) {
    return write_all(fd, bytes, limited) && ::ftruncate(fd, static_cast<off_t>(bytes.size())) == 0;
}

bool writable(const Facts& facts) {
    return (facts.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0;
}

// The file that `file` stands for at the end of its symbolic links, followed even to a file
// that is not there yet: saving then creates that file and the link stays.
fs::path final_target(const fs::path& file, std::string_view shown_name) {
    fs::path at = file;
    for (int hop = 0; hop <= 40; ++hop) {
        struct stat facts {};
        if (::lstat(at.c_str(), &facts) != 0 || !S_ISLNK(facts.st_mode))
            return at;
        std::string to(256, '\0');
        ssize_t n;
        while ((n = ::readlink(at.c_str(), to.data(), to.size())) ==
               static_cast<ssize_t>(to.size()))
            to.resize(to.size() * 2);
        if (n < 0)
            return at;
        to.resize(static_cast<std::size_t>(n));
        const fs::path next(to);
        // A relative link is read from the folder that holds it.
        at = next.is_absolute() ? next : at.parent_path() / next;
    }
    cannot_create(shown_name); // links that loop
}

// The file at `target` opened to be written (and read, where the user may), with what it is
// now; not valid when nothing is there yet. Throws the creation error for anything but a
// regular file that may be written, without opening it: a pipe or a device is never waited on.
File open_existing(const fs::path& target, std::string_view shown_name, Facts& facts) {
    if (::lstat(target.c_str(), &facts) != 0) {
        if (errno == ENOENT)
            return File();
        cannot_create(shown_name);
    }
    // A read-only file stays so, even for the administrator.
    if (!S_ISREG(facts.st_mode) || !writable(facts))
        cannot_create(shown_name);
    const int flags = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    File file(::open(target.c_str(), O_RDWR | flags));
    if (!file.valid() && errno == EACCES)
        file = File(::open(target.c_str(), O_WRONLY | flags));
    if (!file.valid() || ::fstat(file.get(), &facts) != 0 || !S_ISREG(facts.st_mode) ||
        !writable(facts))
        cannot_create(shown_name);
    return file;
}

// The extended attributes of an open file (access lists, security labels) by name; nullopt
// when they cannot be read.
std::optional<std::map<std::string, std::string>> attributes(int fd) {
    std::string names;
    for (;;) {
        const ssize_t size = ::flistxattr(fd, nullptr, 0);
        if (size < 0)
            return errno == ENOTSUP ? std::optional(std::map<std::string, std::string>())
                                    : std::nullopt;
        names.resize(static_cast<std::size_t>(size));
        const ssize_t got = ::flistxattr(fd, names.data(), names.size());
        if (got >= 0) {
            names.resize(static_cast<std::size_t>(got));
            break;
        }
        if (errno != ERANGE)
            return std::nullopt;
    }
    std::map<std::string, std::string> out;
    for (std::size_t at = 0; at < names.size(); at = names.find('\0', at) + 1) {
        const std::string name = names.c_str() + at;
        std::string value;
        for (;;) {
            const ssize_t size = ::fgetxattr(fd, name.c_str(), nullptr, 0);
            if (size < 0)
                return std::nullopt;
            value.resize(static_cast<std::size_t>(size));
            const ssize_t got = ::fgetxattr(fd, name.c_str(), value.data(), value.size());
            if (got >= 0) {
                value.resize(static_cast<std::size_t>(got));
                break;
            }
            if (errno != ERANGE)
                return std::nullopt;
        }
        out[name] = value;
    }
    return out;
}

// Whether a new file in the place of this one could be the same file: it is the user's own
// (a new file would be the user's), and it has no other name (hard link) that a new file would
// leave behind. Only then is a temporary file made at all.
bool may_replace(const Facts& facts) {
    return facts.st_nlink == 1 && facts.st_uid == ::geteuid();
}

// Whether the new file `temp` is, to every user, the same file as the old one: the same
// owner, group, permissions and extended attributes.
// The group and the permissions are set on the new file where the system lets the user.
bool same_to_everyone(int temp, int old, const Facts& old_facts) {
    Facts facts{};
    if (::fstat(temp, &facts) != 0 || facts.st_uid != old_facts.st_uid)
        return false;
    if (facts.st_gid != old_facts.st_gid &&
        (::fchown(temp, static_cast<uid_t>(-1), old_facts.st_gid) != 0 ||
         ::fstat(temp, &facts) != 0))
        return false;
    const mode_t mode = old_facts.st_mode & 07777;
    if ((facts.st_mode & 07777) != mode &&
        (::fchmod(temp, mode) != 0 || ::fstat(temp, &facts) != 0))
        return false;
    if (facts.st_gid != old_facts.st_gid || (facts.st_mode & 07777) != mode)
        return false;
    const auto new_attributes = attributes(temp);
    return new_attributes && new_attributes == attributes(old);
}

// A new file next to the file a save writes, made for this save only.
class TempFile {
  public:
    // Not made when the folder takes no new file.
    TempFile(const fs::path& folder, const fs::path& name) {
        // The numbers go on as long as names are taken, so left-overs never block a save.
        for (unsigned n = 1; n != 0; ++n) {
            path_ = temp_path(folder, name, static_cast<unsigned long>(::getpid()), n);
            file_ = File(
                ::open(path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
            if (file_.valid() || errno != EEXIST)
                break;
        }
    }
    ~TempFile() { discard(); }
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;

    bool made() const { return file_.valid(); }
    int get() const { return file_.get(); }
    void discard() {
        if (file_.valid()) {
            file_.close();
            ::unlink(path_.c_str());
        }
    }
    // Writes `bytes` and flushes them to the disk; when this fails, the file is removed.
    void write(std::string_view bytes) {
        if (!write_all(file_.get(), bytes) || ::fsync(file_.get()) != 0) {
            discard();
            cannot_write();
        }
        if (!file_.close()) {
            ::unlink(path_.c_str());
            cannot_write();
        }
    }
    // Puts the written file in the place of `target`; false, and the file removed, when the
    // system refuses.
    bool rename_to(const fs::path& target) {
        if (::rename(path_.c_str(), target.c_str()) != 0) {
            ::unlink(path_.c_str());
            return false;
        }
        // Make the new name itself last through a power cut.
        File folder(::open(path_.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        if (folder.valid())
            ::fsync(folder.get());
        return true;
    }

  private:
    fs::path path_;
    File file_;
};

bool flush_to_disk(const File& file) {
    return ::fsync(file.get()) == 0;
}

bool process_gone(std::uint64_t process) {
    return process > 0 && process <= INT_MAX && ::kill(static_cast<pid_t>(process), 0) != 0 &&
           errno == ESRCH;
}

// Removes the temporary files that earlier saves of `name` left in `folder` when they were
// stopped: only the user's own regular files of that pattern, and only those that no running
// game is writing (their process is gone, or they are older than a minute).
void remove_leftovers(const fs::path& folder, const fs::path& name) {
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return;
    const uid_t me = ::geteuid();
    const std::time_t now = std::time(nullptr);
    while (const dirent* entry = ::readdir(dir)) {
        const auto process = temp_file_process(entry->d_name, name.native());
        Facts facts{};
        if (!process || ::fstatat(::dirfd(dir), entry->d_name, &facts, AT_SYMLINK_NOFOLLOW) != 0 ||
            !S_ISREG(facts.st_mode) || facts.st_uid != me)
            continue;
        const bool stale = now - facts.st_mtime >=
                           std::chrono::duration_cast<std::chrono::seconds>(leftover_age).count();
        if (stale || process_gone(*process))
            ::unlinkat(::dirfd(dir), entry->d_name, 0);
    }
    ::closedir(dir);
}

#else

// ---- Windows ----

class Handle {
  public:
    Handle() = default;
    explicit Handle(HANDLE handle) : handle_(handle) {}
    ~Handle() {
        if (valid())
            ::CloseHandle(handle_);
    }
    Handle(Handle&& other) noexcept : handle_(std::exchange(other.handle_, INVALID_HANDLE_VALUE)) {}
    Handle& operator=(Handle&& other) noexcept {
        if (this != &other) {
            if (valid())
                ::CloseHandle(handle_);
            handle_ = std::exchange(other.handle_, INVALID_HANDLE_VALUE);
        }
        return *this;
    }
    bool valid() const { return handle_ != INVALID_HANDLE_VALUE && handle_ != nullptr; }
    HANDLE get() const { return handle_; }
    bool close() { return ::CloseHandle(std::exchange(handle_, INVALID_HANDLE_VALUE)) != 0; }

  private:
    HANDLE handle_ = INVALID_HANDLE_VALUE;
};

using File = Handle;
using Facts = BY_HANDLE_FILE_INFORMATION;

// Writes `bytes` from the start of the file and ends the file there.
bool write_from_start(HANDLE file, std::string_view bytes, bool limited = true) {
    const std::size_t size = allowed(bytes, limited);
    LARGE_INTEGER start{};
    if (!::SetFilePointerEx(file, start, nullptr, FILE_BEGIN))
        return false;
    std::size_t written = 0;
    while (written < size) {
        DWORD n = 0;
        const auto piece = static_cast<DWORD>(std::min<std::size_t>(size - written, 1 << 20));
        if (!::WriteFile(file, bytes.data() + written, piece, &n, nullptr) || n == 0)
            return false;
        written += n;
    }
    return size == bytes.size() && ::SetEndOfFile(file);
}

std::optional<std::string> read_back(HANDLE file, const Facts& facts) {
    if (facts.nFileSizeHigh != 0 || facts.nFileSizeLow > max_kept_for_restore)
        return std::nullopt;
    std::string bytes(facts.nFileSizeLow, '\0');
    LARGE_INTEGER start{};
    if (!::SetFilePointerEx(file, start, nullptr, FILE_BEGIN))
        return std::nullopt;
    std::size_t got = 0;
    while (got < bytes.size()) {
        DWORD n = 0;
        if (!::ReadFile(file, bytes.data() + got, static_cast<DWORD>(bytes.size() - got), &n,
                        nullptr) ||
            n == 0)
            return std::nullopt;
        got += n;
    }
    return bytes;
}

// Links are not followed here: the name is the file.
fs::path final_target(const fs::path& file, std::string_view) {
    return file;
}

File open_existing(const fs::path& target, std::string_view shown_name, Facts& facts) {
    const DWORD attributes = ::GetFileAttributesW(target.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        if (::GetLastError() == ERROR_FILE_NOT_FOUND)
            return File();
        cannot_create(shown_name);
    }
    // A read-only file stays so, even for the administrator.
    constexpr DWORD refused =
        FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE | FILE_ATTRIBUTE_READONLY;
    if (attributes & refused)
        cannot_create(shown_name);
    File file;
    for (DWORD access : std::initializer_list<DWORD>{GENERIC_READ | GENERIC_WRITE | READ_CONTROL,
                                                     GENERIC_WRITE | READ_CONTROL, GENERIC_WRITE}) {
        file = File(::CreateFileW(target.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                  nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
        if (file.valid() || ::GetLastError() != ERROR_ACCESS_DENIED)
            break;
    }
    if (!file.valid() || ::GetFileType(file.get()) != FILE_TYPE_DISK ||
        !::GetFileInformationByHandle(file.get(), &facts) || (facts.dwFileAttributes & refused))
        cannot_create(shown_name);
    return file;
}

// The owner and the access list of an open file.
class Security {
  public:
    explicit Security(HANDLE file) {
        ok_ = ::GetSecurityInfo(file, SE_FILE_OBJECT,
                                OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION, &owner_,
                                nullptr, &access_, nullptr, &descriptor_) == ERROR_SUCCESS;
    }
    ~Security() {
        if (descriptor_)
            ::LocalFree(descriptor_);
    }
    Security(const Security&) = delete;
    Security& operator=(const Security&) = delete;

    bool operator==(const Security& other) const {
        if (!ok_ || !other.ok_ || !owner_ || !other.owner_ || !::EqualSid(owner_, other.owner_))
            return false;
        if (protection() != other.protection() || !access_ != !other.access_)
            return false;
        if (!access_)
            return true;
        if (access_->AceCount != other.access_->AceCount)
            return false;
        for (DWORD i = 0; i < access_->AceCount; ++i) {
            void* mine = nullptr;
            void* theirs = nullptr;
            if (!::GetAce(access_, i, &mine) || !::GetAce(other.access_, i, &theirs))
                return false;
            const auto size = static_cast<ACE_HEADER*>(mine)->AceSize;
            if (size != static_cast<ACE_HEADER*>(theirs)->AceSize ||
                std::memcmp(mine, theirs, size) != 0)
                return false;
        }
        return true;
    }

  private:
    SECURITY_DESCRIPTOR_CONTROL protection() const {
        SECURITY_DESCRIPTOR_CONTROL control = 0;
        DWORD revision = 0;
        ::GetSecurityDescriptorControl(descriptor_, &control, &revision);
        return control & SE_DACL_PROTECTED;
    }

    bool ok_ = false;
    PSID owner_ = nullptr;
    PACL access_ = nullptr;
    PSECURITY_DESCRIPTOR descriptor_ = nullptr;
};

// Whether the file has no other name (hard link) that a new file would leave behind.
bool may_replace(const Facts& facts) {
    return facts.nNumberOfLinks == 1;
}

// Whether the new file `temp` is, to every user, the same file as the old one: the same
// owner, access list and attributes.
bool same_to_everyone(HANDLE temp, HANDLE old, const Facts& old_facts) {
    Facts facts{};
    if (!::GetFileInformationByHandle(temp, &facts))
        return false;
    constexpr DWORD kept = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                           FILE_ATTRIBUTE_COMPRESSED | FILE_ATTRIBUTE_ENCRYPTED;
    if ((facts.dwFileAttributes & kept) != (old_facts.dwFileAttributes & kept))
        return false;
    return Security(temp) == Security(old);
}

class TempFile {
  public:
    TempFile(const fs::path& folder, const fs::path& name) {
        // The numbers go on as long as names are taken, so left-overs never block a save.
        for (unsigned n = 1; n != 0; ++n) {
            path_ = temp_path(folder, name, ::GetCurrentProcessId(), n);
            file_ = File(::CreateFileW(path_.c_str(), GENERIC_WRITE | READ_CONTROL, 0, nullptr,
                                       CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
            const DWORD error = ::GetLastError();
            if (file_.valid() || (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS))
                break;
        }
    }
    ~TempFile() { discard(); }
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;

    bool made() const { return file_.valid(); }
    HANDLE get() const { return file_.get(); }
    void discard() {
        if (file_.valid()) {
            file_.close();
            ::DeleteFileW(path_.c_str());
        }
    }
    void write(std::string_view bytes) {
        if (!write_from_start(file_.get(), bytes) || !::FlushFileBuffers(file_.get())) {
            discard();
            cannot_write();
        }
        if (!file_.close()) {
            ::DeleteFileW(path_.c_str());
            cannot_write();
        }
    }
    bool rename_to(const fs::path& target) {
        if (!::MoveFileExW(path_.c_str(), target.c_str(),
                           MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
            ::DeleteFileW(path_.c_str());
            return false;
        }
        return true;
    }

  private:
    fs::path path_;
    File file_;
};

bool flush_to_disk(const File& file) {
    return ::FlushFileBuffers(file.get()) != 0;
}

bool process_gone(std::uint64_t process) {
    if (process == 0 || process > MAXDWORD)
        return false;
    HANDLE handle =
        ::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, static_cast<DWORD>(process));
    if (!handle)
        return ::GetLastError() == ERROR_INVALID_PARAMETER;
    DWORD code = 0;
    const bool gone = ::GetExitCodeProcess(handle, &code) && code != STILL_ACTIVE;
    ::CloseHandle(handle);
    return gone;
}

// Whether the user owns the file: its owner is the user or the owner the user's new files get.
bool owned_by_me(const fs::path& file) {
    PSID owner = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (::GetNamedSecurityInfoW(file.c_str(), SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION, &owner,
                                nullptr, nullptr, nullptr, &descriptor) != ERROR_SUCCESS)
        return false;
    bool mine = false;
    HANDLE token = nullptr;
    if (::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, &token)) {
        for (TOKEN_INFORMATION_CLASS kind : {TokenUser, TokenOwner}) {
            DWORD size = 0;
            ::GetTokenInformation(token, kind, nullptr, 0, &size);
            std::string buffer(size, '\0');
            if (size && ::GetTokenInformation(token, kind, buffer.data(), size, &size)) {
                PSID sid = kind == TokenUser
                               ? reinterpret_cast<TOKEN_USER*>(buffer.data())->User.Sid
                               : reinterpret_cast<TOKEN_OWNER*>(buffer.data())->Owner;
                mine = mine || ::EqualSid(sid, owner);
            }
        }
        ::CloseHandle(token);
    }
    ::LocalFree(descriptor);
    return mine;
}

// Earlier versions named their temporary files "<name>.tmp<n>".
bool earlier_temp_name(NativeView entry, NativeView name) {
    constexpr std::wstring_view tmp = L".tmp";
    if (entry.size() <= name.size() + tmp.size() || entry.substr(0, name.size()) != name ||
        entry.substr(name.size(), tmp.size()) != tmp)
        return false;
    entry.remove_prefix(name.size() + tmp.size());
    return take_number(entry) && entry.empty();
}

void remove_leftovers(const fs::path& folder, const fs::path& name) {
    std::error_code ec;
    const auto now = fs::file_time_type::clock::now();
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path path = it->path();
        const fs::path entry = path.filename();
        const auto process = temp_file_process(entry.native(), name.native());
        if (!process && !earlier_temp_name(entry.native(), name.native()))
            continue;
        const DWORD attributes = ::GetFileAttributesW(path.c_str());
        if (attributes == INVALID_FILE_ATTRIBUTES ||
            (attributes &
             (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DEVICE)) ||
            !owned_by_me(path))
            continue;
        std::error_code time_ec;
        const auto written = fs::last_write_time(path, time_ec);
        const bool stale = !time_ec && now - written >= leftover_age;
        if (stale || (process && process_gone(*process)))
            ::DeleteFileW(path.c_str());
    }
}

#endif

// Writes the open file in place; when that fails, its old bytes are put back where they could
// be read. Throws the write error.
void write_in_place(File file, const Facts& facts, std::string_view bytes) {
    const auto before = read_back(file.get(), facts);
    // The new bytes go over the old ones before the end is cut: a save stopped in between
    // leaves the five new lines, followed by the old end that no reader takes.
    if (!write_from_start(file.get(), bytes)) {
        if (before)
            write_from_start(file.get(), *before, false);
        flush_to_disk(file);
        cannot_write();
    }
    if (!flush_to_disk(file) || !file.close())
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
        if (temp.made() && same_to_everyone(temp.get(), existing.get(), facts)) {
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

#ifndef _WIN32

std::string read_regular_file(const std::filesystem::path& file, std::string_view shown_name,
                              std::size_t limit, NulRule nul_rule) {
    // Opening without waiting: a pipe with no writer would otherwise block here for ever.
    Descriptor fd(::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    struct stat info {};
    if (fd.get() < 0 || ::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode))
        cannot_open(shown_name);
    Gatherer text(limit, nul_rule);
    char chunk[65536];
    for (;;) {
        const ssize_t n = ::read(fd.get(), chunk, sizeof chunk);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            throw Error(std::string(msg::read_failed));
        if (n == 0 || !text.add({chunk, static_cast<std::size_t>(n)}))
            break;
    }
    return text.finish();
}

#else

std::string read_regular_file(const std::filesystem::path& file, std::string_view shown_name,
                              std::size_t limit, NulRule nul_rule) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(std::filesystem::status(file, ec)))
        cannot_open(shown_name);
    std::ifstream in(file, std::ios::binary);
    if (!in)
        cannot_open(shown_name);
    Gatherer text(limit, nul_rule);
    char chunk[65536];
    while (in) {
        in.read(chunk, sizeof chunk);
        const auto n = static_cast<std::size_t>(in.gcount());
        if (n == 0 || !text.add({chunk, n}))
            break;
    }
    if (in.bad())
        throw Error(std::string(msg::read_failed));
    return text.finish();
}

#endif

} // namespace game
