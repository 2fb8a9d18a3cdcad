// SPDX-FileCopyrightText: 2026 The Brivane developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Bad files and a failed set-up, as a player meets them: boxes, never a hang, and no word
// while there is no game.
#include "game_windows.h"
#include "modal.h"
#include "screen.h"
#include "support.h"
#include "ui/game_window.h"
#include "ui/number_field.h"
#include "ui/parameters_dialog.h"
#include "ui/play_area.h"
#include "ui/rules_window.h"

#include <QClipboard>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <sys/stat.h>

using ui::Beep;

namespace {

const QString rules_title = QString::fromUtf8("Brivane n°1 - Règles");
const QString params_title = QString::fromUtf8("Brivane n°1 - Paramètres");
const QString cannot_create = QString::fromUtf8("Impossible de créer le fichier ");

// The three windows on a temporary home folder, sounds recorded.
struct Game : GameWindows {
    static QByteArray params(int targets, const QString& list) {
        return "1000\r\n20\r\n" + QByteArray::number(targets) + "\r\n50\r\n" +
               QByteArray(ui::to_cp1252(list).c_str()) + "\r\n";
    }
    // Shows the game window; the rules window and then `more` answer what opens.
    QList<SeenModal> show(const QList<ModalScript::Action>& more = {}) {
        ModalScript script;
        script.then(ModalScript::click("OK"));
        for (const auto& action : more)
            script.then(action);
        form1.random().seed(3);
        form1.show();
        [&] {
            script.finish();
            QVERIFY(!script.timedOut());
            QVERIFY(script.done());
        }();
        return script.seen();
    }
    // Clicks a command; `answers` answer the windows it opens.
    QStringList command(QPushButton* button, const QList<ModalScript::Action>& answers) {
        ModalScript script;
        for (const auto& action : answers)
            script.then(action);
        button->click();
        [&] {
            script.finish();
            QVERIFY(!script.timedOut());
            QVERIFY(script.done());
        }();
        return script.titles();
    }
    QStringList targets() const {
        QStringList out;
        for (QLabel* slot : {form1.Label1, form1.Label2, form1.Label3, form1.Label4, form1.Label5,
                             form1.Label6, form1.Label7, form1.Label8, form1.Label9, form1.Label10})
            if (slot->isVisible())
                out << slot->text();
        return out;
    }
    // Waits three word intervals, as a player would, and tells how many words came.
    std::size_t wordsAfterAWhile() {
        QTest::qWait(3 * form1.Timer1->interval());
        return form1.words().size();
    }
};

} // namespace

