// SPDX-FileCopyrightText: 2026 The Brivane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Reading and writing whole files without ever waiting: only regular files are read or
// replaced; a pipe, a socket or a device is a file that cannot be opened or created.
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace game {

// Where reading stops.
enum class NulRule {
    stop,                 // at the first NUL byte, which is not kept
    stop_unless_utf16_bom // the same, except in a file that starts with a UTF-16 byte-order mark
};

// The bytes of a regular file. Throws Error "Impossible d'ouvrir le fichier <shown_name>" when
// it cannot be opened or is not a regular file, the stream's read error when reading fails,
// and the list's capacity error when more than `limit` bytes are kept.
std::string read_regular_file(const std::filesystem::path& file, std::string_view shown_name,
                              std::size_t limit, NulRule nul_rule);

// Makes `bytes` the whole content of the file, creating it when it is not there.
//
// A link is followed to its final file, even one that is not there yet, and stays a link.
// Where a new file would be the same file to everyone (the user's own file, with no other name,
// in a folder that takes new files, where a new file gets the same group, permissions and
// access lists), the bytes go to a temporary file of the same folder, are flushed to the disk,
// and the temporary file is renamed over the file: the file is always either the old one or
// the new one. Otherwise (a file shared with a group or owned by someone else, a locked
// folder, a file with other names) the file itself is written: the new bytes over the old ones,
// the end cut, flushed; a write that fails puts the old bytes back where they could be read (not
// those of a file the user may only write, nor of one over 1 MiB).
//
// Each save first removes the temporary files that earlier saves of the file left behind when
// they were stopped: the user's own regular files named ".<name>-<process>-<n>", and only those
// that no running game is writing (their process is gone, or they are older than a minute).
//
// Throws Error "Impossible de créer le fichier <shown_name>" when the file cannot be created
// or written (a folder, a pipe or a device in its place, a read-only file, a folder that takes
// no new file when the file is not there) and "Erreur d'écriture dans le flux" when writing
// fails (a full disk); the old file is then left as it was, and no temporary file is left
// behind.
void replace_file(const std::filesystem::path& file, std::string_view shown_name,
                  std::string_view bytes);

// For tests: makes every write of replace_file fail once this many bytes of one file have been
// written, as a full disk does; nothing makes them fail again.
void fail_writes_after(std::optional<std::size_t> bytes);

} // namespace game
