// SPDX-FileCopyrightText: 2026 The Brivane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The program's one pseudo-random source: a 32-bit linear congruential generator.
#include <chrono>
#include <cstdint>

namespace game {

class Random {
  public:
    explicit Random(std::uint32_t seed = 0) : state_(seed) {}
    void seed(std::uint32_t seed) { state_ = seed; }
    std::uint32_t state() const { return state_; }

    // A uniform integer from 0 to n - 1; 0 when n is 0 or below. Every draw advances the state.
    std::int32_t draw(std::int32_t n);

  private:
    std::uint32_t state_;
};

// Milliseconds since midnight, the seed of a run.
std::uint32_t time_of_day_ms(int hours, int minutes, int seconds, int milliseconds);
// The same, for a moment of the system clock, read in UTC.
std::uint32_t time_of_day_ms(std::chrono::system_clock::time_point now);

} // namespace game
