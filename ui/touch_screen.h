// SPDX-FileCopyrightText: 2026 The Brivane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// What a touch screen asks of the windows: controls a finger can hit, and the on-screen keyboard
// that suits the field being typed into. On the desktop systems the windows keep the sizes they
// were drawn with and the system's own keyboards serve (touch_screen.cpp); in a web browser on
// a tablet, see touch_screen_web.cpp.
class QLineEdit;

namespace ui {

// The smaller side of a control made for a finger, in the windows' pixels; 0 where the
// controls keep their drawn sizes.
int finger_size();

// Once the application exists, before the windows are made.
void setup_touch_screen();

// `field` takes digits only: its on-screen keyboard is the digits' one.
void ask_for_digits(QLineEdit* field);

// `field` refused what was typed into it: the on-screen keyboard's text is brought back to what
// the field shows.
void text_refused(const QLineEdit* field);

} // namespace ui
