// SPDX-FileCopyrightText: 2026 The Brivane developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The four kinds of message box and the general error report, on every desktop.
#include "modal.h"
#include "support.h"
#include "ui/message_box.h"

#include <QStyle>
#include <QtTest>

#include <optional>

using ui::BoxResult;

// Opens each kind of message box, answers it through a queued script and checks its look, answer,
// size and sounds. The order is the same in each test: queue the actions on a ModalScript, open
// the box, call finish(), and only then read what the script saw, what an action stored or what
// the callback received. Table rows name a Kind, which show() turns into the matching ui call; the
// tests of a single case call the ui functions directly.
Q_DECLARE_METATYPE(BoxResult)

namespace {
enum class Kind { Error, YesNo, AbortRetry, Plain };
}
// Has to stand at global scope, because the macro specializes a Qt template; hence the namespace
// closed just above. It lets Kind be a column of the test tables.
Q_DECLARE_METATYPE(Kind)

class MessageBoxTest : public QObject {
    Q_OBJECT
  private:
    // Opens a box of that kind; `then` gets the answer once it is closed.
    static void show(Kind kind, const char* text, ui::Answer then = {}) {
        // One case runs, so the callback is moved on once. Tests that look at the box and not at
        // its answer leave `then` empty.
        switch (kind) {
        case Kind::Error:
            return ui::error_box(text, std::move(then));
        case Kind::YesNo:
            return ui::confirm_yes_no(text, std::move(then));
        case Kind::AbortRetry:
            return ui::confirm_abort_retry(text, std::move(then));
        case Kind::Plain:
            return ui::plain_message(text, std::move(then));
        }
    }
    // The answer a box gets, once it is closed.
    struct Answered {
        // Empty until the callback runs, so a box that gives no answer is told apart from one that
        // answers Cancel.
        std::optional<BoxResult> result;
        // The callback keeps a pointer to this object, which must stay in place until the box has
        // closed; the tests call script.finish() before it goes out of scope.
        ui::Answer take() {
            return [this](BoxResult r) { result = r; };
        }
    };

  private slots:
    void look_data() {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QStringList>("buttons");
        QTest::newRow("error") << Kind::Error << "Erreur" << QStringList{"OK"};
        // The ampersand marks the letter that works with Alt and is part of the compared caption.
        // The first button listed is also the one look() clicks.
        QTest::newRow("yes-no") << Kind::YesNo << "Confirmation" << QStringList{"&Oui", "&Non"};
        QTest::newRow("abort-retry")
            << Kind::AbortRetry << "Confirmation" << QStringList{"&Abandonner", "&Retenter"};
        QTest::newRow("plain") << Kind::Plain << "Brivane 1" << QStringList{"OK"};
    }

    // Caption, buttons left to right, focus and default on the leftmost, the text as given.
    void look() {
        QFETCH(Kind, kind);
        QFETCH(QString, title);
        QFETCH(QStringList, buttons);
        BeepLog log;
        ModalScript script;
        script.then(ModalScript::click(buttons.front()));
        // The text goes in as Windows-1252 bytes, where E8 is è, and is compared below with the
        // same words decoded from UTF-8.
        show(kind, "Premi\xE8re ligne\nseconde ligne ?");
        script.finish();
        QVERIFY(!script.timedOut());
        // QCOMPARE leaves the test when it fails, so front() below is not reached with an empty
        // list.
        QCOMPARE(script.seen().size(), 1);
        const SeenModal& box = script.seen().front();
        QCOMPARE(box.title, title);
        QCOMPARE(box.buttons, buttons);
        QCOMPARE(box.focused, buttons.front());
        QCOMPARE(box.defaultButton, buttons.front());
        QCOMPARE(box.text, QString::fromUtf8("Première ligne\nseconde ligne ?"));
        QVERIFY(log.beeps.isEmpty()); // a box plays no sound of its own
    }

    void answers_data() {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<int>("key"); // 0: the close box
        QTest::addColumn<BoxResult>("result");
        QTest::newRow("error Enter") << Kind::Error << int(Qt::Key_Return) << BoxResult::Ok;
        // Escape and the close box give different answers: here Ok and Cancel, for yes-no No and
        // Cancel. Abort-retry has no Escape row because the key must leave that box open, which
        // has its own test below.
        QTest::newRow("error Escape") << Kind::Error << int(Qt::Key_Escape) << BoxResult::Ok;
        QTest::newRow("error close") << Kind::Error << 0 << BoxResult::Cancel;
        QTest::newRow("yes-no Enter") << Kind::YesNo << int(Qt::Key_Return) << BoxResult::Yes;
        QTest::newRow("yes-no Escape") << Kind::YesNo << int(Qt::Key_Escape) << BoxResult::No;
        QTest::newRow("yes-no close") << Kind::YesNo << 0 << BoxResult::Cancel;
        // The letter is enough without Alt. Space, in the next row, presses the button that has
        // the focus, the leftmost.
        QTest::newRow("yes-no N") << Kind::YesNo << int(Qt::Key_N) << BoxResult::No;
        QTest::newRow("yes-no space") << Kind::YesNo << int(Qt::Key_Space) << BoxResult::Yes;
        QTest::newRow("abort-retry Enter")
            << Kind::AbortRetry << int(Qt::Key_Return) << BoxResult::Abort;
        QTest::newRow("abort-retry close") << Kind::AbortRetry << 0 << BoxResult::Cancel;
        QTest::newRow("abort-retry R") << Kind::AbortRetry << int(Qt::Key_R) << BoxResult::Retry;
        QTest::newRow("plain Enter") << Kind::Plain << int(Qt::Key_Return) << BoxResult::Ok;
        QTest::newRow("plain Escape") << Kind::Plain << int(Qt::Key_Escape) << BoxResult::Ok;
    }

