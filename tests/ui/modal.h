// SPDX-FileCopyrightText: 2026 The Brivane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Answers the modal windows that the code under test opens, one after the other, from a
// polling timer; a watchdog closes whatever is left open so that a test never hangs. Each
// window is answered once it is the active window, however long a busy machine takes to get
// there; the watchdog only ends a test that went wrong.
#include "patience.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <deque>
#include <functional>

struct SeenModal {
    QString title;
    QString text;          // the text of a message box
    QStringList buttons;   // push buttons, left to right
    QString focused;       // the focused button's caption
    QString defaultButton; // the default button's caption
};

class ModalScript : public QObject {
  public:
    using Action = std::function<void(QWidget* modal)>;

    explicit ModalScript(int watchdog_ms = patience_ms) {
        // The modal windows open already belong to an outer script, not to this one.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->isModal())
                already_open_.append(w);
        poll_.setInterval(10);
        connect(&poll_, &QTimer::timeout, this, [this] { tick(); });
        poll_.start();
        watchdog_.setSingleShot(true);
        watchdog_.setInterval(watchdog_ms);
        connect(&watchdog_, &QTimer::timeout, this, [this] { giveUp(); });
        watchdog_.start();
    }

    // The next modal window that opens gets this action.
    ModalScript& then(Action action) {
        actions_.push_back(std::move(action));
        return *this;
    }

    const QList<SeenModal>& seen() const { return seen_; }
    QStringList titles() const {
        QStringList out;
        for (const auto& s : seen_)
            out << s.title;
        return out;
    }
    bool timedOut() const { return timed_out_; }
    bool done() const { return actions_.empty() && (!pending_ || !pending_->isVisible()); }

    // The program opens its windows without waiting for them: waits until every answer has
    // been given and no window of this script is left open, what the answers opened included;
    // after the watchdog, until it has closed them all. False if that never comes.
    bool finish() {
        return QTest::qWaitFor(
            [this] {
                QWidget* modal = QApplication::activeModalWidget();
                const bool open = modal && modal->isVisible() && !already_open_.contains(modal);
                return !open && (timed_out_ || actions_.empty());
            },
            3 * patience_ms);
    }

    // The shown push button of that caption in a modal window, or none.
    static QPushButton* button(QWidget* modal, const QString& caption) {
        for (auto* b : modal->findChildren<QPushButton*>())
            if (b->text() == caption && b->isVisible())
                return b;
        qWarning("no button %s", qPrintable(caption));
        return nullptr;
    }

    // Actions.
    static Action click(const QString& caption) {
        return [caption](QWidget* modal) {
            if (QPushButton* b = button(modal, caption))
                b->click();
        };
    }
    // A key pressed where the keyboard focus is.
    static Action key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        return [key, modifiers](QWidget* modal) {
            QWidget* target = QApplication::focusWidget();
            if (!target || target->window() != modal)
                target = modal;
            QTest::keyClick(target, static_cast<Qt::Key>(key), modifiers);
        };
    }
    static Action closeBox() {
        return [](QWidget* modal) { modal->close(); };
    }
    // Looks at the window, then leaves it to `next`.
    static Action inspect(std::function<void(QWidget*)> look, Action next) {
        return [look, next](QWidget* modal) {
            look(modal);
            next(modal);
        };
    }

  private:
    static SeenModal describe(QWidget* modal) {
        SeenModal s;
        s.title = modal->windowTitle();
        if (auto* text = modal->findChild<QLabel*>("text"))
            s.text = text->text();
        auto buttons = modal->findChildren<QPushButton*>();
        buttons.removeIf([](QPushButton* b) { return !b->isVisible(); });
        std::sort(buttons.begin(), buttons.end(), [modal](QPushButton* a, QPushButton* b) {
            return a->mapTo(modal, QPoint()).x() < b->mapTo(modal, QPoint()).x();
        });
        for (auto* b : buttons) {
            s.buttons << b->text();
            if (b->hasFocus())
                s.focused = b->text();
            if (b->isDefault())
                s.defaultButton = b->text();
        }
        return s;
    }

    void tick() {
        QWidget* modal = QApplication::activeModalWidget();
        if (pending_) {
            if (modal == pending_ && pending_->isVisible())
                return; // the answer has not closed it yet
            pending_ = nullptr;
        }
        // Those open before this script stop being an outer script's once they close.
        already_open_.removeIf([](const QPointer<QWidget>& w) { return !w || !w->isVisible(); });
        if (!modal || actions_.empty() || !modal->isVisible() || already_open_.contains(modal))
            return;
        // The window system activates the window and focuses its button first.
        if (QApplication::activeWindow() != modal)
            return;
        pending_ = modal;
        seen_.append(describe(modal));
        // Run the answer from the event loop, not from this timer: an answer that opens a
        // modal window of its own must not keep this timer from answering that one too.
        QTimer::singleShot(
            0, this, [modal = QPointer<QWidget>(modal), action = std::move(actions_.front())] {
                if (modal)
                    action(modal);
            });
        actions_.pop_front();
    }

    void giveUp() {
        timed_out_ = true;
        actions_.clear();
        poll_.stop();
        // Close every modal window still open, innermost first, until none is left.
        auto* closer = new QTimer(this);
        connect(closer, &QTimer::timeout, this, [closer] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                if (auto* dialog = qobject_cast<QDialog*>(modal))
                    dialog->done(QDialog::Rejected);
                else
                    modal->close();
            } else {
                closer->stop();
            }
        });
        closer->start(10);
    }

    QTimer poll_;
    QTimer watchdog_;
    std::deque<Action> actions_;
    QPointer<QWidget> pending_;
    QList<QPointer<QWidget>> already_open_;
    QList<SeenModal> seen_;
    bool timed_out_ = false;
};

// Watches every event delivered while it lives and notes how deep in event loops it came,
// counted from the loop it was made in: a modal window run by exec() delivers the events of
// its time from an event loop of its own, one level deeper.
class NestedLoopWatch : public QObject {
  public:
    NestedLoopWatch() : base_(QThread::currentThread()->loopLevel()) {
        QCoreApplication::instance()->installEventFilter(this);
    }
    ~NestedLoopWatch() override { QCoreApplication::instance()->removeEventFilter(this); }
    // 0 when no event loop ran inside another.
    int deepest() const { return deepest_ - base_; }
    int events() const { return events_; }

  protected:
    bool eventFilter(QObject*, QEvent*) override {
        ++events_;
        deepest_ = std::max(deepest_, QThread::currentThread()->loopLevel());
        return false;
    }

  private:
    int base_;
    int deepest_ = base_;
    int events_ = 0;
};
