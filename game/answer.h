// SPDX-FileCopyrightText: 2026 The Brivane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// An answer on a word: the button it is given with, and how it is judged.

namespace game {

// The buttons a word answers to; a finger or the pen answers as one of the first two.
enum class MouseButton { Left, Right, Middle };
enum class Outcome { Right, Wrong };

} // namespace game
