// SPDX-FileCopyrightText: 2026 The Brivane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/timers.h"

#include <QElapsedTimer>
#include <QTimer>

namespace ui {

namespace {

class QtClock : public Clock {
  public:
    QtClock() {
        since_.start();
        timer_.setSingleShot(true);
        timer_.setTimerType(Qt::PreciseTimer);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            // A copy: firing may start the timer again with another action.
            if (auto fire = fire_)
                fire();
        });
    }
    std::int64_t now() const override { return since_.elapsed(); }
    void start(int ms, std::function<void()> fire) override {
        fire_ = std::move(fire);
        timer_.start(ms);
    }
    void stop() override { timer_.stop(); }

  private:
    QElapsedTimer since_;
    QTimer timer_;
    std::function<void()> fire_;
};

} // namespace

std::unique_ptr<Clock> make_clock() {
    return std::make_unique<QtClock>();
}

} // namespace ui
