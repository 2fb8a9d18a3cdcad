// SPDX-FileCopyrightText: 2026 The Brivane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Small helpers the three windows share.
#include <QColor>
#include <QFont>
#include <QIcon>
#include <QStyle>

class QApplication;
class QWidget;

namespace ui {

// Fonts, translations and the program icon; call once, before the windows are made.
void setup_application(QApplication& app);

// The windows' own font: "MS Sans Serif", 8 points.
QFont window_font();
// "MS Sans Serif" in another size.
QFont sans_serif(int points);

QIcon program_icon();
QIcon check_mark_glyph();
// The style's standard icon, looked up and decoded only when it is first drawn.
QIcon standard_icon_when_shown(QStyle::StandardPixmap which);

void fill_background(QWidget* widget, const QColor& colour);
// A main window's fixed single border: the user cannot resize it by dragging its edges, and it
// keeps its minimize and maximize buttons. Done where the window system can give exactly that
// (Windows); elsewhere the window keeps a resizable border.
void fixed_border_keeping_maximize(QWidget* window);
void centre_on_screen(QWidget* window);

} // namespace ui
