// SPDX-FileCopyrightText: 2026 The Brivane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "game/random.h"

namespace game {

// Steps a 32-bit state modulo 2^32 and scales it to a range, and computes milliseconds within a
// day.
std::int32_t Random::draw(std::int32_t n) {
    state_ = state_ * 134775813u + 1u;
    if (n <= 0)
        return 0;
    // The high half of the product is below n: state 0x80000000 with n = 10 gives 5.
    return static_cast<std::int32_t>((std::uint64_t{state_} * static_cast<std::uint32_t>(n)) >> 32);
}

std::uint32_t time_of_day_ms(int hours, int minutes, int seconds, int milliseconds) {
    return static_cast<std::uint32_t>(((hours * 60 + minutes) * 60 + seconds) * 1000 +
                                      milliseconds);
}

std::uint32_t time_of_day_ms(std::chrono::system_clock::time_point now) {
    using namespace std::chrono;
    const auto since_epoch = duration_cast<milliseconds>(now.time_since_epoch());
    // floor, unlike a truncating cast, keeps the remainder at 0 or above for moments before 1970.
    const auto day = floor<days>(since_epoch);
    return static_cast<std::uint32_t>((since_epoch - day).count());
}

} // namespace game