    void answers() {
        QFETCH(Kind, kind);
        QFETCH(int, key);
        QFETCH(BoxResult, result);
        ModalScript script;
        // None of the keys in the table has the code 0, so it is free to stand for the close box.
        script.then(key ? ModalScript::key(key) : ModalScript::closeBox());
        Answered answered;
        show(kind, "Question ?", answered.take());
        script.finish();
        // Checked before the next line, since reading an empty optional is undefined.
        QVERIFY(answered.result);
        QCOMPARE(*answered.result, result);
        QVERIFY(!script.timedOut());
    }

    void alt_letter_presses_its_button() {
        ModalScript script;
        script.then(ModalScript::key(Qt::Key_R, Qt::AltModifier));
        Answered answered;
        ui::confirm_abort_retry("Reprendre ?", answered.take());
        script.finish();
        QVERIFY(answered.result);
        QCOMPARE(*answered.result, BoxResult::Retry);
        QVERIFY(!script.timedOut());
    }

    void escape_does_nothing_in_abort_retry() {
        ModalScript script;
        bool still_open = false;
        // The key has to be tried while the box is open, so the action does it itself. Events are
        // processed before isVisible() is read, so that a close already queued would have taken
        // effect; the click then ends the box. still_open starts false, so the test also fails if
        // the action does not run.
        script.then([&](QWidget* box) {
            QTest::keyClick(box, Qt::Key_Escape);
            QApplication::processEvents();
            still_open = box->isVisible();
            ModalScript::click("&Retenter")(box);
        });
        Answered answered;
        ui::confirm_abort_retry("Reprendre ?", answered.take());
        script.finish();
        QVERIFY(answered.result);
        QCOMPARE(*answered.result, BoxResult::Retry);
        QVERIFY(still_open);
    }

    // A short text does not make a box too narrow for its title bar: the whole caption shows,
    // with room for the window icon and the close box.
    void short_text_leaves_the_caption_whole_data() { look_data(); }
    void short_text_leaves_the_caption_whole() {
        QFETCH(Kind, kind);
        QFETCH(QString, title);
        ModalScript script;
        int width = 0;
        // The width is read while the box is still open; Return then closes it.
        script.then(
            ModalScript::inspect([&](QWidget* box) { width = box->frameGeometry().width(); },
                                 ModalScript::key(Qt::Key_Return)));
        BeepLog quiet;
        show(kind, "Fin !");
        script.finish();
        const int caption =
            QFontMetrics(QApplication::font("QMdiSubWindowTitleBar")).horizontalAdvance(title);
        const int bar = QApplication::style()->pixelMetric(QStyle::PM_TitleBarHeight);
        // With a caption of 90 pixels and a title bar 24 high, the box must be at least 138 wide:
        // 90 + 2 * 24.
        QVERIFY2(width >= caption + 2 * bar,
                 qPrintable(QString("%1 < %2 + 2 * %3").arg(width).arg(caption).arg(bar)));
    }

    void long_lines_wrap_at_half_the_screen() {
        ModalScript script;
        int text_width = 0;
        script.then(ModalScript::inspect(
            [&](QWidget* box) { text_width = box->findChild<QLabel*>("text")->width(); },
            ModalScript::click("OK")));
        // 800 characters without a line break, so only wrapping can spread them over several
        // lines.
        ui::plain_message(QString("mot ").repeated(200).toStdString());
        script.finish();
        const int half = QGuiApplication::primaryScreen()->availableGeometry().width() / 2;
        // A width still at 0 would pass the next check without the label having been measured.
        QVERIFY(text_width > 0);
        QVERIFY2(text_width <= half, qPrintable(QString::number(text_width)));
    }

    void error_report_sounds_and_adds_a_period() {
        BeepLog log;
        ModalScript script;
        script.then(ModalScript::key(Qt::Key_Escape));
        ui::guarded([] {
            // The literal is split because c is a hexadecimal digit and would otherwise be read as
            // part of the escape. The message ends without a period; the box text checked below
            // has one.
            throw std::runtime_error("Erreur d'\xE9"
                                     "criture dans le flux");
        });
        script.finish();
        QVERIFY(!script.timedOut());
        // look() checks that an error box opened directly is silent; the report makes exactly one
        // sound.
        QCOMPARE(log.beeps, QList<ui::Beep>{ui::Beep::Error});
        const SeenModal& box = script.seen().front();
        QCOMPARE(box.title, QString("Brivane 1"));
        QCOMPARE(box.buttons, QStringList{"OK"});
        QCOMPARE(box.text, QString::fromUtf8("Erreur d'écriture dans le flux."));
    }
};

QTEST_MAIN(MessageBoxTest)
#include "test_message_box.moc"
