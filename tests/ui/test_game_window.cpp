// SPDX-FileCopyrightText: 2026 The Brivane developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The game window: its layout, the first show, and whole games played through its controls.
#include "game_windows.h"
#include "modal.h"
#include "screen.h"
#include "support.h"
#include "ui/game_window.h"
#include "ui/number_field.h"
#include "ui/parameters_dialog.h"
#include "ui/play_area.h"
#include "ui/rules_window.h"

#include <QElapsedTimer>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <algorithm>
#include <memory>

#ifdef Q_OS_WIN
// windows.h declares a function Beep, which would hide the program's sound type.
#define Beep windows_Beep
#include <windows.h>
#undef Beep
#endif

using ui::Beep;

namespace {

const QString rules_title = QString::fromUtf8("Brivane n°1 - Règles");
const QString params_title = QString::fromUtf8("Brivane n°1 - Paramètres");

// The texts of the game window's boxes, as the player reads them.
const QString data_folder_failed = QString::fromUtf8(
    "Erreur ! Ne peut créer le fichier de paramètres !\nCause probable : vous utilisez un "
    "réseau !\nContactez Mirelio Ebrix !\nLe programme va fermer !");
const QString params_damaged = QString::fromUtf8(
    "Erreur ! Le fichier des paramètres est endommagé ou inexistant,\n(il a peut-être été "
    "modifié ou supprimé par un élève malveillant ... :-) )\npar conséquent les valeurs par "
    "défaut des paramètres vont être utilisées !\nPour les changer et réinitialiser le fichier "
    "des paramètres : cliquez sur Paramètres puis OK !\nNB : Cette erreur apparaît normalement "
    "à la première utilisation du programme\ncar en effet le fgichier params.ebrix n'a pas été "
    "créé à la première utilisation !");
const QString list_invalid = QString::fromUtf8(
    "Erreur ! La liste de mots précisée dans les paramètres est invalide !\nCliquez sur \"OK\" "
    "pour la changer !");

QString score(int right, int wrong, int mark) {
    return QString::fromUtf8("Réponses justes : %1 Réponses fausses : %2 Score : %3/20")
        .arg(right)
        .arg(wrong)
        .arg(mark);
}

// An answer that first notes how many sounds were played before the box showed.
ModalScript::Action countingSounds(const BeepLog& log, int& played, ModalScript::Action next) {
    return ModalScript::inspect([&log, &played](QWidget*) { played = int(log.beeps.size()); },
                                std::move(next));
}

// Whether a window is blocked by a modal window: kept from the events Qt sends it.
class WindowBlockWatch : public QObject {
  public:
    explicit WindowBlockWatch(QWidget& window) : window_(window) {
        window.installEventFilter(this);
    }
    ~WindowBlockWatch() override { window_.removeEventFilter(this); }
    bool blocked = false;

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::WindowBlocked)
            blocked = true;
        else if (event->type() == QEvent::WindowUnblocked)
            blocked = false;
        return false;
    }

  private:
    QWidget& window_;
};

// The three windows on a temporary home folder, sounds recorded.
struct Game : GameWindows {
    // Params naming a word list of the home folder.
    QByteArray params(int interval, int words, int targets, int percent, const QString& list) {
        return QByteArray::number(interval) + "\r\n" + QByteArray::number(words) + "\r\n" +
               QByteArray::number(targets) + "\r\n" + QByteArray::number(percent) + "\r\n" +
               ui::to_cp1252(list).c_str() + "\r\n";
    }

    // Shows the game window; `answers` answer the boxes and windows it opens, in turn.
    void showAnswering(std::uint32_t seed, const QList<ModalScript::Action>& answers) {
        ModalScript script;
        for (const auto& action : answers)
            script.then(action);
        form1.random().seed(seed); // instead of the time of day
        form1.show();
        script.finish();
        boxes = script.seen();
        seen = script.titles();
        QVERIFY(!script.timedOut());
        QVERIFY(script.done());
    }
    // The same, the rules window answered with OK first.
    void show(std::uint32_t seed, const QList<ModalScript::Action>& more = {}) {
        showAnswering(seed, QList<ModalScript::Action>{ModalScript::click("OK")} + more);
    }

    // One tick of the word timer, delivered as the timer's own event, as the event loop does:
    // it comes only while the program keeps its timer running.
    void tick() {
        QVERIFY2(form1.Timer1->isActive(), "the word timer is stopped");
        QTimerEvent event(form1.Timer1->timerId());
        QCoreApplication::sendEvent(form1.Timer1, &event);
    }
    void ticks(int n) {
        for (int i = 0; i < n; ++i)
            tick();
    }

    const game::WordLabel& word(std::size_t i) const { return form1.words()[i]; }
    QString caption(std::size_t i) const { return ui::from_cp1252(form1.words().caption(i)); }
    QPoint centreOf(std::size_t i) const {
        const auto& box = word(i).box;
        return {box.left + box.width / 2, box.top + box.height / 2};
    }
    void press(std::size_t i, Qt::MouseButton button) {
        QTest::mouseClick(form1.Panel3, button, {}, centreOf(i));
    }
    QList<QLabel*> slotLabels() const {
        return {form1.Label1, form1.Label2, form1.Label3, form1.Label4, form1.Label5,
                form1.Label6, form1.Label7, form1.Label8, form1.Label9, form1.Label10};
    }
    QStringList targets() const {
        QStringList out;
        for (QLabel* slot : slotLabels())
            if (slot->isVisible())
                out << slot->text();
        return out;
    }
    bool isTarget(std::size_t i) const { return targets().contains(caption(i)); }
    // The button that answers word i right, or wrong.
    Qt::MouseButton answer(std::size_t i, bool right) const {
        return isTarget(i) == right ? Qt::LeftButton : Qt::RightButton;
    }
    QString scoreLine() const { return form1.Label12->text(); }
    // How much the score line on the screen differs from its whole text drawn alone.
    double scoreLineMismatch() {
        QLabel alone(scoreLine());
        alone.setFont(form1.Label12->font());
        return mismatch(*form1.Panel1, QRect(form1.Label12->pos(), alone.sizeHint()), scoreLine(),
                        form1.Label12->font(), QColor(0x00, 0xFF, 0x00));
    }

