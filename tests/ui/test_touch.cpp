// SPDX-FileCopyrightText: 2026 The Brivane developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The game played at a board, with fingers and a pen: answers on the play area, and the
// commands, boxes and dialogs tapped.
#include "game_windows.h"
#include "modal.h"
#include "stepped_clock.h"
#include "support.h"
#include "touch.h"
#include "ui/game_window.h"
#include "ui/number_field.h"
#include "ui/parameters_dialog.h"
#include "ui/play_area.h"
#include "ui/rules_window.h"

#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyleHints>
#include <QToolButton>
#include <QtTest>
#if QT_CONFIG(tabletevent)
#include <QTabletEvent>
#endif

#include <memory>
#include <optional>

using ui::Beep;

namespace {

const QString rules_title = QString::fromUtf8("Brivane n°1 - Règles");
const QString params_title = QString::fromUtf8("Brivane n°1 - Paramètres");
const QString eight_words =
    "chat\r\nchien\r\nloup\r\nours\r\nlapin\r\npoule\r\nvache\r\ncanard\r\n";
constexpr auto none = game::WordPile::none;

QString score(int right, int wrong, int mark) {
    return QString::fromUtf8("Réponses justes : %1 Réponses fausses : %2 Score : %3/20")
        .arg(right)
        .arg(wrong)
        .arg(mark);
}

// The platform's hold time and slide threshold.
int holdTime() {
    return QGuiApplication::styleHints()->mousePressAndHoldInterval();
}
int dragDistance() {
    return QGuiApplication::styleHints()->startDragDistance();
}

// Where two pictures of the play area differ, leaving out `except`.
struct Change {
    int pixels = 0;
    QRect box; // around the pixels that differ
};
Change changed(const QImage& a, const QImage& b, const QRect& except = {}) {
    Change c;
    if (a.size() != b.size())
        return {1, a.rect()};
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y) && !except.contains(x, y)) {
                ++c.pixels;
                c.box |= QRect(x, y, 1, 1);
            }
    return c;
}

// The game window with a clock moved by hand for held fingers (or the real one), sounds
// recorded with the score line shown as each plays.
struct TouchGame : GameWindows {
    SteppedClock* clock = nullptr;

    explicit TouchGame(bool stepped = true) {
        if (stepped) {
            clock = new SteppedClock;
            form1.Panel3->setTouchClock(std::unique_ptr<ui::Clock>(clock));
        }
        log.note = [this] { return scoreLine(); };
    }

    QByteArray params(int interval, int words, int targets, int percent, const QString& list) {
        return QByteArray::number(interval) + "\r\n" + QByteArray::number(words) + "\r\n" +
               QByteArray::number(targets) + "\r\n" + QByteArray::number(percent) + "\r\n" +
               ui::to_cp1252(list).c_str() + "\r\n";
    }

    // Shows the game window, the rules window's OK tapped, then `more` for what opens next.
    void show(std::uint32_t seed, const QList<ModalScript::Action>& more = {}) {
        ModalScript script;
        script.then(tapButton("OK"));
        for (const auto& action : more)
            script.then(action);
        form1.random().seed(seed);
        form1.show();
        script.finish();
        // The words come from the test's ticks alone, however long a case takes.
        form1.Timer1->setInterval(100000000);
        QVERIFY(QTest::qWaitForWindowExposed(&form1, patience_ms));
        seen = script.titles();
        QVERIFY(!script.timedOut());
        QVERIFY(script.done());
    }

    // One tick of the word timer, as the event loop delivers it.
    void tick() {
        QVERIFY2(form1.Timer1->isActive(), "the word timer is stopped");
        QTimerEvent event(form1.Timer1->timerId());
        QCoreApplication::sendEvent(form1.Timer1, &event);
    }

