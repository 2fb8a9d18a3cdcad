// SPDX-FileCopyrightText: 2026 The Brivane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The system's alert sounds, played without waiting.
#include <functional>

namespace ui {

// The sound of a message-box type.
enum class Beep {
    Default = 0,      // a refused key
    Error = 16,       // a wrong answer, every error box
    Information = 64, // a right answer, the end of a game
};

void message_beep(Beep type);

// Sends every sound to `recorder` instead of the speakers (tests); an empty one restores them.
void set_beep_recorder(std::function<void(Beep)> recorder);

} // namespace ui
