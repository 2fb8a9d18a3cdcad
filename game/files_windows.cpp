// SPDX-FileCopyrightText: 2026 The Brivane developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The system calls of reading and saving files on Windows.
#include "game/files_system.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <utility>
#include <vector>

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
// After windows.h.
#include <aclapi.h>
#include <winioctl.h>

namespace game::files {

namespace {

// Wraps the Win32 calls that open, read, write, compare, rename and sweep files behind File and a
// set of free functions. handle() and own() convert between a HANDLE and the integer that File
// holds. The Facts that open_existing fills in are what may_replace and same_to_everyone later
// judge before a new file is renamed over the old one. The reads and writes of one File share its
// file pointer, so write_at_start, cut and read_at_start each set it first. Failures come back as
// an invalid File, false, -1 or nullopt, while open_existing reports them through cannot_create,
// except for a file that is not there.
HANDLE handle(const File& file) {
    return reinterpret_cast<HANDLE>(file.native());
}
File own(HANDLE h) {
    return File(reinterpret_cast<std::intptr_t>(h));
}

// A file read or written here is a file on a disk: not a pipe, a console or a device.
constexpr DWORD refused_attributes =
    FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE | FILE_ATTRIBUTE_READONLY;

Facts facts_of(const BY_HANDLE_FILE_INFORMATION& info) {
    Facts facts;
    // Widened before the shift, since shifting a 32-bit value by 32 is undefined. A high part of 1
    // and a low part of 5 give 4294967301.
    facts.size = (std::uint64_t(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
    facts.links = info.nNumberOfLinks;
    facts.attributes = info.dwFileAttributes;
    return facts;
}

// The owner and the access list of an open file.
class Security {
  public:
    explicit Security(HANDLE file) {
        // owner_ and access_ point into the block that descriptor_ holds, so they live only as
        // long as it does.
        ok_ = ::GetSecurityInfo(file, SE_FILE_OBJECT,
                                OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION, &owner_,
                                nullptr, &access_, nullptr, &descriptor_) == ERROR_SUCCESS;
    }
    ~Security() {
        if (descriptor_)
            ::LocalFree(descriptor_);
    }
    // A copy would free the same descriptor twice.
    Security(const Security&) = delete;
    Security& operator=(const Security&) = delete;

    bool operator==(const Security& other) const {
        // Security that could not be read equals nothing, not even itself, so a failed query
        // counts as a difference.
        if (!ok_ || !other.ok_ || !owner_ || !other.owner_ || !::EqualSid(owner_, other.owner_))
            return false;
        // A file without an access list is open to everyone, while an empty list lets nobody in,
        // so a missing list matches only another missing one.
        if (protection() != other.protection() || !access_ != !other.access_)
            return false;
        if (!access_)
            return true;
        if (access_->AceCount != other.access_->AceCount)
            return false;
        // Entries are compared in order, because Windows evaluates them in order: the same entries
        // arranged differently can grant different access.
        for (DWORD i = 0; i < access_->AceCount; ++i) {
            void* mine = nullptr;
            void* theirs = nullptr;
            if (!::GetAce(access_, i, &mine) || !::GetAce(other.access_, i, &theirs))
                return false;
            const auto size = static_cast<ACE_HEADER*>(mine)->AceSize;
            // The sizes must match first, or memcmp could read past the end of the shorter entry.
            if (size != static_cast<ACE_HEADER*>(theirs)->AceSize ||
                std::memcmp(mine, theirs, size) != 0)
                return false;
        }
        return true;
    }

  private:
    // A protected list takes no entries from the parent folder. Two lists with equal entries but
    // different protection would drift apart once the folder's list changes.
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

// Whether the user owns the file: its owner is the user or the owner the user's new files get.
bool owned_by_me(const fs::path& file) {
    // owner points into descriptor, which therefore is freed only after the comparisons.
    PSID owner = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (::GetNamedSecurityInfoW(file.c_str(), SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION, &owner,
                                nullptr, nullptr, nullptr, &descriptor) != ERROR_SUCCESS)
        return false;
    bool mine = false;
    HANDLE token = nullptr;
    if (::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, &token)) {
        // The two can differ: for an elevated administrator, new files may belong to the
        // Administrators group rather than to the user.
        for (TOKEN_INFORMATION_CLASS kind : {TokenUser, TokenOwner}) {
            // The first call passes no buffer and is expected to fail; it only yields the size
            // needed. A size of 0 skips this kind.
            DWORD size = 0;
            ::GetTokenInformation(token, kind, nullptr, 0, &size);
            std::string buffer(size, '\0');
            if (size && ::GetTokenInformation(token, kind, buffer.data(), size, &size)) {
                // The SID lies inside buffer, so it must be compared before the buffer goes out of
                // scope.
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

// The start of what FSCTL_GET_REPARSE_POINT gives for a symbolic link; the names follow in
// the path buffer.
struct SymbolicLinkData {
    ULONG tag;
    USHORT data_length;
    USHORT reserved;
    USHORT substitute_offset;
    USHORT substitute_length;
    USHORT print_offset;
    USHORT print_length;
    ULONG flags; // relative or not: a relative name is read from the link's folder all the same
};

} // namespace

bool File::valid() const {
    // CreateFileW reports failure with INVALID_HANDLE_VALUE, other Win32 calls with null; both
    // count as no file.
    return handle(*this) != INVALID_HANDLE_VALUE && handle(*this) != nullptr;
}

bool File::close() {
    // The member becomes -1, the value of INVALID_HANDLE_VALUE, before the handle is closed, so
    // valid() is false afterwards even when CloseHandle fails.
    return ::CloseHandle(reinterpret_cast<HANDLE>(std::exchange(native_, -1))) != 0;
}

File open_to_read(const fs::path& file) {
    // Others may read and write the file meanwhile, but not delete or rename it, as
    // FILE_SHARE_DELETE is left out.
    File in = own(::CreateFileW(file.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    BY_HANDLE_FILE_INFORMATION info{};
    if (in.valid() && (::GetFileType(handle(in)) != FILE_TYPE_DISK ||
                       !::GetFileInformationByHandle(handle(in), &info) ||
                       (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)))
        return File();
    return in;
}

std::ptrdiff_t read_chunk(const File& file, char* buffer, std::size_t size) {
    DWORD n = 0;
    // At most 1 MiB per call, which also keeps the size within a DWORD. The result may be less
    // than asked for, and 0 means the end of the file.
    if (!::ReadFile(handle(file), buffer, static_cast<DWORD>(std::min<std::size_t>(size, 1 << 20)),
                    &n, nullptr))
        return -1;
    return n;
}

std::optional<fs::path> link_target(const fs::path& file) {
    const DWORD attributes = ::GetFileAttributesW(file.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_REPARSE_POINT))
        return std::nullopt;
    // FILE_FLAG_OPEN_REPARSE_POINT opens the link itself instead of what it points to;
    // FILE_FLAG_BACKUP_SEMANTICS is needed for a link to a folder.
    const File link = own(::CreateFileW(
        file.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
        nullptr, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS,
        nullptr));
    std::vector<char> data(MAXIMUM_REPARSE_DATA_BUFFER_SIZE);
    DWORD got = 0;
    if (!link.valid() ||
        !::DeviceIoControl(handle(link), FSCTL_GET_REPARSE_POINT, nullptr, 0, data.data(),
                           static_cast<DWORD>(data.size()), &got, nullptr))
        return std::nullopt;
    SymbolicLinkData head{};
    // Fewer bytes than the 20 of the fixed head would leave its fields partly unset.
    if (got < sizeof head)
        return std::nullopt;
    std::memcpy(&head, data.data(), sizeof head);
    if (head.tag != IO_REPARSE_TAG_SYMLINK)
        return std::nullopt; // a junction, a file held in the cloud: the name is the file
    // The name as shown to the user ("C:\dir\file"), else the system's ("\??\C:\dir\file").
    const bool printed = head.print_length != 0;
    const std::size_t offset = printed ? head.print_offset : head.substitute_offset;
    const std::size_t length = printed ? head.print_length : head.substitute_length;
    // Offset and length are in bytes, counted from the end of the head. A name of 8 bytes at
    // offset 0 needs 20 + 0 + 8 = 28 bytes in the buffer and makes 4 characters.
    if (sizeof head + offset + length > got)
        return std::nullopt;
    std::wstring to(length / sizeof(wchar_t), L'\0');
    std::memcpy(to.data(), data.data() + sizeof head + offset, to.size() * sizeof(wchar_t));
    if (!printed && to.rfind(L"\\??\\", 0) == 0)
        to.erase(0, 4);
    return fs::path(to);
}

File open_existing(const fs::path& target, std::string_view shown_name, Facts& facts) {
    const DWORD attributes = ::GetFileAttributesW(target.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        // Only a missing file gives an invalid File without an error; a missing folder or a
        // refused query goes to cannot_create.
        if (::GetLastError() == ERROR_FILE_NOT_FOUND)
            return File();
        cannot_create(shown_name);
    }
    // A read-only file stays so, even for the administrator.
    if (attributes & refused_attributes)
        cannot_create(shown_name);
    File file;
    // The widest access comes first, since read_at_start needs the right to read. A file that the
    // user may write but not read still opens on a later try. Errors other than a denied access
    // end the loop, as asking for less would not help.
    for (DWORD access : std::initializer_list<DWORD>{GENERIC_READ | GENERIC_WRITE | READ_CONTROL,
                                                     GENERIC_WRITE | READ_CONTROL, GENERIC_WRITE}) {
        file = own(::CreateFileW(target.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                 nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
        if (file.valid() || ::GetLastError() != ERROR_ACCESS_DENIED)
            break;
    }
    BY_HANDLE_FILE_INFORMATION info{};
    // Checked again on the open handle, because the name may have come to mean another file since
    // its attributes were read.
    if (!file.valid() || ::GetFileType(handle(file)) != FILE_TYPE_DISK ||
        !::GetFileInformationByHandle(handle(file), &info) ||
        (info.dwFileAttributes & refused_attributes))
        cannot_create(shown_name);
    facts = facts_of(info);
    return file;
}

File create_new(const fs::path& path, bool& taken) {
    // CREATE_NEW makes the check and the creation one step, so an existing file is never opened.
    // Sharing mode 0 keeps others out until the handle is closed, which must also happen before
    // rename_over can move the file.
    File file = own(::CreateFileW(path.c_str(), GENERIC_WRITE | READ_CONTROL, 0, nullptr,
                                  CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
    // Read at once, before another system call can overwrite it.
    const DWORD error = ::GetLastError();
    // Tells a name in use, where another name may work, from failures such as a missing folder.
    taken = !file.valid() && (error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS);
    return file;
}

std::uint64_t own_process() {
    return ::GetCurrentProcessId();
}

// Overwrites from the first byte but does not shorten the file: 5 bytes written over 8 leave the
// last 3 in place until cut(file, 5).
bool write_at_start(const File& file, std::string_view bytes) {
    LARGE_INTEGER start{};
    if (!::SetFilePointerEx(handle(file), start, nullptr, FILE_BEGIN))
        return false;
    std::size_t written = 0;
    while (written < bytes.size()) {
        DWORD n = 0;
        const auto piece =
            static_cast<DWORD>(std::min<std::size_t>(bytes.size() - written, 1 << 20));
        // A write that succeeds with no bytes counts as a failure, or the loop would never end.
        if (!::WriteFile(handle(file), bytes.data() + written, piece, &n, nullptr) || n == 0)
            return false;
        written += n;
    }
    return true;
}

bool cut(const File& file, std::uint64_t size) {
    LARGE_INTEGER end{};
    end.QuadPart = static_cast<LONGLONG>(size);
    // SetEndOfFile cuts at the file pointer, so the pointer has to be moved first; it stays at the
    // new end.
    return ::SetFilePointerEx(handle(file), end, nullptr, FILE_BEGIN) &&
           ::SetEndOfFile(handle(file));
}

std::optional<std::string> read_at_start(const File& file, std::uint64_t size) {
    std::string bytes(static_cast<std::size_t>(size), '\0');
    LARGE_INTEGER start{};
    if (!::SetFilePointerEx(handle(file), start, nullptr, FILE_BEGIN))
        return std::nullopt;
    std::size_t got = 0;
    while (got < bytes.size()) {
        DWORD n = 0;
        // Reads can come up short, hence the loop. Reaching the end before `size` bytes gives
        // nullopt rather than a shorter text.
        if (!::ReadFile(handle(file), bytes.data() + got, static_cast<DWORD>(bytes.size() - got),
                        &n, nullptr) ||
            n == 0)
            return std::nullopt;
        got += n;
    }
    return bytes;
}

bool flush(const File& file) {
    // Needs write access, which handles from open_existing and create_new have and those from
    // open_to_read lack.
    return ::FlushFileBuffers(handle(file)) != 0;
}

// The owner and access list are compared on the new file (same_to_everyone).
bool may_replace(const Facts& facts) {
    // With a second hard link, a rename over this name would leave the other name with the old
    // content.
    return facts.links == 1;
}

// The same owner, access list and attributes.
bool same_to_everyone(const File& temp, const File& old, const Facts& old_facts) {
    BY_HANDLE_FILE_INFORMATION info{};
    if (!::GetFileInformationByHandle(handle(temp), &info))
        return false;
    // Other attributes may differ. An old file with hidden and archive (0x22) against a new one
    // with archive (0x20) compares 0x2 with 0 and fails on hidden alone.
    constexpr DWORD kept = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                           FILE_ATTRIBUTE_COMPRESSED | FILE_ATTRIBUTE_ENCRYPTED;
    if ((info.dwFileAttributes & kept) != (old_facts.attributes & kept))
        return false;
    return Security(handle(temp)) == Security(handle(old));
}

bool rename_over(const fs::path& from, const fs::path& to) {
    // Without MOVEFILE_COPY_ALLOWED a move to another volume fails instead of turning into a copy.
    // Write-through returns only once the move is on the disk.
    return ::MoveFileExW(from.c_str(), to.c_str(),
                         MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

void remove_file(const fs::path& file) {
    ::DeleteFileW(file.c_str());
}

const bool older_temp_names = true;

void sweep_own_files(
    const fs::path& folder, const std::function<bool(NativeView name)>& candidate,
    const std::function<bool(NativeView name, std::optional<std::chrono::seconds> age)>& remove) {
    std::error_code ec;
    const auto now = fs::file_time_type::clock::now();
    // The error_code forms do not throw: a folder that cannot be read, or an error midway, ends
    // the sweep.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path path = it->path();
        const fs::path name = path.filename();
        // The name test comes first, as it spares the system calls for files that are no
        // candidates.
        if (!candidate(name.native()))
            continue;
        // The attributes are those of the name itself, not of a link's target, so links are left
        // alone.
        const DWORD attributes = ::GetFileAttributesW(path.c_str());
        if (attributes == INVALID_FILE_ATTRIBUTES ||
            (attributes &
             (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DEVICE)) ||
            !owned_by_me(path))
            continue;
        std::error_code time_ec;
        const auto written = fs::last_write_time(path, time_ec);
        // Stays empty when the time cannot be read, leaving the decision to `remove`. It can be
        // negative for a file written after `now` was taken.
        std::optional<std::chrono::seconds> age;
        if (!time_ec)
            age = std::chrono::duration_cast<std::chrono::seconds>(now - written);
        if (remove(name.native(), age))
            ::DeleteFileW(path.c_str());
    }
}

bool process_gone(std::uint64_t process) {
    // A larger number would be cut to 32 bits and name another process: 4294967300 would become 4.
    if (process == 0 || process > MAXDWORD)
        return false;
    HANDLE h = ::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, static_cast<DWORD>(process));
    // This error means that no process has the id. Others, such as a denied access, leave the
    // process counted as running.
    if (!h)
        return ::GetLastError() == ERROR_INVALID_PARAMETER;
    DWORD code = 0;
    // An ended process can still be opened while someone holds a handle to it, so its exit code
    // decides. One that ended with the code 259, STILL_ACTIVE, counts as running.
    const bool gone = ::GetExitCodeProcess(h, &code) && code != STILL_ACTIVE;
    ::CloseHandle(h);
    return gone;
}

} // namespace game::files
