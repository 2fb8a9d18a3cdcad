// SPDX-FileCopyrightText: 2026 The Brivane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// A clock for the held arrows and held fingers, moved by the test by hand.
#include "ui/timers.h"

#include <cstdint>
#include <functional>
#include <utility>

class SteppedClock : public ui::Clock {
  public:
    void start(int ms, std::function<void()> fire) override {
        due_ = now_ + ms;
        fire_ = std::move(fire);
    }
    void stop() override { fire_ = {}; }
    std::int64_t now() const override { return now_; }
    // Lets `ms` milliseconds pass, firing each wait that ends meanwhile.
    void advance(std::int64_t ms) {
        const std::int64_t end = now_ + ms;
        while (fire_ && due_ <= end) {
            now_ = due_;
            const auto fire = std::exchange(fire_, {});
            fire();
        }
        now_ = end;
    }

  private:
    std::int64_t now_ = 0;
    std::int64_t due_ = 0;
    std::function<void()> fire_;
};