    QWidget* area() const { return form1.Panel3; }
    const game::WordLabel& word(std::size_t i) const { return form1.words()[i]; }
    QRect box(std::size_t i) const {
        const auto& b = word(i).box;
        return {b.left, b.top, b.width, b.height};
    }
    QPoint centreOf(std::size_t i) const { return box(i).center(); }
    std::size_t topAt(QPoint p) const { return form1.words().top_at(p.x(), p.y()); }
    bool isTarget(std::size_t i) const {
        const QString caption = ui::from_cp1252(form1.words().caption(i));
        for (QLabel* slot : {form1.Label1, form1.Label2, form1.Label3, form1.Label4, form1.Label5,
                             form1.Label6, form1.Label7, form1.Label8, form1.Label9, form1.Label10})
            if (slot->isVisible() && slot->text() == caption)
                return true;
        return false;
    }
    // The top shown word, uncovered at its centre, that is a target or not; none if there is
    // none.
    std::size_t uncovered(bool target, std::size_t other_than = none) const {
        for (std::size_t i = form1.words().labels().size(); i-- > 0;)
            if (i != other_than && word(i).visible && isTarget(i) == target &&
                topAt(centreOf(i)) == i)
                return i;
        return none;
    }
    int answers() { return form1.state().right_count + form1.state().wrong_count; }
    QString scoreLine() const { return form1.Label12->text(); }
    // The play area as the screen shows it, once the repaints asked for are done.
    QImage picture() {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        const QPoint origin = form1.Panel3->mapTo(&form1, QPoint());
        return form1.screen()
            ->grabWindow(form1.winId(), origin.x(), origin.y(), form1.Panel3->width(),
                         form1.Panel3->height())
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    }
    // The same, the ring drawn afresh as the time passed on the clock.
    QImage refreshed() {
        form1.Panel3->update();
        return picture();
    }

    QStringList seen;
};

#if QT_CONFIG(tabletevent)
// The pen on a widget, sent to its window as the platform sends it; it touches the board
// while the tip is down, unless told otherwise.
void pen(QWidget* on, QPoint at, QEvent::Type type, Qt::MouseButton button,
         Qt::MouseButtons buttons, std::optional<bool> touching = {}) {
    static const QPointingDevice stylus(
        QStringLiteral("stylus"), 2, QInputDevice::DeviceType::Stylus,
        QPointingDevice::PointerType::Pen,
        QInputDevice::Capability::Position | QInputDevice::Capability::Pressure, 1, 3);
    QWidget* window = on->window();
    const qreal pressure = touching.value_or(buttons.testFlag(Qt::LeftButton)) ? 0.5 : 0.0;
    QTabletEvent event(type, &stylus, on->mapTo(window, QPointF(at)), on->mapToGlobal(QPointF(at)),
                       pressure, 0, 0, 0, 0, 0, Qt::NoModifier, button, buttons);
    QCoreApplication::sendEvent(window->windowHandle(), &event);
}
#endif

enum class Gesture {
    Tap,
    Hold,
    Slide,
    LiftedJustBefore,
    NoWord,
    SecondFinger,
    Covered,
    MouseHeld,
    PenTip,
    PenButton,
    PenButtonAsWindowsTellsIt,
    PenButtonInTheAir,
    HoldWithTheSystemsMousePress,
    TouchPadTap
};
enum class Outcome { Right, Wrong, None };

} // namespace

Q_DECLARE_METATYPE(Gesture)
Q_DECLARE_METATYPE(Outcome)

