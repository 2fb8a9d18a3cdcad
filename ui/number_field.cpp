// SPDX-FileCopyrightText: 2026 The Brivane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/number_field.h"

#include "ui/sounds.h"
#include "ui/text.h"
#include "ui/touch_screen.h"

#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QToolButton>

namespace ui {

namespace {
// Joins a line edit and two arrow buttons into a whole-number field whose only stored value is the
// edit's text. Reading parses that text afresh, setting writes back a clamped number, and stepping
// does one after the other. An event filter sees the edit's keys, composed text and focus changes
// before the edit does, and can consume them. A held arrow runs on a replaceable clock, started by
// the press and stopped by the release.
constexpr int arrow_width = 16;
constexpr int first_repeat_ms = 400;
constexpr int repeat_ms = 100;

QToolButton* arrow(Qt::ArrowType type, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setArrowType(type);
    // Clicking an arrow thus leaves the focus in the edit and does not set off the check made on
    // leaving it.
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

} // namespace

NumberField::NumberField(std::int32_t min, std::int32_t max, QWidget* parent)
    : QWidget(parent), range_{min, max}, edit_(new QLineEdit(this)), up_(arrow(Qt::UpArrow, this)),
      down_(arrow(Qt::DownArrow, this)), repeat_(make_clock()) {
    setFocusProxy(edit_);
    setFocusPolicy(Qt::StrongFocus);
    edit_->installEventFilter(this);
    ask_for_digits(edit_);
    holdArrow(up_, 1);
    holdArrow(down_, -1);
    setValue(min);
}

void NumberField::setClock(std::unique_ptr<Clock> clock) {
    // A repeat still pending on the old clock ends here; the new clock starts idle until an arrow
    // is pressed.
    repeat_->stop();
    repeat_ = std::move(clock);
}

// An arrow steps once when the button is released over it; held down with the pointer over
// it, it also steps after a first wait, then after each shorter one.
void NumberField::holdArrow(QToolButton* arrow, int delta) {
    connect(arrow, &QToolButton::clicked, this, [this, delta] { step(delta); });
    // Held for 650 ms, an arrow steps at 400, 500 and 600 ms, and once more from the click on
    // release.
    connect(arrow, &QToolButton::pressed, this,
            [this, delta] { repeatAfter(first_repeat_ms, delta); });
    connect(arrow, &QToolButton::released, this, [this] { repeat_->stop(); });
}

void NumberField::repeatAfter(int ms, int delta) {
    repeat_->start(ms, [this, delta] {
        step(delta);
        // Each step asks for the next, which lets the first wait differ from the later ones.
        repeatAfter(repeat_ms, delta);
    });
}

std::int32_t NumberField::value() const {
    // Not clamped here: pasted text can lie outside the range until the field is left or set, so
    // code that needs a value in range clamps it itself.
    return range_.value_of(to_cp1252(edit_->text()));
}

QString NumberField::text() const {
    return edit_->text();
}

void NumberField::setValue(std::int32_t value) {
    edit_->setText(QString::number(range_.clamp(value)));
}

void NumberField::step(int delta) {
    // Added in 64 bits so that a value near the 32-bit limits cannot overflow before the clamp. At
    // a maximum of 10000, a step up gives 10001 and is set back to 10000.
    const std::int64_t next = std::int64_t{value()} + delta;
    setValue(static_cast<std::int32_t>(std::clamp<std::int64_t>(next, range_.min, range_.max)));
}

bool NumberField::eventFilter(QObject* watched, QEvent* event) {
    if (watched != edit_)
        return QWidget::eventFilter(watched, event);
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down) {
            step(key->key() == Qt::Key_Up ? 1 : -1);
            return true;
        }
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            message_beep(Beep::Default);
            return true; // stays with the field: Enter does not press OK here
        }
        // These shortcuts go to the edit before the character check below, which is how any text
        // can be pasted.
        if (key->matches(QKeySequence::Paste) || key->matches(QKeySequence::Cut))
            return false;
        const QString typed = key->text();
        const QString separator = QLocale::system().decimalPoint();
        const char32_t decimal = separator.isEmpty() ? U'.' : separator.front().unicode();
        // Keys without text, such as Left or Home, skip this loop and reach the edit.
        for (QChar c : typed) {
            if (!game::number_field_accepts(c.unicode(), decimal)) {
                message_beep(Beep::Default);
                text_refused(edit_);
                return true;
            }
        }
    } else if (event->type() == QEvent::InputMethod) {
        // Text composed by an input method (a dead key, compose) is typed text too.
        auto* composed = static_cast<QInputMethodEvent*>(event);
        const QString separator = QLocale::system().decimalPoint();
        const char32_t decimal = separator.isEmpty() ? U'.' : separator.front().unicode();
        for (QChar c : composed->commitString()) {
            if (!game::number_field_accepts(c.unicode(), decimal)) {
                message_beep(Beep::Default);
                // One refused character drops the whole committed text, but the event still goes
                // on to the edit with the rest of its composition state.
                composed->setCommitString(QString());
                text_refused(edit_);
                break;
            }
        }
    } else if (event->type() == QEvent::FocusOut) {
        // Text whose value is already in range is left as typed.
        if (!range_.contains(value()))
            setValue(value());
    }
    return QWidget::eventFilter(watched, event);
}

void NumberField::resizeEvent(QResizeEvent*) {
    if (finger_size()) {
        // For a finger: the arrows side by side, each as wide as the field is high, down then
        // up.
        const int side = height();
        // At 121 by 40 the edit gets 41 pixels, with the arrows at 41 and 81.
        const int w = width() - 2 * side;
        edit_->setGeometry(0, 0, w, height());
        down_->setGeometry(w, 0, side, side);
        up_->setGeometry(w + side, 0, side, side);
        return;
    }
    const int w = width() - arrow_width;
    edit_->setGeometry(0, 0, w, height());
    up_->setGeometry(w, 0, arrow_width, height() / 2);
    // The lower arrow takes the odd pixel: a height of 23 splits into 11 and 12.
    down_->setGeometry(w, height() / 2, arrow_width, height() - height() / 2);
}

} // namespace ui
