// SPDX-FileCopyrightText: 2026 The Brivane developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A file system without extended attributes (Emscripten's, in a web browser): every file has
// none, so two files never differ by them.
#include "game/files_xattr.h"

namespace game::files {

std::optional<Attributes> extended_attributes(int) {
    return Attributes();
}

} // namespace game::files