class TouchTest : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase() {
        QFont::insertSubstitution("MS Sans Serif", "Liberation Sans");
        QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs); // answerable here
    }

    void answers_on_the_play_area_data() {
        QTest::addColumn<Gesture>("gesture");
        QTest::addColumn<bool>("target"); // on a target word (the top one, for Covered)
        QTest::addColumn<Outcome>("outcome");
        QTest::newRow("tap on a target") << Gesture::Tap << true << Outcome::Right;
        QTest::newRow("tap on another word") << Gesture::Tap << false << Outcome::Wrong;
        QTest::newRow("hold on another word") << Gesture::Hold << false << Outcome::Right;
        QTest::newRow("hold on a target") << Gesture::Hold << true << Outcome::Wrong;
        QTest::newRow("tap that slides") << Gesture::Slide << true << Outcome::None;
        QTest::newRow("touch on no word") << Gesture::NoWord << false << Outcome::None;
        QTest::newRow("second finger during a hold")
            << Gesture::SecondFinger << false << Outcome::Right;
        QTest::newRow("hold lifted just before the time")
            << Gesture::LiftedJustBefore << true << Outcome::Right;
        QTest::newRow("tap on a covered word: the top one")
            << Gesture::Covered << true << Outcome::Right;
        QTest::newRow("mouse held: answered at the press, no ring")
            << Gesture::MouseHeld << true << Outcome::Right;
        QTest::newRow("pen tip on a target") << Gesture::PenTip << true << Outcome::Right;
        QTest::newRow("pen tip on another word") << Gesture::PenTip << false << Outcome::Wrong;
        QTest::newRow("pen button on another word")
            << Gesture::PenButton << false << Outcome::Right;
        QTest::newRow("pen button on a target") << Gesture::PenButton << true << Outcome::Wrong;
        QTest::newRow("pen button, as Windows tells it")
            << Gesture::PenButtonAsWindowsTellsIt << false << Outcome::Right;
        QTest::newRow("pen button in the air")
            << Gesture::PenButtonInTheAir << false << Outcome::None;
        QTest::newRow("hold, with the mouse press Windows makes of it")
            << Gesture::HoldWithTheSystemsMousePress << false << Outcome::Right;
        QTest::newRow("a touch pad's tap moves the pointer, answers nothing")
            << Gesture::TouchPadTap << true << Outcome::None;
    }

    // One answer (or none) on a game of 20 words, checked as the player sees and hears it:
    // the sound, then the score line; the word gone; the ring while a finger is held.
    void answers_on_the_play_area() {
        QFETCH(Gesture, gesture);
        QFETCH(bool, target);
        QFETCH(Outcome, outcome);
        const bool by_pen = gesture == Gesture::PenTip || gesture == Gesture::PenButton ||
                            gesture == Gesture::PenButtonAsWindowsTellsIt ||
                            gesture == Gesture::PenButtonInTheAir;
        if (by_pen && !QT_CONFIG(tabletevent))
            QSKIP("This Qt is built without tablet events: no pen to try.");
        // Twenty words, so that an answer is worth 1 in 20; more for two words that overlap.
        const int words = gesture == Gesture::Covered ? 100 : 20;
        const int mark = words == 20 ? 1 : 0;
        TouchGame g;
        g.writeParams(g.params(10000, words, 2, 50, g.writeWords(eight_words.toLatin1())));
        g.show(31);
        for (int k = 0; k < words; ++k)
            g.tick();
        const int hold = holdTime();

        // The word answered and the place touched; the word left alone (beneath, or under the
        // second finger).
        std::size_t i = none, spared = none;
        QPoint at(-1, -1);
        if (gesture == Gesture::Covered) {
            for (int x = 0; x < g.area()->width() && i == none; x += 3)
                for (int y = 0; y < g.area()->height() && i == none; y += 3) {
                    std::vector<std::size_t> here;
                    for (std::size_t k = 0; k < g.form1.words().labels().size(); ++k)
                        if (g.word(k).visible && g.box(k).contains(x, y))
                            here.push_back(k);
                    if (here.size() == 2 && g.isTarget(here[1]) == target &&
                        g.isTarget(here[0]) != target) {
                        i = here[1];
                        spared = here[0];
                        at = {x, y};
                    }
                }
            QVERIFY2(i != none, "no two words of each kind overlap");
            QCOMPARE(g.topAt(at), i);
        } else if (gesture == Gesture::NoWord) {
            for (int x = 20; x < g.area()->width() && at.x() < 0; x += 7)
                for (int y = 20; y < g.area()->height() && at.x() < 0; y += 7)
                    if (g.topAt({x, y}) == none)
                        at = {x, y};
            QVERIFY(at.x() >= 0);
        } else {
            i = g.uncovered(target);
            QVERIFY(i != none);
            at = g.centreOf(i);
        }
        const QRect word_box = i == none ? QRect() : g.box(i);
        g.log.beeps.clear();
        g.log.notes.clear();
        const QImage before = g.picture();

        // A ring: pixels changed around the finger only, the place under it left as it was.
        auto ring_shown = [&](const QImage& now) {
            const Change c = changed(before, now);
            const QRect near_finger(at - QPoint(80, 80), QSize(161, 161));
            const QRect under_finger(at - QPoint(3, 3), QSize(7, 7));
            return c.pixels > 0 && near_finger.contains(c.box) &&
                   changed(before, now).pixels == changed(before, now, under_finger).pixels;
        };
        // Nothing drawn but the answered word's change.
        auto as_before = [&](const QImage& now) {
            return changed(before, now, word_box).pixels == 0;
        };

        QWidget* area = g.area();
        Fingers fingers(area);
        switch (gesture) {
        case Gesture::Tap:
        case Gesture::Covered:
            fingers.press(0, area, at);
            QVERIFY(ring_shown(g.picture()));
            g.clock->advance(hold / 2);
            QCOMPARE(g.answers(), 0);
            fingers.release(0, area, at);
            break;
        case Gesture::Hold: {
            fingers.press(0, area, at);
            const QImage pressed = g.picture();
            g.clock->advance(hold / 2);
            const QImage half = g.refreshed();
            g.clock->advance(hold - hold / 2 - 1);
            const QImage nearly = g.refreshed();
            QVERIFY(ring_shown(pressed));
            QVERIFY(ring_shown(half));
            QVERIFY(ring_shown(nearly));
            // The ring fills as the time passes.
            const int filled_half = changed(pressed, half).pixels;
            const int filled_nearly = changed(pressed, nearly).pixels;
            QVERIFY2(filled_half > 0 && filled_nearly > filled_half * 3 / 2,
                     qPrintable(QString("%1 %2").arg(filled_half).arg(filled_nearly)));
            QCOMPARE(g.answers(), 0);
            g.clock->advance(1); // the hold time: the answer, the finger still down
            QCOMPARE(g.answers(), 1);
            QVERIFY(as_before(g.picture()));
            fingers.release(0, area, at);
            break;
        }
        case Gesture::Slide: {
            fingers.press(0, area, at);
            QVERIFY(ring_shown(g.picture()));
            const QPoint away = at + QPoint(dragDistance(), 0);
            fingers.move(0, area, away);
            QCOMPARE(g.picture(), before); // the ring went with the slide
            g.clock->advance(hold);
            fingers.release(0, area, away);
            break;
        }
        case Gesture::LiftedJustBefore:
            fingers.press(0, area, at);
            g.clock->advance(hold - 1);
            QCOMPARE(g.answers(), 0);
            fingers.release(0, area, at);
            break;
        case Gesture::NoWord:
            fingers.press(0, area, at);
            QCOMPARE(g.picture(), before); // no ring
            g.clock->advance(hold);
            fingers.release(0, area, at);
            break;
        case Gesture::SecondFinger: {
            spared = g.uncovered(!target, i);
            QVERIFY(spared != none);
            fingers.press(0, area, at);
            g.clock->advance(hold / 4);
            fingers.press(1, area, g.centreOf(spared));
            g.clock->advance(hold / 4);
            fingers.release(1, area, g.centreOf(spared));
            QVERIFY(ring_shown(g.picture())); // the first finger's ring only
            QCOMPARE(g.answers(), 0);
            g.clock->advance(hold - 2 * (hold / 4));
            QCOMPARE(g.answers(), 1);
            fingers.release(0, area, at);
            break;
        }
        case Gesture::HoldWithTheSystemsMousePress: {
            fingers.press(0, area, at);
            QMouseEvent made(QEvent::MouseButtonPress, at, area->mapTo(area->window(), at),
                             area->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier,
                             Qt::MouseEventSynthesizedBySystem, touchScreen());
            QCoreApplication::sendEvent(area, &made);
            QCOMPARE(g.answers(), 0);
            g.clock->advance(hold);
            QCOMPARE(g.answers(), 1);
            fingers.release(0, area, at);
            break;
        }
        case Gesture::TouchPadTap: {
            Fingers on_the_pad(area, touchPad());
            on_the_pad.press(0, area, at);
            QCOMPARE(g.picture(), before); // no ring
            on_the_pad.release(0, area, at);
            break;
        }
        case Gesture::MouseHeld:
            QTest::mousePress(area, Qt::LeftButton, {}, at);
            QCOMPARE(g.answers(), 1); // at the press, as always
            g.clock->advance(hold * 2);
            QVERIFY(as_before(g.picture()));
            QTest::mouseRelease(area, Qt::LeftButton, {}, at);
            break;
#if QT_CONFIG(tabletevent)
        case Gesture::PenTip:
            pen(area, at, QEvent::TabletPress, Qt::LeftButton, Qt::LeftButton);
            QCOMPARE(g.answers(), 1);
            pen(area, at, QEvent::TabletRelease, Qt::LeftButton, Qt::NoButton);
            break;
        case Gesture::PenButton:
            // The side button pressed above the board, then the tip on the word.
            pen(area, at, QEvent::TabletPress, Qt::RightButton, Qt::RightButton);
            QCOMPARE(g.answers(), 0);
            pen(area, at, QEvent::TabletPress, Qt::LeftButton, Qt::LeftButton | Qt::RightButton);
            QCOMPARE(g.answers(), 1);
            pen(area, at, QEvent::TabletRelease, Qt::LeftButton, Qt::RightButton);
            pen(area, at, QEvent::TabletRelease, Qt::RightButton, Qt::NoButton);
            break;
        case Gesture::PenButtonAsWindowsTellsIt:
            // The tip's touch with the side button held, told as the right button alone.
            pen(area, at, QEvent::TabletPress, Qt::RightButton, Qt::RightButton, true);
            QCOMPARE(g.answers(), 1);
            pen(area, at, QEvent::TabletRelease, Qt::RightButton, Qt::NoButton);
            break;
        case Gesture::PenButtonInTheAir:
            pen(area, at, QEvent::TabletPress, Qt::RightButton, Qt::RightButton);
            pen(area, at, QEvent::TabletRelease, Qt::RightButton, Qt::NoButton);
            break;
#else
        default:
            break;
#endif
        }
        g.clock->advance(hold * 2); // and nothing more comes later

        if (outcome == Outcome::None) {
            QVERIFY(g.log.beeps.isEmpty());
            QCOMPARE(g.scoreLine(), score(0, 0, 0));
            QCOMPARE(g.picture(), before);
        } else {
            const bool right = outcome == Outcome::Right;
            QCOMPARE(g.log.beeps, QList<Beep>{right ? Beep::Information : Beep::Error});
            QCOMPARE(g.log.notes, QStringList{score(0, 0, 0)}); // the sound, then the score
            QCOMPARE(g.scoreLine(), right ? score(1, 0, mark) : score(0, 1, -mark));
            QVERIFY(!g.word(i).visible);
            const QImage after = g.picture();
            QVERIFY(as_before(after));                  // no ring left
            QVERIFY(changed(before, after).pixels > 0); // the word gone from the screen
        }
        if (spared != none)
            QVERIFY(g.word(spared).visible);
    }

    // The real timer: the answer comes at the hold time, the finger still down.
    void hold_in_real_time() {
        TouchGame g(false);
        g.writeParams(g.params(10000, 20, 2, 50, g.writeWords(eight_words.toLatin1())));
        g.show(31);
        for (int k = 0; k < 20; ++k)
            g.tick();
        const std::size_t i = g.uncovered(false);
        QVERIFY(i != none);
        const QPoint at = g.centreOf(i);
        g.log.beeps.clear();
        const QImage before = g.picture();
        const int hold = holdTime();
        Fingers finger(g.area());
        QElapsedTimer held;
        held.start();
        finger.press(0, g.area(), at);
        QTest::qWait(hold / 2);
        const QImage half = g.picture();
        if (held.elapsed() < hold) { // not held up by a busy machine
            QCOMPARE(g.answers(), 0);
            QVERIFY(changed(before, half).pixels > 0); // the ring
        }
        QTRY_COMPARE_WITH_TIMEOUT(g.answers(), 1, patience_ms);
        QVERIFY2(held.elapsed() >= hold, qPrintable(QString::number(held.elapsed())));
        QCOMPARE(g.log.beeps, QList<Beep>{Beep::Information});
        QCOMPARE(g.log.notes, QStringList{score(0, 0, 0)});
        QCOMPARE(g.scoreLine(), score(1, 0, 1));
        finger.release(0, g.area(), at);
        QCOMPARE(g.answers(), 1);
        QCOMPARE(changed(before, g.picture(), g.box(i)).pixels, 0); // the ring is gone
    }

    // From the rules window to "Fin !" and the question after it, with fingers alone.
    void a_whole_game_by_touch() {
        TouchGame g;
        g.writeParams(g.params(10000, 3, 1, 50, g.writeWords("chat\r\nchien\r\nloup\r\n")));
        QuitWatch quit;
        g.show(8);
        QCOMPARE(g.seen, QStringList{rules_title});
        int taps = 0, holds = 0;
        for (std::size_t k = 0; k < 3; ++k) {
            g.tick();
            const QPoint at = g.centreOf(k);
            Fingers finger(g.area());
            finger.press(0, g.area(), at);
            if (!g.isTarget(k)) {
                g.clock->advance(holdTime());
                ++holds;
            } else {
                ++taps;
            }
            finger.release(0, g.area(), at);
        }
        QVERIFY(taps > 0 && holds > 0);
        QCOMPARE(g.scoreLine(), score(3, 0, 20));
        ModalScript script;
        script.then(tapButton("OK")).then(tapButton("&Non"));
        g.tick();
        script.finish();
        QVERIFY(!script.timedOut());
        QCOMPARE(script.titles(), (QStringList{"Brivane 1", "Confirmation"}));
        QCOMPARE(script.seen()[0].text, QString("Fin !"));
        QTRY_COMPARE_WITH_TIMEOUT(quit.requests, 1, patience_ms);
    }

    // A finger held on a word when the game ends: its hold time passes behind "Fin !", which
    // it must not answer through; the new game then knows nothing of it.
    void a_held_finger_gives_no_answer_behind_a_box() {
        TouchGame g;
        g.writeParams(g.params(10000, 1, 1, 50, g.writeWords("chat\r\nchien\r\n")));
        g.show(5);
        g.tick();
        const QPoint at = g.centreOf(0);
        Fingers finger(g.area());
        finger.press(0, g.area(), at);
        g.log.beeps.clear();
        int answers_behind = -1;
        ModalScript script;
        script
            .then([&](QWidget* box) {
                g.clock->advance(holdTime() * 2);
                answers_behind = g.answers();
                tapButton("OK")(box);
            })
            .then(tapButton("&Oui"));
        g.tick();
        script.finish();
        QVERIFY(!script.timedOut());
        QCOMPARE(answers_behind, 0);
        QCOMPARE(g.log.beeps, QList<Beep>{Beep::Information}); // the end of the game only
        finger.release(0, g.area(), at);
        g.clock->advance(holdTime() * 2);
        QCOMPARE(g.scoreLine(), score(0, 0, 0));
        QCOMPARE(g.form1.words().size(), 0u);
        QCOMPARE(g.log.beeps.size(), 1);
        // The box may have kept the lifting from the play area: the next touch answers all the
        // same.
        g.tick();
        tap(g.area(), g.centreOf(0));
        QCOMPARE(g.answers(), 1);
    }

    void commands_and_boxes_by_tap_data() {
        QTest::addColumn<QString>("command"); // empty: the first show, without parameters
        QTest::addColumn<QStringList>("taps");
        QTest::addColumn<QStringList>("titles");
        QTest::addColumn<bool>("new_game");
        QTest::newRow("Nouvelle partie")
            << "Nouvelle partie" << QStringList() << QStringList() << true;
        QTest::newRow("Rappel des règles, OK")
            << QString::fromUtf8("Rappel des règles") << QStringList{"OK"}
            << QStringList{rules_title} << false;
        QTest::newRow("Paramètres, Annuler, &Retenter")
            << QString::fromUtf8("Paramètres") << QStringList{"Annuler", "&Retenter"}
            << QStringList{params_title, "Confirmation"} << false;
        QTest::newRow("Paramètres, OK, &Abandonner")
            << QString::fromUtf8("Paramètres") << QStringList{"OK", "&Abandonner"}
            << QStringList{params_title, "Confirmation"} << true;
        QTest::newRow("first show, error box OK")
            << QString() << QStringList{"OK"} << QStringList{rules_title, "Erreur"} << true;
    }

    // The commands and every kind of box answered by taps; Qt makes mouse clicks of them.
    void commands_and_boxes_by_tap() {
        QFETCH(QString, command);
        QFETCH(QStringList, taps);
        QFETCH(QStringList, titles);
        QFETCH(bool, new_game);
        TouchGame g;
        QList<ModalScript::Action> answers;
        for (const QString& caption : taps)
            answers << tapButton(caption);
        if (command.isEmpty()) {
            g.show(3, answers);
            QCOMPARE(g.seen, titles);
            QCOMPARE(g.log.beeps, QList<Beep>{Beep::Error});
            QCOMPARE(g.home.read("brv/params"), defaultParams());
            QVERIFY(g.form1.Timer1->isActive());
            QCOMPARE(g.scoreLine(), score(0, 0, 0));
            return;
        }
        const QString list = g.writeWords(eight_words.toLatin1());
        g.writeParams(g.params(10000, 20, 2, 50, list));
        g.show(3);
        for (int k = 0; k < 3; ++k)
            g.tick();
        tap(g.area(), g.centreOf(2));
        QCOMPARE(g.answers(), 1);
        const QString score_before = g.scoreLine();
        ModalScript script;
        for (const auto& action : answers)
            script.then(action);
        tap(ModalScript::button(&g.form1, command));
        script.finish();
        QVERIFY(!script.timedOut());
        QVERIFY(script.done());
        QCOMPARE(script.titles(), titles);
        QVERIFY(g.form1.Timer1->isActive());
        QCOMPARE(g.form1.words().size(), std::size_t(new_game ? 0 : 3));
        QCOMPARE(g.scoreLine(), new_game ? score(0, 0, 0) : score_before);
        QCOMPARE(g.home.read("brv/params"), g.params(10000, 20, 2, 50, list));
    }

    // The teacher's dialog by taps: the arrows, one held, the fields, both list buttons, the
    // file dialog cancelled, and OK.
    void parameters_dialog_by_tap() {
        TempHome home;
        QDir(home.path()).mkdir("brv");
        home.write("brv/params", "200\r\n20\r\n2\r\n20\r\nmots.txt\r\n");
        TForm2 form;
        form.setParamsPath(ui::to_path(home.paramsFile()));
        form.createControls();
        auto* clock = new SteppedClock;
        form.SpinEdit2->setClock(std::unique_ptr<ui::Clock>(clock));
        QString while_held, after_browse;
        QWidget *focus_number = nullptr, *focus_list = nullptr;
        bool file_dialog = false;
        ModalScript script;
        script.then([&](QWidget*) {
            tap(form.SpinEdit1->upButton());
            tap(form.SpinEdit4->downButton());
            Fingers held(&form);
            QToolButton* up = form.SpinEdit2->upButton();
            held.press(0, up, up->rect().center());
            clock->advance(500); // steps at 400 and 500 ms
            while_held = form.SpinEdit2->text();
            held.release(0, up, up->rect().center()); // and once more on lifting
            tap(form.SpinEdit3->editor());
            focus_number = QApplication::focusWidget();
            tap(form.Edit1);
            focus_list = QApplication::focusWidget();
            tap(form.Button2);
            ModalScript inner;
            inner.then([&](QWidget* modal) {
                file_dialog = qobject_cast<QFileDialog*>(modal) != nullptr;
                auto* buttons = modal->findChild<QDialogButtonBox*>();
                QVERIFY(buttons && buttons->button(QDialogButtonBox::Cancel));
                tap(buttons->button(QDialogButtonBox::Cancel));
            });
            tap(form.Button1);
            inner.finish();
            QVERIFY(!inner.timedOut());
            after_browse = form.Edit1->text();
            tap(form.BitBtn1);
        });
        ui::open_modal(&form, {});
        script.finish();
        QVERIFY(!script.timedOut());
        QCOMPARE(while_held, QString("22"));
        QCOMPARE(focus_number, static_cast<QWidget*>(form.SpinEdit3->editor()));
        QCOMPARE(focus_list, static_cast<QWidget*>(form.Edit1));
        QVERIFY(file_dialog);
        QCOMPARE(after_browse, QString::fromUtf8("Liste par défaut"));
        QVERIFY(!form.isVisible());
        QCOMPARE(home.read("brv/params"),
                 QByteArray("201\r\n23\r\n2\r\n19\r\n") + cp1252("Liste par défaut") + "\r\n");
    }
};

BRV_MAIN_IN_EVENT_LOOP(TouchTest)
#include "test_touch.moc"
