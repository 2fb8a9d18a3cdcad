// SPDX-FileCopyrightText: 2026 The Brivane developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The desktop systems: the windows keep the sizes they were drawn with, at the board too (its
// pen and fingers hit them as a mouse does), and the system's own keyboards serve.
#include "ui/touch_screen.h"

namespace ui {

int finger_size() {
    return 0;
}

void setup_touch_screen() {}

void ask_for_digits(QLineEdit*) {}

void text_refused(const QLineEdit*) {}

} // namespace ui
