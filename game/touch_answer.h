// SPDX-FileCopyrightText: 2026 The Brivane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Answers given with a finger or a pen instead of the mouse buttons. A finger lifted from a word
// before the hold time answers as the left button; a finger held on it answers as the right
// button at the moment the hold time is reached. A finger that slides before its answer gives
// none, a finger that lands on no word gives none, and fingers that land while another one is
// down are left alone: one answer at a time. Fed with times in milliseconds and places in
// pixels; it keeps no clock of its own.
#include "game/answer.h"
#include "game/word_pile.h"

#include <cstdint>
#include <optional>

namespace game {

struct Point {
    std::int32_t x = 0;
    std::int32_t y = 0;
    bool operator==(const Point&) const = default;
};

class TouchAnswer {
  public:
    struct Timing {
        std::int32_t hold_ms;       // the platform's press-and-hold time
        std::int32_t drag_distance; // a move this long (along x plus along y) is a slide
    };

    // Finger `finger` lands on `at` at `now`, over `word` (WordPile::none: over no word).
    void press(int finger, Point at, std::int64_t now, WordPile::Index word, Timing timing);
    // Finger `finger` is now at `at`.
    void move(int finger, Point at);
    // Finger `finger` is lifted at `at`, at `now`: the answer it gives, if any.
    std::optional<MouseButton> release(int finger, Point at, std::int64_t now);
    // At `now`, the answer of a finger held on its word for the hold time, if any.
    std::optional<MouseButton> hold(std::int64_t now);
    // The held finger's answer is called off (its word went away); the finger stays down.
    void drop() { holding_ = false; }
    // Every finger is up: a new touch begins, or the system took the touch away.
    void reset();

    // A finger is held on a word and its answer has not come yet.
    bool holding() const { return holding_; }
    WordPile::Index word() const { return word_; }
    Point at() const { return at_; }          // where the held finger is
    std::int64_t due() const { return due_; } // when the hold answers
    // How much of the hold time has passed at `now`, from 0 to 1.
    double fill(std::int64_t now) const;

  private:
    bool slid(Point to) const;

    int fingers_down_ = 0;
    bool holding_ = false;
    int finger_ = 0;
    WordPile::Index word_ = WordPile::none;
    Point start_, at_;
    std::int64_t since_ = 0, due_ = 0;
    Timing timing_{};
};

// A press of the pen on a word, as the platform tells it: the button that went down, whether
// the tip or a side button was down already, and whether the pen touches the board. The tip's
// touch answers, as the right button while a side button is held and as the left one otherwise.
// A side button pressed while the pen touches, the tip not down (some platforms tell the tip's
// touch with a side button held that way), answers as the right button. A side button pressed
// above the board, or once the tip has answered, answers nothing.
enum class PenButton { Tip, Side };
std::optional<MouseButton> pen_answer(PenButton pressed, bool tip_was_down, bool side_was_down,
                                      bool touching);

} // namespace game
