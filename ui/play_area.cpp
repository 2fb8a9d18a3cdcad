// SPDX-FileCopyrightText: 2026 The Brivane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/play_area.h"

#include "ui/text.h"

#include <QMouseEvent>
#include <QPainter>
#include <QRegion>

#include <optional>

namespace ui {

namespace {

// Draws the pile's words into an off-screen image and turns mouse presses on them into wordPressed
// signals. A change in the pile repaints only the affected part of the image and schedules an
// update; paintEvent then copies the exposed part to the screen without drawing a word again. A
// new size or screen scale rebuilds the whole image from the pile, which stays the source of what
// is shown.
QRect to_qrect(const game::Rect& r) {
    return {r.left, r.top, r.width, r.height};
}

// The game's button of a mouse button; none for the others (back, forward...).
std::optional<game::MouseButton> game_button(Qt::MouseButton button) {
    switch (button) {
    case Qt::LeftButton:
        return game::MouseButton::Left;
    case Qt::RightButton:
        return game::MouseButton::Right;
    case Qt::MiddleButton:
        return game::MouseButton::Middle;
    default:
        return std::nullopt;
    }
}

} // namespace

PlayArea::PlayArea(const game::WordPile& pile, QWidget* parent) : QFrame(parent), pile_(pile) {
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setLineWidth(1);
    setUpTouch();
}

void PlayArea::wordChanged(game::WordPile::Index i) {
    // Only what shows anew: the parts of the label that the labels above it leave uncovered.
    const game::WordPile::Change change = pile_.change_of(i);
    paintWords(change.area, change.labels);
}

void PlayArea::wordsRemoved() {
    dropTouch();
    // Layouts are stored by word number, so they must go before another list gives the same
    // numbers to other words.
    text_.clear();
    text_.shrink_to_fit();
    paintWords({0, 0, width(), height()});
}

// Labels that show the same word share one layout, made the first time it is drawn. The table
// grows to the whole list at once: with 500 words, the first request for word 42 makes 500 empty
// slots.
const QStaticText& PlayArea::laidOut(game::WordPile::Index i) {
    const std::uint32_t word = pile_[i].word;
    if (text_.size() <= word)
        text_.resize(pile_.words().size());
    QStaticText& text = text_[word];
    if (text.text().isEmpty()) {
        text.setText(ui::from_cp1252(pile_.words()[word]));
        text.setTextFormat(Qt::PlainText);
        // Prepared with the font paintWords sets on its painter; with another font Qt would lay
        // the text out again at drawing time.
        text.prepare(QTransform(), word_font_);
    }
    return text;
}

void PlayArea::paintWords(const game::Rect& area) {
    paintWords({area}, pile_.painting(area));
}

void PlayArea::paintWords(const std::vector<game::Rect>& area,
                          const std::vector<game::WordPile::Index>& labels) {
    // There is no image to draw on while the widget has no size; remakeImage paints everything
    // once it has one.
    if (words_.isNull())
        return;
    QRegion clip;
    for (const game::Rect& piece : area)
        clip += to_qrect(piece);
    clip &= rect();
    if (clip.isEmpty())
        return;
    QPainter painter(&words_);
    painter.setClipRegion(clip);
    // Source mode replaces pixels, so filling with transparent erases them. Under SourceOver it
    // would leave the old words in place.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(clip.boundingRect(), Qt::transparent);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.setFont(word_font_);
    painter.setPen(palette().color(QPalette::WindowText));
    const QColor background = palette().color(QPalette::Window);
    // Later labels cover earlier ones, so the list must run from the bottom of the pile to the
    // top.
    for (game::WordPile::Index i : labels) {
        const QRect box = to_qrect(pile_[i].box);
        painter.setClipRegion(clip.intersected(box));
        painter.fillRect(box, background);
        painter.drawStaticText(box.topLeft(), laidOut(i));
    }
    painter.end();
    update(clip);
}

void PlayArea::paintEvent(QPaintEvent* event) {
    QFrame::paintEvent(event);
    // Moved to another screen, or its scale changed: the image follows.
    if (words_.devicePixelRatio() != devicePixelRatioF())
        remakeImage();
    const qreal ratio = words_.devicePixelRatio();
    const QRectF target = event->rect();
    QPainter painter(this);
    // The source rectangle is in image pixels: at a ratio of 2, the area at (10, 20) sized 30 by
    // 40 is read from (20, 40) sized 60 by 80.
    painter.drawImage(target, words_, {target.topLeft() * ratio, target.size() * ratio});
    paintRing(painter);
}

void PlayArea::resizeEvent(QResizeEvent* event) {
    QFrame::resizeEvent(event);
    remakeImage();
}

void PlayArea::remakeImage() {
    const qreal ratio = devicePixelRatioF();
    words_ = QImage(size() * ratio, QImage::Format_ARGB32_Premultiplied);
    // Set before painting, so that paintWords can draw in widget coordinates at any scale.
    words_.setDevicePixelRatio(ratio);
    words_.fill(Qt::transparent);
    paintWords({0, 0, width(), height()});
}

void PlayArea::press(QMouseEvent* event) {
    if (madeOfATouch(event))
        return;
    const QPoint at = event->position().toPoint();
    const auto i = pile_.top_at(at.x(), at.y());
    const auto button = game_button(event->button());
    // A press beside the words, or with a button the game does not use, gets the frame's default
    // handling and emits nothing.
    if (i == game::WordPile::none || !button) {
        QFrame::mousePressEvent(event);
        return;
    }
    emit wordPressed(i, *button);
}

void PlayArea::mousePressEvent(QMouseEvent* event) {
    press(event);
}

// The second press of a double click is a press of its own.
void PlayArea::mouseDoubleClickEvent(QMouseEvent* event) {
    press(event);
}

} // namespace ui
