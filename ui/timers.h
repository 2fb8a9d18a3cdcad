// SPDX-FileCopyrightText: 2026 The Brivane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The timers of held arrows and held fingers, behind small interfaces that a test can replace
// with a clock it moves by hand.
#include <cstdint>
#include <functional>
#include <memory>

namespace ui {

// Calls `fire` once the wait given to start() in milliseconds is over, unless it is stopped
// or started again before.
class RepeatTimer {
  public:
    virtual ~RepeatTimer() = default;
    virtual void start(int ms, std::function<void()> fire) = 0;
    virtual void stop() = 0;
};

// A RepeatTimer that also tells the time, in milliseconds from an arbitrary start.
class TouchClock : public RepeatTimer {
  public:
    virtual std::int64_t now() const = 0;
};

// The real ones: a precise single-shot QTimer, and with it a monotonic clock.
std::unique_ptr<RepeatTimer> make_repeat_timer();
std::unique_ptr<TouchClock> make_touch_clock();

} // namespace ui
