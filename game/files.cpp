// SPDX-FileCopyrightText: 2026 The Brivane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "game/files.h"

#include "game/line_list.h"
#include "game/text.h"

#include <algorithm>
#include <cerrno>

#ifdef _WIN32
#include <fstream>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace game {

namespace {

std::optional<std::size_t> write_limit;

[[noreturn]] void cannot_open(std::string_view shown_name) {
    throw Error(format_message(msg::open_failed, shown_name));
}
[[noreturn]] void cannot_create(std::string_view shown_name) {
    throw Error(format_message(msg::create_failed, shown_name));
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

#ifndef _WIN32

class Descriptor {
  public:
    explicit Descriptor(int fd = -1) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }
    // Closes now; false when the system reports a failure (a write it could not finish).
    bool close() {
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0;
    }

  private:
    int fd_;
};

bool write_all(int fd, std::string_view bytes) {
    std::size_t written = 0;
    while (written < bytes.size()) {
        std::size_t size = std::min<std::size_t>(bytes.size() - written, 1 << 20);
        if (write_limit) {
            if (written >= *write_limit) {
                errno = ENOSPC;
                return false;
            }
            size = std::min(size, *write_limit - written);
        }
        const ssize_t n = ::write(fd, bytes.data() + written, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        written += static_cast<std::size_t>(n);
    }
    return true;
}

#endif

} // namespace

void fail_writes_after(std::optional<std::size_t> bytes) {
    write_limit = bytes;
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

void replace_file(const std::filesystem::path& file, std::string_view shown_name,
                  std::string_view bytes) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path target = file;
    if (fs::is_symlink(fs::symlink_status(file, ec))) {
        fs::path real = fs::canonical(file, ec);
        if (!ec)
            target = real;
    }

    // What stands at the place now: nothing, or a regular file that may be written.
    std::optional<mode_t> old_mode;
    {
        Descriptor probe(::open(target.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
        struct stat info {};
        if (probe.get() >= 0) {
            if (::fstat(probe.get(), &info) != 0 || !S_ISREG(info.st_mode))
                cannot_create(shown_name);
            // A read-only file stays so, even for the administrator.
            if ((info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
                cannot_create(shown_name);
            old_mode = info.st_mode & 07777;
        } else if (errno != ENOENT) {
            cannot_create(shown_name);
        }
    }

    // A new name in the same folder, so that the rename stays on the same disk.
    static unsigned made = 0;
    const fs::path folder = target.parent_path().empty() ? fs::path(".") : target.parent_path();
    std::string temp_name;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temp_name = (folder / ("." + target.filename().string() + "-" + std::to_string(::getpid()) +
                               "-" + std::to_string(++made)))
                        .string();
        fd = ::open(temp_name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    Descriptor out(fd);
    if (out.get() < 0)
        cannot_create(shown_name);
    auto discard = [&] {
        if (out.get() >= 0)
            out.close();
        ::unlink(temp_name.c_str());
    };
    if (old_mode)
        ::fchmod(out.get(), *old_mode); // the new file keeps the old one's permissions
    if (!write_all(out.get(), bytes) || ::fsync(out.get()) != 0 || !out.close()) {
        discard();
        throw Error(std::string(msg::write_failed));
    }
    if (::rename(temp_name.c_str(), target.c_str()) != 0) {
        discard();
        cannot_create(shown_name);
    }
    // Make the new name itself last through a power cut.
    Descriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() >= 0)
        ::fsync(dir.get());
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

void replace_file(const std::filesystem::path& file, std::string_view shown_name,
                  std::string_view bytes) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::file_status status = fs::status(file, ec);
    if (fs::exists(status)) {
        if (!fs::is_regular_file(status))
            cannot_create(shown_name);
        if ((status.permissions() & fs::perms::owner_write) == fs::perms::none)
            cannot_create(shown_name);
        std::ofstream probe(file, std::ios::binary | std::ios::app);
        if (!probe)
            cannot_create(shown_name);
    }
    fs::path temp;
    std::ofstream out;
    for (int attempt = 0; attempt < 100 && !out.is_open(); ++attempt) {
        temp = file;
        temp += ".tmp" + std::to_string(attempt);
        if (!fs::exists(temp, ec))
            out.open(temp, std::ios::binary | std::ios::trunc);
    }
    if (!out.is_open())
        cannot_create(shown_name);
    std::size_t size = bytes.size();
    if (write_limit)
        size = std::min(size, *write_limit);
    out.write(bytes.data(), static_cast<std::streamsize>(size));
    out.flush();
    out.close();
    if (!out || size < bytes.size()) {
        fs::remove(temp, ec);
        throw Error(std::string(msg::write_failed));
    }
    fs::rename(temp, file, ec);
    if (ec) {
        fs::remove(temp, ec);
        cannot_create(shown_name);
    }
}

#endif

} // namespace game