    // The box around the score line's ink on the screen (from its left end to the band's
    // bevelled edge, as high as the line), and around that of its whole text in a label of its
    // own: the same size when no end of it is cut.
    QSize scoreLineInk() {
        const QRect band(form1.Label12->pos(), QSize(form1.Panel1->width() - 8 - form1.Label12->x(),
                                                     form1.Label12->height()));
        return inkSize(ink(*form1.Panel1, band, QColor(0x00, 0xFF, 0x00)));
    }
    QSize wholeScoreLineInk() {
        QLabel alone(scoreLine());
        alone.setTextFormat(Qt::PlainText);
        alone.setFont(form1.Label12->font());
        ui::fill_background(&alone, QColor(0x00, 0xFF, 0x00));
        alone.adjustSize();
        alone.show();
        if (!QTest::qWaitForWindowExposed(&alone, patience_ms))
            return {};
        return inkSize(ink(alone, alone.rect(), QColor(0x00, 0xFF, 0x00)));
    }
    static QSize inkSize(const QList<QPoint>& points) {
        QRect box;
        for (const QPoint& p : points)
            box |= QRect(p, QSize(1, 1));
        return box.size();
    }

    QStringList seen;
    QList<SeenModal> boxes;
};

} // namespace

Q_DECLARE_METATYPE(ModalScript::Action)

