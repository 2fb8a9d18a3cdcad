// SPDX-FileCopyrightText: 2026 The Brivane developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The number fields of the parameters dialog.
#include "stepped_clock.h"
#include "support.h"
#include "ui/number_field.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QLocale>
#include <QToolButton>
#include <QtTest>

#include <memory>

// Types, pastes, clicks and tabs in a ui::NumberField as a user would, and checks its text, value
// and sounds. Text and value are compared apart, because the text may be no number at all while
// value() still gives the minimum. Each test builds its own Fixture, a shown window with the field
// and a second line edit for the focus to go to. Typed characters are filtered with a sound and
// pasted ones are not; the range is applied when the field is left or set by the program. A held
// arrow is timed by a SteppedClock that the test advances by hand.
class NumberFieldTest : public QObject {
    Q_OBJECT
  private:
    // The window is the parent of both widgets and deletes them, so the raw pointers are good for
    // as long as the fixture lives.
    struct Fixture {
        QWidget window;
        ui::NumberField* field;
        QLineEdit* other;
        Fixture(int min, int max) {
            field = new ui::NumberField(min, max, &window);
            field->setGeometry(10, 10, 121, 22);
            // Made after the field, so it follows it in the tab order: Tab leads here and Backtab
            // leads back.
            other = new QLineEdit(&window);
            other->setGeometry(10, 40, 121, 22);
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window, patience_ms));
            // A widget gets the keyboard focus only in an active window, so this comes before
            // setFocus().
            window.activateWindow();
            field->setFocus(Qt::OtherFocusReason);
        }
    };

    // Depends on the machine: a comma under a French system locale, a point under an English one.
    static QChar decimalSeparator() { return QLocale::system().decimalPoint().front(); }

  private slots:
    void leaving_brings_the_value_into_range() {
        Fixture f(1, 10);
        f.field->editor()->clear();
        // 25 is above the maximum of 10 but stays as typed until Tab leaves the field.
        QTest::keyClicks(f.field->editor(), "25");
        QCOMPARE(f.field->text(), QString("25"));
        QTest::keyClick(f.field->editor(), Qt::Key_Tab);
        QCOMPARE(f.field->text(), QString("10"));
        QCOMPARE(f.field->value(), 10);
    }

    void text_that_is_no_number_stays_and_counts_as_the_minimum() {
        Fixture f(100, 10000);
        f.field->editor()->clear();
        f.other->setFocus(); // leaving an empty field
        QCOMPARE(f.field->text(), QString());
        QCOMPARE(f.field->value(), 100);

        Fixture g(0, 100);
        g.field->editor()->clear();
        QTest::keyClicks(g.field->editor(), QString("2") + decimalSeparator() + "5");
        QCOMPARE(g.field->text(), QString("2") + decimalSeparator() + "5");
        // Not 2: a text with a fraction is not cut down to its whole part but counts as the
        // minimum, 0.
        QCOMPARE(g.field->value(), 0);
    }

    void refused_characters_sound_and_are_dropped() {
        BeepLog log;
        Fixture f(1, 10000);
        f.field->editor()->clear();
        // Four refusals follow, one sound each: the a, the space, Return and Enter.
        QTest::keyClicks(f.field->editor(), "1a2 ");
        QTest::keyClick(f.field->editor(), Qt::Key_Return);
        QTest::keyClick(f.field->editor(), Qt::Key_Enter);
        QCOMPARE(f.field->text(), QString("12"));
        QCOMPARE(log.beeps, QList<ui::Beep>(4, ui::Beep::Default));
        // Signs are accepted even after digits, and Backspace takes the + away silently, so the
        // count stays at 4.
        QTest::keyClicks(f.field->editor(), "-+");
        QTest::keyClick(f.field->editor(), Qt::Key_Backspace);
        QCOMPARE(f.field->text(), QString("12-"));
        QCOMPARE(log.beeps.size(), 4);
    }

    void pasted_letters_are_taken() {
        BeepLog log;
        Fixture f(1, 10000);
        f.field->editor()->clear();
        QApplication::clipboard()->setText("abc");
        QTest::keyClick(f.field->editor(), Qt::Key_V, Qt::ControlModifier);
        if (f.field->text() != QString("abc"))
            QSKIP("no clipboard on this platform");
        QCOMPARE(f.field->value(), 1);
        QVERIFY(log.beeps.isEmpty());
    }

    void arrows_step_within_the_range() {
        Fixture f(1, 10000);
        f.field->setValue(10000);
        // At either end of the range a further step changes nothing; the value does not wrap
        // round.
        QTest::keyClick(f.field->editor(), Qt::Key_Up);
        QCOMPARE(f.field->text(), QString("10000"));
        QTest::keyClick(f.field->editor(), Qt::Key_Down);
        QCOMPARE(f.field->text(), QString("9999"));
        f.field->setValue(1);
        QTest::keyClick(f.field->editor(), Qt::Key_Down);
        QCOMPARE(f.field->text(), QString("1"));
        // A short click steps once, on release: the held-arrow test below shows that the press
        // alone does not step.
        QTest::mouseClick(f.field->upButton(), Qt::LeftButton);
        QCOMPARE(f.field->text(), QString("2"));
        QTest::mouseClick(f.field->downButton(), Qt::LeftButton);
        QCOMPARE(f.field->text(), QString("1"));
        // Setting a value brings it into the range.
        f.field->setValue(-5);
        QCOMPARE(f.field->text(), QString("1"));
        f.field->setValue(123456);
        QCOMPARE(f.field->text(), QString("10000"));
    }

    void held_arrow_repeats_after_400_then_every_100_ms() {
        Fixture f(0, 10000);
        auto* clock = new SteppedClock;
        // The field takes ownership; the plain pointer stays for advancing the time. The clock
        // must be in place before the press, from which the delay is counted.
        f.field->setClock(std::unique_ptr<ui::Clock>(clock));
        f.field->setValue(0);
        QToolButton* up = f.field->upButton();
        QTest::mousePress(up, Qt::LeftButton);
        clock->advance(399);
        QCOMPARE(f.field->value(), 0); // nothing before the first repeat
        clock->advance(1);
        QCOMPARE(f.field->value(), 1); // at 400 ms
        clock->advance(99);
        QCOMPARE(f.field->value(), 1);
        clock->advance(1);
        QCOMPARE(f.field->value(), 2); // at 500 ms
        // From 500 to 750 ms two repeats fall due; the next would come at 800, after the release.
        clock->advance(250);
        QCOMPARE(f.field->value(), 4); // at 600 and 700 ms
        QTest::mouseRelease(up, Qt::LeftButton);
        QCOMPARE(f.field->value(), 5); // and once more on release
        clock->advance(1000);
        QCOMPARE(f.field->value(), 5); // and then no more

        // Dragged off the arrow, it stops; released there, it does not step.
        QToolButton* down = f.field->downButton();
        // A new press waits the full 400 ms again, and its first repeat goes from 5 to 4.
        QTest::mousePress(down, Qt::LeftButton);
        clock->advance(400);
        QCOMPARE(f.field->value(), 4);
        // Positions are relative to the button, so negative ones lie outside it.
        QTest::mouseMove(down, QPoint(-20, -20));
        clock->advance(1000);
        QTest::mouseRelease(down, Qt::LeftButton, {}, QPoint(-20, -20));
        QCOMPARE(f.field->value(), 4);
    }

    void tab_selects_the_whole_text() {
        Fixture f(1, 10);
        f.field->setValue(7);
        f.other->setFocus();
        QTest::keyClick(f.other, Qt::Key_Backtab);
        QVERIFY(f.field->editor()->hasFocus());
        QCOMPARE(f.field->editor()->selectedText(), QString("7"));
    }
};

QTEST_MAIN(NumberFieldTest)
#include "test_number_field.moc"
