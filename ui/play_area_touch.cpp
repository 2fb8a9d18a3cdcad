// SPDX-FileCopyrightText: 2026 The Brivane developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The play area answered by a finger or a pen.
#include "ui/play_area.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPointingDevice>
#include <QStyleHints>
#include <QTouchEvent>
#if QT_CONFIG(tabletevent)
#include <QTabletEvent>
#endif

#include <optional>
#include <utility>

namespace {

// The ring around a held finger: a faint circle, drawn over from the top, clockwise, as the
// hold time passes.
constexpr int ring_radius = 34;
constexpr int ring_width = 4;
constexpr int ring_repaint_ms = 20;
const QColor ring_track(0, 0, 0, 70);
const QColor ring_fill(0x00, 0x5A, 0xDC);

game::Point to_point(const QPointF& p) {
    const QPoint q = p.toPoint();
    return {q.x(), q.y()};
}

} // namespace

namespace ui {

void PlayArea::setUpTouch() {
    // Fingers come here as touches, not as the mouse presses Qt would make of them.
    setAttribute(Qt::WA_AcceptTouchEvents);
    touch_clock_ = make_clock();
    ring_timer_.setInterval(ring_repaint_ms);
    connect(&ring_timer_, &QTimer::timeout, this, [this] { update(ringBox()); });
}

void PlayArea::setTouchClock(std::unique_ptr<Clock> clock) {
    dropTouch();
    touch_clock_ = std::move(clock);
}

bool PlayArea::event(QEvent* event) {
    switch (event->type()) {
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel: {
        auto* touch_event = static_cast<QTouchEvent*>(event);
        // A touch screen's fingers answer; a touch pad's move the pointer, as before.
        const QPointingDevice* device = touch_event->pointingDevice();
        if (device && device->type() == QInputDevice::DeviceType::TouchScreen) {
            touch(touch_event);
            return true;
        }
        break;
    }
    default:
        break;
    }
    return QFrame::event(event);
}

void PlayArea::touch(QTouchEvent* event) {
    event->accept();
    const QRect ring_before = ringBox();
    // A new touch begins with every finger up; a cancelled one leaves them all up.
    if (event->type() == QEvent::TouchBegin || event->type() == QEvent::TouchCancel)
        touch_.reset();
    const QStyleHints* hints = QGuiApplication::styleHints();
    const game::TouchAnswer::Timing timing{hints->mousePressAndHoldInterval(),
                                           hints->startDragDistance()};
    const bool held_before = touch_.holding();
    const auto due_before = touch_.due();
    std::optional<std::pair<game::WordPile::Index, game::MouseButton>> answer;
    for (const QEventPoint& point : event->points()) {
        if (event->type() == QEvent::TouchCancel)
            break;
        const game::Point at = to_point(point.position());
        switch (point.state()) {
        case QEventPoint::State::Pressed:
            touch_.press(point.id(), at, touch_clock_->now(), pile_.top_at(at.x, at.y), timing);
            break;
        case QEventPoint::State::Updated:
            touch_.move(point.id(), at);
            break;
        case QEventPoint::State::Released: {
            const auto word = touch_.word();
            if (const auto button = touch_.release(point.id(), at, touch_clock_->now()))
                answer = {word, *button};
            break;
        }
        default:
            break;
        }
    }
    if (touch_.holding() && (!held_before || touch_.due() != due_before))
        touch_clock_->start(int(touch_.due() - touch_clock_->now()), [this] { holdReached(); });
    ringChanged(ring_before);
    if (answer)
        answerWord(answer->first, answer->second);
}

void PlayArea::holdReached() {
    const QRect ring_before = ringBox();
    const auto word = touch_.word();
    const auto button = touch_.hold(touch_clock_->now());
    if (!button && touch_.holding()) { // woken before its time
        touch_clock_->start(int(touch_.due() - touch_clock_->now()), [this] { holdReached(); });
        return;
    }
    ringChanged(ring_before);
    if (button)
        answerWord(word, *button);
}

void PlayArea::answerWord(game::WordPile::Index word, game::MouseButton button) {
    // No answer reaches a word while a modal window is open, nor a word gone meanwhile.
    if (QApplication::activeModalWidget() || word >= pile_.labels().size() || !pile_[word].visible)
        return;
    emit wordPressed(word, button);
}

void PlayArea::dropTouch() {
    const QRect ring_before = ringBox();
    touch_.drop();
    ringChanged(ring_before);
}

void PlayArea::ringChanged(const QRect& before) {
    update(before);
    if (touch_.holding()) {
        update(ringBox());
        if (!ring_timer_.isActive())
            ring_timer_.start();
    } else {
        touch_clock_->stop();
        ring_timer_.stop();
    }
}

QRect PlayArea::ringBox() const {
    if (!touch_.holding())
        return {};
    const int r = ring_radius + ring_width;
    return {touch_.at().x - r - 1, touch_.at().y - r - 1, 2 * r + 3, 2 * r + 3};
}

void PlayArea::paintRing(QPainter& painter) {
    if (!touch_.holding())
        return;
    const double fill = touch_.fill(touch_clock_->now());
    const QRectF circle(touch_.at().x - ring_radius, touch_.at().y - ring_radius, 2.0 * ring_radius,
                        2.0 * ring_radius);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(ring_track, ring_width));
    painter.drawEllipse(circle);
    painter.setPen(QPen(ring_fill, ring_width, Qt::SolidLine, Qt::FlatCap));
    painter.drawArc(circle, 90 * 16, -qRound(fill * 360 * 16));
}

// Windows also makes mouse presses of a touch screen's touches.
bool PlayArea::madeOfATouch(const QMouseEvent* event) {
    const QPointingDevice* device = event->pointingDevice();
    return event->source() == Qt::MouseEventSynthesizedBySystem && device &&
           device->type() == QInputDevice::DeviceType::TouchScreen;
}

#if QT_CONFIG(tabletevent)
void PlayArea::tabletEvent(QTabletEvent* event) {
    // Taken here, so that the platform does not answer once more with a mouse press.
    event->accept();
    if (event->type() != QEvent::TabletPress)
        return;
    const Qt::MouseButtons before = event->buttons() & ~event->button();
    const auto button = game::pen_answer(
        event->button() == Qt::LeftButton ? game::PenButton::Tip : game::PenButton::Side,
        before.testFlag(Qt::LeftButton), (before & ~Qt::LeftButton) != Qt::NoButton,
        event->pressure() > 0);
    const QPoint at = event->position().toPoint();
    if (button)
        answerWord(pile_.top_at(at.x(), at.y()), *button);
}
#endif

} // namespace ui
