// SPDX-FileCopyrightText: 2026 The Brivane developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Extended attributes on Linux and other systems that keep them.
#include "game/files_xattr.h"

#include <cerrno>

#include <sys/xattr.h>

namespace game::files {

// Reads the names of a file's extended attributes, then each value, into a map. Names and values
// are both fetched in two calls, one for the size and one for the data, repeated when the data
// outgrew the buffer in between.
std::optional<Attributes> extended_attributes(int fd) {
    std::string names;
    for (;;) {
        const ssize_t size = ::flistxattr(fd, nullptr, 0);
        // A file system without attributes gives an empty map, not a failure.
        if (size < 0)
            return errno == ENOTSUP ? std::optional(Attributes()) : std::nullopt;
        names.resize(static_cast<std::size_t>(size));
        const ssize_t got = ::flistxattr(fd, names.data(), names.size());
        if (got >= 0) {
            names.resize(static_cast<std::size_t>(got));
            break;
        }
        if (errno != ERANGE)
            return std::nullopt;
    }
    Attributes out;
    // Each name ends with a NUL: in "user.a\0user.b\0" the names start at 0 and 7, and 14, the
    // size, ends the loop.
    for (std::size_t at = 0; at < names.size(); at = names.find('\0', at) + 1) {
        const std::string name = names.c_str() + at;
        std::string value;
        for (;;) {
            const ssize_t size = ::fgetxattr(fd, name.c_str(), nullptr, 0);
            // An attribute removed since the listing also fails the whole read.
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

} // namespace game::files
