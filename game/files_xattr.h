// SPDX-FileCopyrightText: 2026 The Brivane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The extended attributes of an open file (access lists, security labels), for the POSIX
// system calls of files_posix.cpp. The build picks files_xattr.cpp where the system keeps
// them, files_no_xattr.cpp where it has none (a web browser's file system).
#include <map>
#include <optional>
#include <string>

namespace game::files {

using Attributes = std::map<std::string, std::string>;

// By name; nullopt when they cannot be read.
std::optional<Attributes> extended_attributes(int fd);

} // namespace game::files
