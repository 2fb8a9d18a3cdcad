// SPDX-FileCopyrightText: 2026 The Brivane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Fingers for the window tests: a touch screen registered once, fingers put down, moved and
// lifted through the same path as a real screen's, and taps.
#include "modal.h"

#include <QPointingDevice>
#include <QPushButton>
#include <QSet>
#include <QTest>

// The test's touch screen, registered with the application the first time it is asked for.
inline QPointingDevice* touchScreen() {
    static QPointingDevice* device =
        QTest::createTouchDevice(QInputDevice::DeviceType::TouchScreen);
    return device;
}

// A laptop's touch pad, which moves the pointer: the system makes its own mouse events of it.
inline QPointingDevice* touchPad() {
    static QPointingDevice* device = QTest::createTouchDevice(
        QInputDevice::DeviceType::TouchPad,
        QInputDevice::Capability::Position | QInputDevice::Capability::MouseEmulation);
    return device;
}

// The fingers on one window, on the touch screen unless told. Places are in the coordinates of
// the widget given.
class Fingers {
  public:
    explicit Fingers(QWidget* window, QPointingDevice* device = touchScreen())
        : touches_(QTest::touchEvent(window->window(), device, false)) {}

    void press(int finger, QWidget* on, QPoint at) {
        keepOthers(finger);
        touches_.press(finger, at, on);
        down_.insert(finger);
        touches_.commit();
    }
    void move(int finger, QWidget* on, QPoint at) {
        keepOthers(finger);
        touches_.move(finger, at, on);
        touches_.commit();
    }
    void release(int finger, QWidget* on, QPoint at) {
        keepOthers(finger);
        touches_.release(finger, at, on);
        down_.remove(finger);
        touches_.commit();
    }

  private:
    // The fingers that stay down are told as such, as a touch screen does.
    void keepOthers(int finger) {
        for (int other : down_)
            if (other != finger)
                touches_.stationary(other);
    }

    QTest::QTouchEventWidgetSequence touches_;
    QSet<int> down_;
};

// A finger put down on a widget and lifted at once, at `at` or at the widget's centre.
inline void tap(QWidget* widget, QPoint at = QPoint(-1, -1)) {
    if (at == QPoint(-1, -1))
        at = widget->rect().center();
    Fingers finger(widget);
    finger.press(0, widget, at);
    finger.release(0, widget, at);
}

// An answer to a modal window: a tap on its button of that caption.
inline ModalScript::Action tapButton(const QString& caption) {
    return [caption](QWidget* modal) {
        if (QPushButton* b = ModalScript::button(modal, caption))
            tap(b);
    };
}