class RobustnessTest : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase() {
        QFont::insertSubstitution("MS Sans Serif", "Liberation Sans");
        QFont::insertSubstitution("Comic Sans MS", "Comic Neue");
    }

    void parameters_file_that_is_no_file_data() {
        QTest::addColumn<QString>("kind");
        QTest::newRow("named pipe") << "fifo";
        QTest::newRow("folder") << "folder";
        QTest::newRow("link to a USB stick not plugged in") << "link";
    }

    // The start says the file is damaged, then that it cannot be written; no game is set up,
    // and neither the rules nor "&Retenter" start one: no word comes until a new game.
    void parameters_file_that_is_no_file() {
        QFETCH(QString, kind);
        Game g;
        const QString params = g.home.paramsFile();
        if (kind == "fifo")
            QCOMPARE(::mkfifo(QFile::encodeName(params).constData(), 0666), 0);
        else if (kind == "link")
            QVERIFY(QFile::link(g.home.file("stick/params"), params));
        else
            QVERIFY(QDir().mkpath(params));
        const auto seen = g.show({ModalScript::click("OK"), ModalScript::click("OK")});
        QCOMPARE(seen.size(), 3);
        QCOMPARE(seen[1].title, QString("Erreur"));
        QVERIFY(seen[1].text.startsWith(QString::fromUtf8("Erreur ! Le fichier des paramètres")));
        QCOMPARE(seen[2].title, QString("Brivane 1"));
        QCOMPARE(seen[2].text, cannot_create + params + ".");
        QCOMPARE(g.log.beeps, (QList<Beep>{Beep::Error, Beep::Error}));
        QVERIFY(!g.form1.Timer1->isActive());

        QCOMPARE(g.command(g.form1.Button2, {ModalScript::click("OK")}), QStringList{rules_title});
        QVERIFY(!g.form1.Timer1->isActive());
        QCOMPARE(g.wordsAfterAWhile(), 0u);

        QStringList dialog_fields;
        QCOMPARE(g.command(g.form1.Button1, {ModalScript::inspect(
                                                 [&](QWidget*) {
                                                     dialog_fields =
                                                         QStringList{g.form2.SpinEdit2->text(),
                                                                     g.form2.Edit1->text()};
                                                 },
                                                 ModalScript::click("Annuler")),
                                             ModalScript::click("&Retenter")}),
                 (QStringList{params_title, "Confirmation"}));
        QCOMPARE(dialog_fields, (QStringList{"100", "list_mots.txt"})); // its silent defaults
        QVERIFY(!g.form1.Timer1->isActive());
        QCOMPARE(g.wordsAfterAWhile(), 0u);

        if (kind == "link") {
            QCOMPARE(QFileInfo(params).symLinkTarget(), g.home.file("stick/params"));
            QVERIFY(!QFileInfo::exists(g.home.file("stick")));
        }

        // Once the file is a file again, a new game starts.
        QVERIFY(QFile::remove(params) || QDir().rmdir(params));
        g.log.beeps.clear();
        QCOMPARE(g.command(g.form1.Button3, {ModalScript::click("OK")}), QStringList{"Erreur"});
        QVERIFY(g.form1.Timer1->isActive());
        QCOMPARE(g.home.read("brv/params"), defaultParams());
        QCOMPARE(g.targets().size(), 3);
    }

    // A pipe as the word list: the list box and the dialog, then the game with the list chosen.
    void word_list_that_is_a_pipe() {
        Game g;
        const QString pipe = g.home.file("mots");
        QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0666), 0);
        g.writeParams(Game::params(2, pipe));
        const auto seen = g.show({ModalScript::click("OK"), [&](QWidget*) {
                                      g.form2.Button2->click();
                                      g.form2.BitBtn1->click();
                                  }});
        QCOMPARE(seen.size(), 3);
        QCOMPARE(seen[1].title, QString("Erreur"));
        QVERIFY(seen[1].text.startsWith(QString::fromUtf8("Erreur ! La liste de mots")));
        QCOMPARE(seen[2].title, params_title);
        QCOMPARE(g.log.beeps, QList<Beep>{Beep::Error});
        QVERIFY(g.form1.Timer1->isActive());
        QCOMPARE(g.form1.state().word_count, 1463);
        QCOMPARE(g.targets().size(), 2); // what the file said
    }

    void words_as_they_are_written_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("shown");
        QTest::newRow("UTF-8") << QByteArray("ch\xC3\xA2teau\r\nch\xC3\xA2teau\r\n")
                               << QString::fromUtf8("château");
        QTest::newRow("UTF-16") << QByteArray("\xFF\xFE\xE9\0t\0\xE9\0\n\0\xE9\0t\0\xE9\0\n\0", 18)
                                << QString::fromUtf8("été");
        QTest::newRow("Windows-1252")
            << QByteArray("\xE9l\xE8ve\r\n\xE9l\xE8ve\r\n") << QString::fromUtf8("élève");
        QTest::newRow("markup") << QByteArray("<b>chat</b>\r\n<b>chat</b>\r\n")
                                << QString("<b>chat</b>");
        QTest::newRow("entity") << QByteArray("&lt;\r\n&lt;\r\n") << QString("&lt;");
    }

    // A target word and a word of the play area show the list's word, letter for letter, and
    // the slot is centred on the width of those letters.
    void words_as_they_are_written() {
        QFETCH(QByteArray, file);
        QFETCH(QString, shown);
        Game g;
        g.writeParams(Game::params(1, g.writeWords(file)));
        g.show();
        QCOMPARE(g.targets(), QStringList{shown});
        QLabel* slot = g.form1.Label1;
        const int width = slot->fontMetrics().horizontalAdvance(shown);
        QVERIFY2(qAbs(slot->sizeHint().width() - width) <= 1, // rounded up to whole pixels
                 qPrintable(QString::number(slot->sizeHint().width())));
        QCOMPARE(slot->x(), (161 - width) / 2);
        g.form1.Timer1->stop();
        g.form1.Timer1Timer();
        QCOMPARE(ui::from_cp1252(g.form1.words().caption(0)), shown);
        // The play area draws those letters, not what they would mean as markup.
        const game::Rect& box = g.form1.words()[0].box;
        const double share = mismatch(*g.form1.Panel3, {box.left, box.top, box.width, box.height},
                                      shown, g.form1.Panel3->wordFont(), QColor(0xFF, 0xFF, 0x00));
        QVERIFY2(share < 0.01, qPrintable(QString::number(share)));
    }

    // The list-name field holds one line: the line breaks of a paste are dropped where they
    // were, and the file gets five lines.
    void list_name_field_holds_one_line() {
        Game g;
        g.form2.setParamsPath(ui::to_path(g.home.paramsFile()));
        QString shown;
        ModalScript script;
        script.then([&](QWidget*) {
            QGuiApplication::clipboard()->setText("mots\r\nde\nclasse\r");
            g.form2.Edit1->setFocus();
            g.form2.Edit1->setText(QString::fromUtf8("C:/élèves/.txt"));
            g.form2.Edit1->setCursorPosition(10);
            QTest::keySequence(g.form2.Edit1, QKeySequence::Paste);
            QTest::keyClicks(g.form2.Edit1, "!");
            shown = g.form2.Edit1->text();
            g.form2.BitBtn1->click();
        });
        ui::open_modal(&g.form2, {});
        script.finish();
        QVERIFY(!script.timedOut());
        QCOMPARE(shown, QString::fromUtf8("C:/élèves/motsdeclasse!.txt"));
        const QByteArray file = g.home.read("brv/params");
        QCOMPARE(file.count("\r\n"), 5);
        QVERIFY(file.endsWith(cp1252("C:/élèves/motsdeclasse!.txt") + "\r\n"));
    }

    // Restoring the dialog after a minimize keeps the user's edits; opening it again
    // reloads the file.
    void a_show_by_the_window_system_keeps_the_edits() {
        Game g;
        g.form2.setParamsPath(ui::to_path(g.home.paramsFile()));
        g.writeParams(defaultParams());
        auto fields = [&] { return QStringList{g.form2.SpinEdit2->text(), g.form2.Edit1->text()}; };
        QStringList after_restore, after_reopening;
        {
            ModalScript script;
            script.then([&](QWidget*) {
                g.form2.SpinEdit2->editor()->setText("77");
                g.form2.Edit1->setText("mots.txt");
                g.form2.setWindowState(Qt::WindowMinimized);
                g.form2.setWindowState(Qt::WindowNoState);
                after_restore = fields();
                g.form2.BitBtn2->click();
            });
            ui::open_modal(&g.form2, {});
            script.finish();
            QVERIFY(!script.timedOut());
        }
        ModalScript script; // opened again by the program: the file's values
        script.then([&](QWidget*) {
            after_reopening = fields();
            g.form2.BitBtn2->click();
        });
        ui::open_modal(&g.form2, {});
        script.finish();
        QVERIFY(!script.timedOut());
        QCOMPARE(after_restore, (QStringList{"77", "mots.txt"}));
        QCOMPARE(after_reopening, (QStringList{"150", QString::fromUtf8("Liste par défaut")}));
    }

    // Text composed by an input method goes through the number field's rule, sound included.
    void composed_text_in_a_number_field_data() {
        QTest::addColumn<QString>("composed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("refused");
        QTest::newRow("dead key") << QString::fromUtf8("ê") << "12" << true;
        QTest::newRow("letters") << "3a"
                                 << "12" << true;
        QTest::newRow("digit") << "5"
                               << "125" << false;
        QTest::newRow("sign") << "-"
                              << "12-" << false;
    }
    void composed_text_in_a_number_field() {
        QFETCH(QString, composed);
        QFETCH(QString, shown);
        QFETCH(bool, refused);
        BeepLog log;
        ui::NumberField field(0, 100);
        field.show();
        field.editor()->setFocus();
        field.setValue(12);
        field.editor()->end(false);
        QInputMethodEvent preedit(QString::fromUtf8("^"), {});
        QApplication::sendEvent(field.editor(), &preedit);
        QInputMethodEvent commit;
        commit.setCommitString(composed);
        QApplication::sendEvent(field.editor(), &commit);
        QCOMPARE(field.text(), shown);
        QCOMPARE(log.beeps, refused ? QList<Beep>{Beep::Default} : QList<Beep>{});
    }
};

QTEST_MAIN(RobustnessTest)
#include "test_robustness.moc"
