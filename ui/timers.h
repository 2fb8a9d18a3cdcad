// SPDX-FileCopyrightText: 2026 The Brivane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The clock of held arrows and held fingers, behind a small interface that a test replaces with
// a clock it moves by hand.
#include <cstdint>
#include <functional>
#include <memory>

namespace ui {

class Clock {
  public:
    virtual ~Clock() = default;
    // Milliseconds from an arbitrary start.
    virtual std::int64_t now() const = 0;
    // Calls `fire` once `ms` milliseconds have passed, unless stopped or started again before.
    virtual void start(int ms, std::function<void()> fire) = 0;
    virtual void stop() = 0;
};

// The real one: a monotonic clock and a precise single-shot QTimer.
std::unique_ptr<Clock> make_clock();

} // namespace ui
