// SPDX-FileCopyrightText: 2026 The Brivane developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The game's sounds, the same on every system: the tests may take them instead of the
// speakers; the playing itself is the system's own (sounds_system.h).
#include "ui/sounds.h"

#include "ui/sounds_system.h"

#include <utility>

namespace ui {

namespace {

std::function<void(Beep)>& recorder() {
    static std::function<void(Beep)> r;
    return r;
}

} // namespace

void set_beep_recorder(std::function<void(Beep)> r) {
    recorder() = std::move(r);
}

void message_beep(Beep type) {
    if (recorder()) {
        recorder()(type);
        return;
    }
    play_beep(type);
}

} // namespace ui
