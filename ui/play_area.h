// SPDX-FileCopyrightText: 2026 The Brivane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The yellow play area. Its word labels are records of a game::WordPile, painted into one
// image: showing a word paints its box, hiding one repaints its box from the words that still
// show there, so the cost of a word does not grow with the words piled up before it. Each
// distinct word is laid out once and its laid-out text shared by all the labels that show it,
// so painting a word again does not lay it out again. The image has the screen's device
// pixels, so the words are as sharp as the rest of the window.
//
// A finger or a pen answers too: a tap on a word as the left button, a finger held on it as the
// right button when the hold time is reached, a ring around the finger filling meanwhile; the
// pen's tip as the left button, the tip with a side button held as the right one.
#include "game/touch_answer.h"
#include "game/word_pile.h"
#include "ui/timers.h"

#include <QFont>
#include <QFrame>
#include <QImage>
#include <QStaticText>
#include <QTimer>

#include <memory>
#include <vector>

class QPainter;
class QTabletEvent;
class QTouchEvent;

namespace ui {

class PlayArea : public QFrame {
    Q_OBJECT
  public:
    PlayArea(const game::WordPile& pile, QWidget* parent = nullptr);

    // The font of the word labels.
    void setWordFont(const QFont& font) {
        word_font_ = font;
        text_.clear();
    }
    const QFont& wordFont() const { return word_font_; }

    // Label `i` was put on top, or hidden: its place is painted again.
    void wordChanged(game::WordPile::Index i);
    // Labels were destroyed: everything is painted again.
    void wordsRemoved();

    // Replaces the clock of held fingers (real time by default).
    void setTouchClock(std::unique_ptr<Clock> clock);

  signals:
    // A mouse button was pressed on the top shown word label under the pointer, or a finger or
    // the pen answered on it as that button.
    void wordPressed(game::WordPile::Index label, game::MouseButton button);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    bool event(QEvent* event) override;
#if QT_CONFIG(tabletevent)
    void tabletEvent(QTabletEvent* event) override;
#endif

  private:
    void paintWords(const game::Rect& area);
    // Paints `labels`, bottom to top, within `area` only.
    void paintWords(const std::vector<game::Rect>& area,
                    const std::vector<game::WordPile::Index>& labels);
    void remakeImage();
    const QStaticText& laidOut(game::WordPile::Index i);
    void press(QMouseEvent* event);

    // Touch and pen (play_area_touch.cpp).
    void setUpTouch();
    void touch(QTouchEvent* event);
    void holdReached();
    // A finger's or the pen's answer, as a press of that button.
    void answerWord(game::WordPile::Index word, game::MouseButton button);
    void dropTouch();
    void ringChanged(const QRect& before);
    QRect ringBox() const;
    void paintRing(QPainter& painter);
    // A mouse press the system made of a touch that comes here as a touch too.
    static bool madeOfATouch(const QMouseEvent* event);

    const game::WordPile& pile_;
    QFont word_font_;
    QImage words_; // the shown words; transparent elsewhere
    // The laid-out text of each of the pile's words(), in the word font, made when first
    // painted.
    std::vector<QStaticText> text_;

    game::TouchAnswer touch_;
    std::unique_ptr<Clock> touch_clock_;
    QTimer ring_timer_; // repaints the ring while it fills
};

} // namespace ui
