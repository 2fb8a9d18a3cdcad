// SPDX-FileCopyrightText: 2026 The Brivane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// A whole-number field with up and down arrows, as the parameters dialog uses it: the value of
// a text that is no number is the minimum, values are brought into the range when set and when
// the field is left, typed characters other than digits, signs and the decimal separator are
// refused with the default sound, Enter included, and anything can be pasted.
#include "game/number_field.h"
#include "ui/timers.h"

#include <QWidget>

#include <memory>

class QLineEdit;
class QToolButton;

namespace ui {

class NumberField : public QWidget {
    Q_OBJECT
  public:
    NumberField(std::int32_t min, std::int32_t max, QWidget* parent = nullptr);

    std::int32_t value() const;
    // Shows the value brought into the range.
    void setValue(std::int32_t value);
    // Adds `delta` to the value and sets the result.
    void step(int delta);

    QString text() const;
    QLineEdit* editor() const { return edit_; }
    QToolButton* upButton() const { return up_; }
    QToolButton* downButton() const { return down_; }
    game::NumberRange range() const { return range_; }
    // Replaces the clock of the held arrows (real time by default). The arrows repeat on this
    // clock rather than through QAbstractButton::setAutoRepeat so that a test can step it.
    void setClock(std::unique_ptr<Clock> clock);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    void holdArrow(QToolButton* arrow, int delta);
    void repeatAfter(int ms, int delta);

    game::NumberRange range_;
    QLineEdit* edit_;
    QToolButton* up_;
    QToolButton* down_;
    std::unique_ptr<Clock> repeat_;
};

} // namespace ui