class GameWindowTest : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase() { QFont::insertSubstitution("MS Sans Serif", "Liberation Sans"); }

    void layout() {
        Game g;
        TForm1& f = g.form1;
        QCOMPARE(f.windowTitle(), QString::fromUtf8("Brivane n°1"));
        QCOMPARE(f.size(), QSize(776, 584));
        QVERIFY(f.windowFlags() & Qt::WindowMinMaxButtonsHint);
        QCOMPARE(f.font().family(), QString("MS Sans Serif"));
        QCOMPARE(f.font().pointSize(), 8);
        QCOMPARE(f.Panel1->geometry(), QRect(0, 0, 776, 105));
        QCOMPARE(f.Panel2->geometry(), QRect(0, 105, 161, 479));
        QCOMPARE(f.Panel3->geometry(), QRect(161, 105, 615, 479));
        QCOMPARE(f.Panel1->palette().color(QPalette::Window), QColor(0x00, 0xFF, 0x00));
        QCOMPARE(f.Panel2->palette().color(QPalette::Window), QColor(0x00, 0xFF, 0xFF));
        QCOMPARE(f.Panel3->palette().color(QPalette::Window), QColor(0xFF, 0xFF, 0x00));
        for (QFrame* panel : {f.Panel1, f.Panel2, static_cast<QFrame*>(f.Panel3)}) {
            QCOMPARE(panel->frameShadow(), QFrame::Raised);
            QCOMPARE(panel->lineWidth(), 1);
        }
        const QList<std::tuple<QPushButton*, QRect, const char*>> buttons = {
            {f.Button1, {16, 16, 129, 41}, "Paramètres"},
            {f.Button3, {328, 8, 177, 49}, "Nouvelle partie"},
            {f.Button2, {536, 16, 201, 41}, "Rappel des règles"}};
        for (const auto& [button, place, caption] : buttons) {
            QCOMPARE(button->geometry(), place);
            QCOMPARE(button->text(), QString::fromUtf8(caption));
            QCOMPARE(button->font().pointSize(), 14);
            QCOMPARE(button->parentWidget(), f.Panel1);
        }
        QCOMPARE(f.Button1->nextInFocusChain(), f.Button2);
        QCOMPARE(f.Button2->nextInFocusChain(), f.Button3);
        QCOMPARE(f.Label12->pos(), QPoint(112, 72));
        QCOMPARE(f.Label12->font().family(), QString("Comic Sans MS"));
        QCOMPARE(f.Label12->font().pointSize(), 10);
        QVERIFY(f.Label12->font().bold());
        QCOMPARE(f.Label1->font().pointSize(), 14);
        QCOMPARE(f.Label1->parentWidget(), f.Panel2);
        QCOMPARE(f.Label11->parentWidget(), static_cast<QWidget*>(f.Panel3));
        QVERIFY(f.Label11->isHidden());
        QCOMPARE(f.Panel3->wordFont().pointSize(), 16);
        QVERIFY(f.Panel3->wordFont().bold());
        QVERIFY(!f.Timer1->isActive());
        QCOMPARE(f.Timer1->interval(), 1000);
        QCOMPARE(f.Timer1->timerType(), Qt::PreciseTimer);
        // The slots are found by name, whatever the case.
        QCOMPARE(f.ze_label(3), static_cast<QWidget*>(f.Label3));
        QCOMPARE(f.ze_label(10), static_cast<QWidget*>(f.Label10));
        QCOMPARE(f.ze_label(13), nullptr);
    }

    // The window has a fixed border with a maximize button where the window system allows it
    // (Windows), and maximized, its panels follow their alignments.
    void maximizing_grows_the_panels_by_their_alignments() {
        Game g;
        g.writeParams(defaultParams());
        g.show(1);
        QCOMPARE(g.form1.size(), QSize(776, 584));
#ifdef Q_OS_WIN
        const LONG_PTR style =
            GetWindowLongPtrW(reinterpret_cast<HWND>(g.form1.winId()), GWL_STYLE);
        QVERIFY2(!(style & WS_THICKFRAME), "a border that can be dragged");
        QVERIFY(style & WS_MAXIMIZEBOX);
        QVERIFY(style & WS_MINIMIZEBOX);
        QVERIFY(style & WS_SYSMENU);
#endif
        g.form1.showMaximized();
        QTRY_VERIFY_WITH_TIMEOUT(g.form1.width() > 776 && g.form1.height() > 584, patience_ms);
        QTRY_COMPARE_WITH_TIMEOUT(g.form1.Panel1->geometry(), QRect(0, 0, g.form1.width(), 105),
                                  patience_ms);
        const int below = g.form1.height() - 105;
        QCOMPARE(g.form1.Panel2->geometry(), QRect(0, 105, 161, below));
        QCOMPARE(g.form1.Panel3->geometry(), QRect(161, 105, g.form1.width() - 161, below));
        // A new word is placed within the play area's size of the moment.
        g.form1.Timer1->setInterval(100000);
        // Some of them reach past where the play area ended before.
        g.ticks(100);
        const QFontMetrics room(g.form1.Label1->font());
        int right_most = 0;
        for (std::size_t i = 0; i < 100; ++i)
            right_most =
                std::max(right_most, g.word(i).box.left + room.horizontalAdvance(g.caption(i)));
        QVERIFY2(right_most > 615, qPrintable(QString::number(right_most)));
    }

    void first_show_on_a_new_machine() {
        Game g;
        QDir(g.home.path()).rmdir("brv"); // no data folder yet
        int sounds_before_box = -1;
        g.show(1, {countingSounds(g.log, sounds_before_box, ModalScript::click("OK"))});
        QCOMPARE(g.seen, (QStringList{rules_title, "Erreur"}));
        QCOMPARE(g.boxes[1].text, params_damaged);
        QCOMPARE(g.boxes[1].buttons, QStringList{"OK"});
        QCOMPARE(sounds_before_box, 1); // the sound comes before the box
        QCOMPARE(g.log.beeps, QList<Beep>{Beep::Error});
        QCOMPARE(g.home.read("brv/params"), defaultParams());
        QVERIFY(g.form1.isVisible());
        QVERIFY(g.form1.Timer1->isActive());
        QCOMPARE(g.form1.Timer1->interval(), 1000);
        QCOMPARE(g.targets().size(), 3);
        QCOMPARE(g.scoreLine(), score(0, 0, 0));
        QCOMPARE(g.form1.state().word_count, 1463);
    }

    void data_folder_that_cannot_be_made_ends_the_program() {
        Game g;
        QDir(g.home.path()).rmdir("brv");
        g.home.write("brv", "pas un dossier"); // a file where the folder should be
        QuitWatch quit;
        int sounds_before_box = -1;
        g.showAnswering(1, {countingSounds(g.log, sounds_before_box, ModalScript::click("OK"))});
        QCOMPARE(g.seen, QStringList{"Erreur"}); // no rules window
        QCOMPARE(g.boxes[0].text, data_folder_failed);
        QCOMPARE(g.boxes[0].buttons, QStringList{"OK"});
        QCOMPARE(sounds_before_box, 1);
        QCOMPARE(g.log.beeps, QList<Beep>{Beep::Error});
        QTRY_COMPARE_WITH_TIMEOUT(quit.requests, 1, patience_ms);
        QCOMPARE(g.home.read("brv"), QByteArray("pas un dossier"));
        QVERIFY(!g.form1.Timer1->isActive());
        QVERIFY(g.targets().join("").isEmpty());
    }

    // The first new game cannot write the parameters file: its error goes to the general
    // error report, and the window shows without a game; a new game meets the same.
    void first_set_up_that_fails() {
        Game g;
        QVERIFY(QDir(g.home.path()).mkpath("brv/params")); // a folder where the file should be
        QuitWatch quit;
        int sounds_before_box = -1;
        g.show(13, {countingSounds(g.log, sounds_before_box, ModalScript::click("OK")),
                    ModalScript::click("OK")});
        QCOMPARE(g.seen, (QStringList{rules_title, "Erreur", "Brivane 1"}));
        QCOMPARE(g.boxes[1].text, params_damaged);
        QCOMPARE(sounds_before_box, 1);
        const QString report = QString::fromUtf8("Impossible de créer le fichier %1.")
                                   .arg(QDir::toNativeSeparators(g.home.paramsFile()));
        QCOMPARE(g.boxes[2].text, report);
        QCOMPARE(g.boxes[2].buttons, QStringList{"OK"});
        QCOMPARE(g.log.beeps, (QList<Beep>{Beep::Error, Beep::Error}));
        QVERIFY(g.form1.isVisible());
        QVERIFY(!g.form1.Timer1->isActive());
        for (QLabel* slot : g.slotLabels())
            QVERIFY(slot->text().isEmpty());
        QTest::qWait(g.form1.Timer1->interval() + 300);
        QCOMPARE(g.form1.words().size(), 0u); // no word ever comes
        QCOMPARE(quit.requests, 0);

        g.log.beeps.clear();
        ModalScript script;
        script.then(ModalScript::click("OK")).then(ModalScript::click("OK"));
        g.form1.Button3->click();
        script.finish();
        QVERIFY(!script.timedOut());
        QCOMPARE(script.titles(), (QStringList{"Erreur", "Brivane 1"}));
        QCOMPARE(script.seen()[1].text, report);
        QCOMPARE(g.log.beeps, (QList<Beep>{Beep::Error, Beep::Error}));
        QVERIFY(!g.form1.Timer1->isActive());
        QCOMPARE(g.form1.words().size(), 0u);
    }

    void first_show_with_good_parameters_opens_no_box() {
        Game g;
        g.writeParams(g.params(250, 20, 10, 50, g.writeWords("un\r\ndeux\r\ntrois\r\n")));
        g.show(2);
        QCOMPARE(g.seen, QStringList{rules_title});
        QVERIFY(g.log.beeps.isEmpty());
        QCOMPARE(g.form1.Timer1->interval(), 250);
        const QStringList targets = g.targets();
        QCOMPARE(targets.size(), 10);
        for (const QString& t : targets)
            QVERIFY(t == "un" || t == "deux");
        // Slot tops follow the column arithmetic.
        const int h = g.form1.state().line_height;
        const int gap = (479 - 10 * h) / 11;
        QCOMPARE(g.form1.Label1->y(), gap);
        QCOMPARE(g.form1.Label10->y(), gap * 10 + 9 * h);
        const int w = g.form1.Label1->fontMetrics().horizontalAdvance(g.form1.Label1->text());
        QCOMPARE(g.form1.Label1->x(), (161 - w) / 2);
    }

    void hand_edited_values_come_into_range_data() {
        QTest::addColumn<QByteArray>("numbers"); // lines 1 to 4 of the file
        QTest::addColumn<int>("interval");
        QTest::addColumn<int>("shown_slots");
        QTest::addColumn<int>("mark"); // the mark of one right answer: 20 for a one-word game
        QTest::newRow("zeros") << QByteArray("0\r\n0\r\n0\r\n50\r\n") << 100 << 1 << 20;
        QTest::newRow("negative") << QByteArray("-5\r\n-3\r\n-1\r\n50\r\n") << 100 << 1 << 20;
        QTest::newRow("too many targets")
            << QByteArray("50\r\n10\r\n15\r\n50\r\n") << 50 << 10 << 2;
        QTest::newRow("twelve targets")
            << QByteArray("$64\r\n40\r\n12\r\n50\r\n") << 100 << 10 << 0;
    }

    // Values that only a hand-edited file can hold are taken as they are read for a new game,
    // brought into what the game can play, without a box and without a rewrite.
    void hand_edited_values_come_into_range() {
        QFETCH(QByteArray, numbers);
        QFETCH(int, interval);
        QFETCH(int, shown_slots);
        QFETCH(int, mark);
        Game g;
        const QByteArray file = numbers + cp1252("Liste par défaut") + "\r\n";
        g.writeParams(file);
        g.show(21);
        QCOMPARE(g.seen, QStringList{rules_title});
        QVERIFY(g.log.beeps.isEmpty());
        QCOMPARE(g.home.read("brv/params"), file);
        QCOMPARE(g.form1.Timer1->interval(), interval);
        QCOMPARE(g.targets().size(), shown_slots);
        QVERIFY(!g.targets().contains(QString()));
        QVERIFY(g.form1.Timer1->isActive());
        g.form1.Timer1->setInterval(100000); // ticks come from the test from here on
        g.tick();
        g.press(0, g.answer(0, true));
        QCOMPARE(g.scoreLine(), score(1, 0, mark));
    }

    void a_whole_game() {
        Game g;
        g.writeParams(g.params(10000, 4, 2, 50, g.writeWords("chat\r\nchien\r\nloup\r\nours\r\n")));
        g.show(7);
        g.log.beeps.clear();
        // What the player sees as each sound plays: the score line and the counters.
        g.log.note = [&g] {
            return g.scoreLine() + QString(" / %1 %2")
                                       .arg(g.form1.state().right_count)
                                       .arg(g.form1.state().wrong_count);
        };
        g.ticks(4);
        QCOMPARE(g.form1.words().size(), 4u);
        for (std::size_t i = 0; i < 4; ++i) {
            QCOMPARE(QString::fromStdString(g.word(i).name), QString("l%1").arg(i + 1));
            QVERIFY(g.word(i).visible);
        }
        QCOMPARE(g.scoreLine(), score(0, 0, 0)); // a word shown does not rewrite it
        QVERIFY(g.log.beeps.isEmpty());

        // Each press is judged on the top word under the pointer; the word then hides.
        // Stack order matters when words overlap: answer from the top down.
        g.press(3, g.answer(3, true));
        QCOMPARE(g.scoreLine(), score(1, 0, 5));
        g.press(2, g.answer(2, false));
        QCOMPARE(g.scoreLine(), score(1, 1, 0));
        g.press(1, Qt::MiddleButton);
        QCOMPARE(g.scoreLine(), score(1, 2, -5));
        // The whole line shows on the screen, as the same text drawn alone.
        QVERIFY(g.scoreLineMismatch() < 0.01);
        // Each sound came before its answer changed the counters and the score line.
        QCOMPARE(g.log.beeps, (QList<Beep>{Beep::Information, Beep::Error, Beep::Error}));
        QCOMPARE(g.log.notes, (QStringList{score(0, 0, 0) + " / 0 0", score(1, 0, 5) + " / 1 0",
                                           score(1, 1, 0) + " / 1 1"}));
        QVERIFY(!g.word(3).visible && !g.word(2).visible && !g.word(1).visible);
        QVERIFY(g.word(0).visible); // never answered

        // A press where only hidden words lie does nothing.
        const auto& words = g.form1.words();
        QPoint empty(-1, -1);
        for (std::size_t i = 1; i < 4 && empty.x() < 0; ++i) {
            const auto& box = g.word(i).box;
            for (int x = box.left; x < box.left + box.width && empty.x() < 0; ++x)
                if (words.top_at(x, box.top + box.height / 2) == game::WordPile::none)
                    empty = {x, box.top + box.height / 2};
        }
        QVERIFY(empty.x() >= 0);
        QTest::mouseClick(g.form1.Panel3, Qt::LeftButton, {}, empty);
        QTest::mouseClick(g.form1.Panel3, Qt::RightButton, {}, empty);
        // Nor does a button that is none of the three.
        g.press(0, Qt::BackButton);
        QCOMPARE(g.scoreLine(), score(1, 2, -5));
        QCOMPARE(g.log.beeps.size(), 3);
        QVERIFY(g.word(0).visible);

        // The fifth tick ends the game, the timer stopped: sound, "Fin !", then the question;
        // "&Oui" plays again.
        g.log.beeps.clear();
        g.log.note = {};
        int sounds_before_box = -1;
        bool stopped_at_end = false;
        ModalScript script;
        script.then(countingSounds(g.log, sounds_before_box, ModalScript::key(Qt::Key_Return)))
            .then(ModalScript::inspect(
                [&](QWidget*) { stopped_at_end = !g.form1.Timer1->isActive(); },
                ModalScript::click("&Oui")));
        g.tick();
        script.finish();
        QVERIFY(!script.timedOut());
        QCOMPARE(script.titles(), (QStringList{"Brivane 1", "Confirmation"}));
        QCOMPARE(script.seen()[0].text, QString("Fin !"));
        QCOMPARE(script.seen()[0].buttons, QStringList{"OK"});
        QCOMPARE(script.seen()[1].text, QString("Recommencer une partie ?"));
        QCOMPARE(script.seen()[1].buttons, (QStringList{"&Oui", "&Non"}));
        QCOMPARE(sounds_before_box, 1);
        QVERIFY(stopped_at_end);
        QCOMPARE(g.log.beeps, QList<Beep>{Beep::Information});
        // A new game: no word left, counters at zero, timer running; labels from l1 again.
        QCOMPARE(g.form1.words().size(), 0u);
        QCOMPARE(g.scoreLine(), score(0, 0, 0));
        QVERIFY(g.form1.Timer1->isActive());
        g.tick();
        QCOMPARE(QString::fromStdString(g.word(0).name), QString("l1"));
    }

    // The score line shows whole however wide its numbers grow: three-digit counters and a
    // negative two-digit score.
    void the_widest_score_line_shows_whole() {
        Game g;
        g.writeParams(
            g.params(10000, 400, 2, 50, g.writeWords("chat\r\nchien\r\nloup\r\nours\r\n")));
        g.show(11);
        for (std::size_t i = 0; i < 400; ++i) {
            g.tick();
            g.press(i, g.answer(i, i < 100));
        }
        QCOMPARE(g.scoreLine(), score(100, 300, -10));
        QVERIFY(g.scoreLineMismatch() < 0.01);
        // Every column of it: the end of "/20" too.
        QCOMPARE(g.scoreLineInk(), g.wholeScoreLineInk());
    }

    void a_word_answers_on_every_letter_data() {
        QTest::addColumn<bool>("last"); // pressed on its last letter, or on its first
        QTest::newRow("first letter") << false;
        QTest::newRow("last letter") << true;
    }

    // A long word answers a press wherever its letters are drawn, its right end as well as
    // its left.
    void a_word_answers_on_every_letter() {
        QFETCH(bool, last);
        Game g;
        g.writeParams(g.params(10000, 2, 1, 100, g.writeWords("anticonstitutionnellement\r\n")));
        g.show(5);
        g.tick();
        const auto& box = g.word(0).box;
        QVERIFY2(box.width > 5 * 32, qPrintable(QString::number(box.width))); // many cells wide
        const QList<QPoint> letters = ink(
            *g.form1.Panel3, {box.left, box.top, box.width, box.height}, QColor(0xFF, 0xFF, 0x00));
        QVERIFY(!letters.isEmpty());
        const QPoint at =
            *std::max_element(letters.begin(), letters.end(), [last](QPoint a, QPoint b) {
                return last ? a.x() < b.x() : a.x() > b.x();
            });
        QVERIFY2(last ? at.x() > box.left + box.width - 20 : at.x() < box.left + 20,
                 qPrintable(QString("%1 in %2+%3").arg(at.x()).arg(box.left).arg(box.width)));
        QTest::mouseClick(g.form1.Panel3, Qt::LeftButton, {}, at);
        QCOMPARE(g.scoreLine(), score(1, 0, 10));
        QVERIFY(!g.word(0).visible);
        QVERIFY(ink(*g.form1.Panel3, {box.left, box.top, box.width, box.height},
                    QColor(0xFF, 0xFF, 0x00))
                    .isEmpty()); // gone from the screen too
    }

    void declining_another_game_ends_it_data() {
        QTest::addColumn<ModalScript::Action>("answer");
        QTest::newRow("&Non") << ModalScript::click("&Non");
        QTest::newRow("Escape") << ModalScript::key(Qt::Key_Escape);
        QTest::newRow("close box") << ModalScript::closeBox();
    }

    void declining_another_game_ends_it() {
        QFETCH(ModalScript::Action, answer);
        Game g;
        g.writeParams(g.params(10000, 1, 1, 100, g.writeWords("seul\r\n")));
        g.show(3);
        QuitWatch quit;
        g.tick();
        QCOMPARE(g.form1.words().size(), 1u);
        QCOMPARE(g.caption(0), QString("seul"));
        ModalScript script;
        script.then(ModalScript::click("OK")).then(answer);
        g.tick();
        script.finish();
        QVERIFY(!script.timedOut());
        QCOMPARE(script.titles(), (QStringList{"Brivane 1", "Confirmation"}));
        QTRY_COMPARE_WITH_TIMEOUT(quit.requests, 1, patience_ms);
        QVERIFY(!g.form1.Timer1->isActive()); // no new game:
        QCOMPARE(g.form1.words().size(), 1u); // the last words stay until the end
    }

    // A word nearly as wide as the play area in the slots' font, and wider in its own bold
    // font: the room for each word is the play area less the word's extent in the font of the
    // first slot, so the words reach the last pixel of that room and never pass it.
    void words_stay_inside_the_room_measured_in_the_slot_font() {
        Game g;
        const QFontMetrics slot_font(g.form1.Label1->font());
        const QFontMetrics own_font(g.form1.Panel3->wordFont());
        const int width = g.form1.Panel3->width();
        const int height = g.form1.Panel3->height();
        QString long_word = "m";
        while (slot_font.horizontalAdvance(long_word + "m") < width - 12)
            long_word += "m";
        const int room_x = width - slot_font.horizontalAdvance(long_word);
        const int room_y = height - slot_font.height();
        QVERIFY(room_x >= 12 && room_x < 40);
        QVERIFY(own_font.horizontalAdvance(long_word) > width); // the word's own font is wider
        QVERIFY(own_font.height() > slot_font.height());        // and taller
        g.writeParams(g.params(10000, 1000, 1, 50, g.writeWords(long_word.toLatin1() + "\r\n")));
        g.show(17);
        g.ticks(1000);
        QCOMPARE(g.form1.words().size(), 1000u);
        int right_most = 0, lowest = 0;
        for (std::size_t i = 0; i < 1000; ++i) {
            const game::WordLabel& w = g.word(i);
            QCOMPARE(g.caption(i), long_word);
            QVERIFY(w.box.left >= 0 && w.box.left <= room_x - 1);
            QVERIFY(w.box.top >= 0 && w.box.top <= room_y - 1);
            right_most = std::max(right_most, w.box.left);
            lowest = std::max(lowest, w.box.top);
        }
        QCOMPARE(right_most, room_x - 1);
        // Lower than a room measured in the word's own font would allow.
        QVERIFY2(lowest >= height - own_font.height(), qPrintable(QString::number(lowest)));
    }

    void every_answer_of_a_target_only_game() {
        // With 100 %, every word is a target word: left is right, right and middle are wrong.
        Game g;
        g.writeParams(g.params(10000, 3, 1, 100, g.writeWords("a\r\nb\r\nc\r\nd\r\n")));
        g.show(11);
        g.ticks(3);
        const QString target = g.targets().front();
        for (std::size_t i = 0; i < 3; ++i)
            QCOMPARE(g.caption(i), target);
        g.press(2, Qt::LeftButton);
        g.press(1, Qt::RightButton);
        g.press(0, Qt::MiddleButton);
        QCOMPARE(g.scoreLine(), score(1, 2, -7));
    }

    void double_click_answers_the_top_word_then_what_lies_beneath() {
        Game g;
        g.writeParams(g.params(10000, 200, 3, 50, QString::fromUtf8("Liste par défaut")));
        g.show(5);
        g.ticks(120);
        const auto& words = g.form1.words();
        // A point inside exactly one word, and a point inside exactly two.
        auto covering = [&](QPoint p) {
            int n = 0;
            for (const auto& w : words.labels())
                n += w.visible && w.box.contains(p.x(), p.y());
            return n;
        };
        auto find_point = [&](int n) {
            for (int x = 0; x < 615; x += 3)
                for (int y = 0; y < 479; y += 3)
                    if (covering({x, y}) == n)
                        return QPoint(x, y);
            return QPoint(-1, -1);
        };
        auto answers = [&] { return g.form1.state().right_count + g.form1.state().wrong_count; };
        // What a window system delivers for a double click: press, release, double click.
        auto double_click = [&](QPoint at) {
            QTest::mouseClick(g.form1.Panel3, Qt::LeftButton, {}, at);
            QTest::mouseDClick(g.form1.Panel3, Qt::LeftButton, {}, at);
        };
        const QPoint twice = find_point(2);
        QVERIFY(twice.x() >= 0);
        const auto top = words.top_at(twice.x(), twice.y());
        double_click(twice);
        QCOMPARE(answers(), 2);
        QVERIFY(!words[top].visible);
        QCOMPARE(covering(twice), 0);
        const QPoint single = find_point(1);
        QVERIFY(single.x() >= 0);
        double_click(single);
        QCOMPARE(answers(), 3);
    }

    void new_game_command_starts_over() {
        Game g;
        g.writeParams(g.params(10000, 30, 2, 50, g.writeWords("a\r\nb\r\nc\r\nd\r\n")));
        g.show(9);
        g.ticks(5);
        g.press(4, Qt::LeftButton);
        g.log.beeps.clear();
        g.form1.Button3->click();
        QCOMPARE(g.form1.words().size(), 0u);
        QCOMPARE(g.scoreLine(), score(0, 0, 0));
        QVERIFY(g.form1.Timer1->isActive());
        QVERIFY(g.log.beeps.isEmpty());
        g.tick();
        QCOMPARE(g.word(0).name, std::string("l1"));
    }

    void rules_command_pauses_for_a_full_interval() {
        Game g;
        g.writeParams(g.params(300, 100, 2, 50, g.writeWords("a\r\nb\r\nc\r\nd\r\n")));
        g.show(4);
        QTRY_COMPARE_WITH_TIMEOUT(g.form1.words().size(), 1u, patience_ms);
        const auto words_before = g.form1.words().size();
        bool timer_stopped = false;
        ModalScript script;
        script.then([&](QWidget* modal) {
            timer_stopped = !g.form1.Timer1->isActive();
            QTest::qWait(700); // more than two intervals: no word may come meanwhile
            ModalScript::click("OK")(modal);
        });
        g.form1.Button2->click();
        script.finish();
        QElapsedTimer since_close;
        since_close.start();
        QVERIFY(!script.timedOut());
        QCOMPARE(script.titles(), QStringList{rules_title});
        QVERIFY(timer_stopped);
        QCOMPARE(g.form1.words().size(), words_before);
        QVERIFY(g.form1.Timer1->isActive());
        QTRY_COMPARE_WITH_TIMEOUT(g.form1.words().size(), words_before + 1, patience_ms);
        QVERIFY2(since_close.elapsed() >= 280, qPrintable(QString::number(since_close.elapsed())));
    }

    void parameters_then_retry_keeps_the_game() {
        Game g;
        const QString list = g.writeWords("a\r\nb\r\nc\r\nd\r\n");
        g.writeParams(g.params(10000, 30, 2, 50, list));
        g.show(6);
        g.ticks(2);
        const QStringList targets = g.targets();
        bool paused = false;
        ModalScript script;
        script
            .then([&](QWidget*) {
                paused = !g.form1.Timer1->isActive();
                g.form2.SpinEdit2->setValue(7);
                g.form2.Edit1->setText("absent.txt");
                g.form2.BitBtn1->click();
            })
            .then(ModalScript::inspect(
                [&](QWidget*) { paused = paused && !g.form1.Timer1->isActive(); },
                ModalScript::click("&Retenter")));
        g.form1.Button1->click();
        script.finish();
        QVERIFY(!script.timedOut());
        QCOMPARE(script.titles(), (QStringList{params_title, "Confirmation"}));
        QCOMPARE(script.seen()[1].text, QString("Reprendre la partie ou abandonner ?"));
        QCOMPARE(script.seen()[1].buttons, (QStringList{"&Abandonner", "&Retenter"}));
        QVERIFY(paused);
        QVERIFY(g.form1.Timer1->isActive());
        QCOMPARE(g.form1.state().words_per_game, 30);
        QCOMPARE(g.targets(), targets);
        QCOMPARE(g.form1.words().size(), 2u);
        QCOMPARE(g.home.read("brv/params"), QByteArray("10000\r\n7\r\n2\r\n50\r\nabsent.txt\r\n"));

        // Abandoning now reads the file: the bad list sends the player to the parameters
        // before any word; a list chosen there is used.
        g.log.beeps.clear();
        int sounds_before_box = -1;
        ModalScript again;
        again.then(ModalScript::click("Annuler"))
            .then(ModalScript::key(Qt::Key_Return)) // "&Abandonner" has the focus
            .then(countingSounds(g.log, sounds_before_box, ModalScript::click("OK")))
            .then([&](QWidget*) { // the parameters, to change it
                g.form2.Edit1->setText(list);
                g.form2.BitBtn1->click();
            });
        g.form1.Button1->click();
        again.finish();
        QVERIFY(!again.timedOut());
        QCOMPARE(again.titles(),
                 (QStringList{params_title, "Confirmation", "Erreur", params_title}));
        QCOMPARE(again.seen()[2].text, list_invalid);
        QCOMPARE(sounds_before_box, 1);
        QCOMPARE(g.log.beeps, QList<Beep>{Beep::Error});
        QCOMPARE(g.form1.words().size(), 0u);
        QCOMPARE(g.form1.state().words_per_game, 7);
        QCOMPARE(g.form1.state().word_count, 4);
        QVERIFY(g.form1.Timer1->isActive());
    }

    void closing_the_resume_box_abandons() {
        Game g;
        g.writeParams(g.params(10000, 30, 2, 50, g.writeWords("a\r\nb\r\nc\r\n\r\n")));
        g.show(8);
        g.tick();
        g.writeParams(g.params(2000, 12, 3, 50, g.writeWords("x\r\ny\r\n\r\n")));
        ModalScript script;
        script
            .then(ModalScript::key(Qt::Key_Escape)) // Escape closes the dialog: Annuler
            .then(ModalScript::closeBox());
        g.form1.Button1->click();
        script.finish();
        QVERIFY(!script.timedOut());
        QCOMPARE(g.form1.words().size(), 0u);
        QCOMPARE(g.form1.Timer1->interval(), 2000);
        const QStringList targets = g.targets();
        QCOMPARE(targets.size(), 3);
        for (const QString& t : targets)
            QVERIFY(t == "x" || t == "y");
    }

    // A whole run, every window and box answered as a player would: a start whose list cannot
    // be loaded, the parameters dialog and its file dialog, play, the rules and the parameters
    // in the middle of a game, a parameters file that cannot be written, two ends of game. The
    // program waits for none of its windows in an event loop of their own.
    void a_whole_run_enters_no_nested_event_loop() {
        QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs); // answerable here
        NestedLoopWatch watch;
        Game g;
        QuitWatch quit;
        const QString list = g.writeWords("a\r\nb\r\nc\r\nd\r\n");
        g.writeParams(g.params(10000, 2, 2, 50, g.home.file("absent.txt")));
        QString file_dialog_title;
        const ModalScript::Action pick = [&](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            QVERIFY(dialog);
            file_dialog_title = dialog->windowTitle();
            dialog->setDirectory(QFileInfo(list).path());
            dialog->findChild<QLineEdit*>("fileNameEdit")->setText(QFileInfo(list).fileName());
            static_cast<QDialog*>(dialog)->done(QDialog::Accepted);
            // Back in the parameters dialog, which holds the list picked.
            QCOMPARE(QApplication::activeModalWidget(), &g.form2);
            QCOMPARE(g.form2.Edit1->text(), QDir::toNativeSeparators(list));
            g.form2.BitBtn1->click();
        };
        g.show(7, {ModalScript::click("OK"), ModalScript::click("Parcourir"), pick});
        QCOMPARE(g.seen, (QStringList{rules_title, "Erreur", params_title, file_dialog_title}));
        QVERIFY(g.form1.isVisible());
        QCOMPARE(g.form1.state().word_count, 4);
        QVERIFY(g.form1.Timer1->isActive());

        // Each window of a game, as it shows, keeps the player away from the game window.
        WindowBlockWatch blocked(g.form1);
        int unblocked_windows = 0;
        auto blocking = [&](ModalScript::Action action) {
            return ModalScript::inspect([&](QWidget*) { unblocked_windows += !blocked.blocked; },
                                        std::move(action));
        };
        auto command = [&](QPushButton* button, const QList<ModalScript::Action>& answers) {
            ModalScript script;
            for (const auto& action : answers)
                script.then(blocking(action));
            button->click();
            script.finish();
            [&] { QVERIFY(!script.timedOut()); }();
            return script.titles();
        };
        g.tick();
        g.press(0, g.answer(0, true));
        QCOMPARE(command(g.form1.Button2, {ModalScript::click("OK")}), QStringList{rules_title});
        // A folder where the file should be: OK in the dialog is reported, then the question.
        QVERIFY(QFile::remove(g.home.paramsFile()));
        QVERIFY(QDir().mkpath(g.home.paramsFile()));
        QCOMPARE(command(g.form1.Button1, {ModalScript::click("OK"), ModalScript::click("OK"),
                                           ModalScript::click("&Retenter")}),
                 (QStringList{params_title, "Brivane 1", "Confirmation"}));
        QCOMPARE(g.form1.words().size(), 1u);
        QVERIFY(QDir().rmdir(g.home.paramsFile()));
        g.writeParams(g.params(10000, 2, 2, 50, list));
        QCOMPARE(command(g.form1.Button1,
                         {ModalScript::click("Annuler"), ModalScript::click("&Abandonner")}),
                 (QStringList{params_title, "Confirmation"}));
        QCOMPARE(g.form1.words().size(), 0u);
        // Two games to their end: another one, then none.
        for (const char* again : {"&Oui", "&Non"}) {
            g.ticks(2);
            ModalScript end;
            end.then(blocking(ModalScript::click("OK"))).then(blocking(ModalScript::click(again)));
            g.tick();
            end.finish();
            QVERIFY(!end.timedOut());
            QCOMPARE(end.titles(), (QStringList{"Brivane 1", "Confirmation"}));
        }
        QTRY_COMPARE_WITH_TIMEOUT(quit.requests, 1, patience_ms);
        QCOMPARE(unblocked_windows, 0);
        QVERIFY(watch.events() > 0);
        QCOMPARE(watch.deepest(), 0);
    }

    void lists_that_cannot_be_played_data() {
        QTest::addColumn<QByteArray>("words"); // "-": no such file
        QTest::newRow("missing") << QByteArray("-");
        QTest::newRow("blank lines") << QByteArray("   \r\n\t\r\n\r\nmot\r\n");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("empty name") << QByteArray("=");
    }

    // The error box, then the parameters dialog, before any word; the set-up starts over with
    // what the dialog saved.
    void lists_that_cannot_be_played() {
        QFETCH(QByteArray, words);
        Game g;
        QString list = words == "-" ? g.home.file("absent.txt") : g.writeWords(words);
        if (words == "=")
            list.clear();
        g.writeParams(g.params(1000, 10, 2, 50, list));
        int shown_meanwhile = -1;
        g.show(12, {ModalScript::click("OK"),
                    ModalScript::click("Annuler"), // the same list: the same error again
                    ModalScript::click("OK"), [&](QWidget*) {
                        shown_meanwhile = int(g.form1.words().size());
                        g.form2.Button2->click();
                        g.form2.BitBtn1->click();
                    }});
        QCOMPARE(g.seen,
                 (QStringList{rules_title, "Erreur", params_title, "Erreur", params_title}));
        QCOMPARE(g.log.beeps, (QList<Beep>{Beep::Error, Beep::Error}));
        QCOMPARE(shown_meanwhile, 0);
        QCOMPARE(g.form1.state().word_count, 1463);
        QVERIFY(g.form1.Timer1->isActive());
    }
};

BRV_MAIN_IN_EVENT_LOOP(GameWindowTest)
#include "test_game_window.moc"
