// SPDX-FileCopyrightText: 2026 The Brivane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "game/touch_answer.h"

#include <algorithm>
#include <cstdlib>

namespace game {

// Turns a finger's press, moves and lift, or a pen press, into at most one mouse button. press
// starts a hold only for the first finger down, and only on a word; a slide, release, hold, drop
// or reset ends it by clearing holding_, so the first of them settles the touch. fingers_down_
// counts landings that start no hold too, so each press needs a release or a reset before a new
// touch can count as the first.
void TouchAnswer::press(int finger, Point at, std::int64_t now, WordPile::Index word,
                        Timing timing) {
    if (fingers_down_++ > 0 || word == WordPile::none)
        return;
    holding_ = true;
    finger_ = finger;
    word_ = word;
    start_ = at_ = at;
    since_ = now;
    due_ = now + std::max(timing.hold_ms, 0);
    timing_ = timing;
}

bool TouchAnswer::slid(Point to) const {
    // Widened so that far-apart coordinates cannot overflow. With drag_distance 10, 6 across and 4
    // down is already a slide.
    const std::int64_t distance =
        std::abs(std::int64_t{to.x} - start_.x) + std::abs(std::int64_t{to.y} - start_.y);
    return distance >= timing_.drag_distance;
}

void TouchAnswer::move(int finger, Point at) {
    if (!holding_ || finger != finger_)
        return;
    at_ = at;
    if (slid(at))
        holding_ = false;
}

std::optional<MouseButton> TouchAnswer::release(int finger, Point at, std::int64_t now) {
    // A lift that arrives after reset must not take the count below zero.
    if (fingers_down_ > 0)
        --fingers_down_;
    if (!holding_ || finger != finger_)
        return std::nullopt;
    holding_ = false;
    // The lifting point is tested too, as no move may have reported it.
    if (slid(at))
        return std::nullopt;
    // Lifted after the hold time, before its moment was handled: still a hold.
    return now >= due_ ? MouseButton::Right : MouseButton::Left;
}

std::optional<MouseButton> TouchAnswer::hold(std::int64_t now) {
    if (!holding_ || now < due_)
        return std::nullopt;
    holding_ = false;
    return MouseButton::Right;
}

void TouchAnswer::reset() {
    fingers_down_ = 0;
    holding_ = false;
}

double TouchAnswer::fill(std::int64_t now) const {
    // With a hold time of 0, due_ equals since_; returning here from the press on avoids dividing
    // by zero.
    if (!holding_ || now >= due_)
        return holding_ ? 1.0 : 0.0;
    return std::clamp(double(now - since_) / double(due_ - since_), 0.0, 1.0);
}

std::optional<MouseButton> pen_answer(PenButton pressed, bool tip_was_down, bool side_was_down,
                                      bool touching) {
    if (pressed == PenButton::Tip)
        return side_was_down ? MouseButton::Right : MouseButton::Left;
    if (touching && !tip_was_down)
        return MouseButton::Right;
    return std::nullopt;
}

} // namespace game
