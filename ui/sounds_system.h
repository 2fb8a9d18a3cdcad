// SPDX-FileCopyrightText: 2026 The Brivane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// What each system does to make a sound heard: sounds_desktop.cpp (Linux, Windows) or
// sounds_web.cpp (a web browser), chosen by the build.
#include "ui/sounds.h"

namespace ui {

// Plays the sound of `type` on this system, without waiting.
void play_beep(Beep type);

} // namespace ui
