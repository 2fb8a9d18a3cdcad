// SPDX-FileCopyrightText: 2026 The Brivane developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The parameters dialog and the rules window.
#include "modal.h"
#include "support.h"
#include "ui/flow.h"
#include "ui/number_field.h"
#include "ui/parameters_dialog.h"
#include "ui/rules_window.h"
#include "ui/widgets.h"

#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QtTest>

// Drives the parameters dialog and the rules window through their real widgets and checks what the
// player sees and what lands on disk. For the saving and reloading tests, a params file is put in
// a temporary home, the dialog is shown modally while a queued answer fills and closes it, and the
// file's bytes are then compared. Loading happens on showing, so a file has to be written before
// the dialog runs. Answers copy what they see into locals, and the test compares these after the
// dialog has closed. The remaining tests check fixed layout and texts, or that the rules window
// keeps its state between two showings.
class DialogsTest : public QObject {
    Q_OBJECT
  private:
    // One dialog bound to a params file of its own. The home is declared before the form, so the
    // form is destroyed first and the folder outlives it.
    struct Params {
        TempHome home;
        TForm2 form;
        Params() {
            // The folder must exist for OK to create the file in it; the write failure test below
            // shows the error a missing folder gives.
            QDir(home.path()).mkdir("brv");
            form.setParamsPath(ui::to_path(home.paramsFile()));
        }
        void write(const QByteArray& bytes) { home.write("brv/params", bytes); }
        QByteArray read() { return home.read("brv/params"); }
        // Shows the dialog modally and lets `act` answer it.
        void run(ModalScript::Action act) {
            // The answer is queued before the dialog opens, and finish() comes before anything is
            // judged. On a timeout QVERIFY records the failure but leaves only this helper, so the
            // calling test still goes on to its own checks.
            ModalScript script;
            script.then(std::move(act));
            ui::open_modal(&form, {});
            script.finish();
            QVERIFY(!script.timedOut());
        }
        // The fields in the order of the file's five lines. Valid only once the controls exist,
        // that is after createControls() or during or after a first showing; before that the field
        // pointers are null.
        QStringList shown() const {
            return {form.SpinEdit1->text(), form.SpinEdit2->text(), form.SpinEdit3->text(),
                    form.SpinEdit4->text(), form.Edit1->text()};
        }
    };

    // Replaces a field's content by real key presses. Selecting all first makes the new text
    // overwrite the old; an empty text has no key to send, so Delete removes the selection
    // instead. The focus is set first so that a later Tab really leaves the field.
    static void type_into(ui::NumberField* field, const QString& text) {
        field->editor()->setFocus();
        field->editor()->selectAll();
        if (text.isEmpty())
            QTest::keyClick(field->editor(), Qt::Key_Delete);
        else
            QTest::keyClicks(field->editor(), text);
    }

  private slots:
    // Qt runs this once before the other tests, so the substitution is in place before a form
    // makes its fonts. A QFont still reports the family it was asked for, which is why the checks
    // on "MS Sans Serif" hold where that face is not installed.
    void initTestCase() { QFont::insertSubstitution("MS Sans Serif", "Liberation Sans"); }

    void parameters_dialog_layout() {
        TForm2 form;
        QVERIFY(!form.SpinEdit1); // made when first shown
        // Makes the controls without showing the dialog, so the layout can be read with no params
        // file involved.
        form.createControls();
        QCOMPARE(form.windowTitle(), QString::fromUtf8("Brivane n°1 - Paramètres"));
        QCOMPARE(form.size(), QSize(740, 282));
        QCOMPARE(form.minimumSize(), form.maximumSize());
        // The hint is two bits, minimize and maximize; the negated test requires both to be
        // absent. Equal minimum and maximum sizes, just above, rule out resizing.
        QVERIFY(!(form.windowFlags() & Qt::WindowMinMaxButtonsHint));
        QVERIFY(form.windowFlags() & Qt::WindowCloseButtonHint);
        QCOMPARE(form.font().family(), QString("MS Sans Serif"));
        QCOMPARE(form.font().pointSize(), 8);
        const QList<std::pair<QLabel*, QPair<QPoint, const char*>>> labels = {
            {form.Label1, {{48, 40}, "Millisecondes séparant chaque apparition de mots :"}},
            {form.Label2, {{48, 80}, "Nombre de mots devant apparaître à droite avant la fin"}},
            {form.Label3,
             {{48, 120}, "Nombre de mots à reconnaître (dans la colonne de gauche) :"}},
            {form.Label4,
             {{48, 160},
              "Pourcentage de mots correspondants à ceux de la colonne de gauche "
              "apparaissant dans le cadre de droite :"}},
            {form.Label5, {{56, 200}, "Liste de mots : "}}};
        for (const auto& [label, place] : labels) {
            QCOMPARE(label->pos(), place.first);
            QCOMPARE(label->text(), QString::fromUtf8(place.second));
        }
        // A field has the same top as its label: 40, 80, 120, 160 and 200.
        QCOMPARE(form.SpinEdit1->geometry(), QRect(296, 40, 121, 22));
        QCOMPARE(form.SpinEdit2->geometry(), QRect(320, 80, 121, 22));
        QCOMPARE(form.SpinEdit3->geometry(), QRect(344, 120, 121, 22));
        QCOMPARE(form.SpinEdit4->geometry(), QRect(568, 160, 121, 22));
        QCOMPARE(form.Edit1->geometry(), QRect(152, 200, 313, 21));
        QCOMPARE(form.Button1->geometry(), QRect(48, 232, 75, 25));
        QCOMPARE(form.Button2->geometry(), QRect(208, 232, 113, 25));
        QCOMPARE(form.BitBtn1->geometry(), QRect(496, 232, 75, 25));
        QCOMPARE(form.BitBtn2->geometry(), QRect(624, 232, 75, 25));
        QCOMPARE(form.Button1->text(), QString("Parcourir"));
        QCOMPARE(form.Button2->text(), QString::fromUtf8("Liste par défaut"));
        QCOMPARE(form.BitBtn1->text(), QString("OK"));
        QCOMPARE(form.BitBtn2->text(), QString("Annuler"));
        QVERIFY(form.BitBtn1->isDefault());
        QVERIFY(!form.BitBtn1->icon().isNull());
        QVERIFY(!form.BitBtn2->icon().isNull());
        // These limits explain the numbers in the tests below: an interval of 50 is shown as 100,
        // and 25 words to recognise become 10.
        QCOMPARE(form.SpinEdit1->range().min, 100);
        QCOMPARE(form.SpinEdit1->range().max, 10000);
        QCOMPARE(form.SpinEdit2->range().min, 1);
        QCOMPARE(form.SpinEdit2->range().max, 10000);
        QCOMPARE(form.SpinEdit3->range().min, 1);
        QCOMPARE(form.SpinEdit3->range().max, 10);
        QCOMPARE(form.SpinEdit4->range().min, 0);
        QCOMPARE(form.SpinEdit4->range().max, 100);

        // Tab goes through the fields, OK, Annuler, the list name and the two buttons.
        form.show();
        // Without an active window QApplication::focusWidget() may be null, and the Tab walk would
        // have no widget to send its keys to.
        QVERIFY(QTest::qWaitForWindowActive(&form, patience_ms));
        form.SpinEdit1->setFocus();
        // The walk starts in the first field, so the list begins with the second and ends with the
        // first again: nine Tabs that prove the chain closes on itself. Each key goes to the
        // widget reached by the one before.
        const QList<QWidget*> order = {form.SpinEdit2->editor(),
                                       form.SpinEdit3->editor(),
                                       form.SpinEdit4->editor(),
                                       form.BitBtn1,
                                       form.BitBtn2,
                                       form.Edit1,
                                       form.Button1,
                                       form.Button2,
                                       form.SpinEdit1->editor()};
        for (QWidget* next : order) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), next);
        }
        form.hide();
    }

    // Rows for shows_the_file(), which Qt runs once per row.
    void shows_the_file_data() {
        QTest::addColumn<QByteArray>("file"); // "-": no file
        QTest::addColumn<QStringList>("shown");
        // No file and an empty file are different cases: the first shows 100 words and
        // list_mots.txt, the second 150 words and an empty list name.
        QTest::newRow("no file") << QByteArray("-")
                                 << QStringList{"1000", "100", "3", "50", "list_mots.txt"};
        QTest::newRow("empty") << QByteArray() << QStringList{"1000", "150", "3", "50", ""};
        QTest::newRow("four lines")
            << QByteArray("500\r\n20\r\n5\r\n30\r\n") << QStringList{"500", "20", "5", "30", ""};
        // Numbers outside a field's range are shown at the nearest limit: 50 as 100, 0 as 1, 25 as
        // 10 and 101 as 100.
        QTest::newRow("out of range") << QByteArray("50\r\n0\r\n25\r\n101\r\nmots.txt\r\n")
                                      << QStringList{"100", "1", "10", "100", "mots.txt"};
        // The blank after the 3 does not reach the field, and the lines after it are still read in
        // their places.
        QTest::newRow("3 and a blank") << QByteArray("700\r\n40\r\n3 \r\n20\r\nx\r\n")
                                       << QStringList{"700", "40", "3", "20", "x"};
        QTest::newRow("defaults") << defaultParams()
                                  << QStringList{"1000", "150", "3", "50",
                                                 QString::fromUtf8("Liste par défaut")};
    }
    void shows_the_file() {
        QFETCH(QByteArray, file);
        QFETCH(QStringList, shown);
        Params p;
        if (file != "-")
            p.write(file);
        // Filled while the dialog is open and compared afterwards: a failing check inside the
        // answer would leave it before the click on Annuler, with the dialog still open.
        QStringList seen;
        p.run([&](QWidget*) {
            seen = p.shown();
            p.form.BitBtn2->click();
        });
        QCOMPARE(seen, shown);
        // A missing file reads as an empty array, hence the special case for "-". In the out of
        // range row the file keeps its 50 although the dialog showed 100.
        QCOMPARE(p.read(), file == "-" ? QByteArray() : file); // Annuler wrote nothing
    }

    void ok_writes_the_fields_within_their_ranges() {
        Params p;
        p.write(defaultParams());
        p.run([&](QWidget*) {
            type_into(p.form.SpinEdit1, ""); // empty: the minimum
            type_into(p.form.SpinEdit2, "12");
            type_into(p.form.SpinEdit3, "25"); // brought to 10 on leaving
            QTest::keyClick(p.form.SpinEdit3->editor(), Qt::Key_Tab);
            // Types a decimal number with this machine's own decimal mark. It is not a whole
            // number, and the file gets 0, the field's minimum, rather than 2 or 25.
            type_into(p.form.SpinEdit4, QString("2") + QLocale::system().decimalPoint() + "5");
            p.form.Edit1->setText(QString::fromUtf8(" C:\\élèves\\mots.txt"));
            QTest::mouseClick(p.form.BitBtn1, Qt::LeftButton);
        });
        QCOMPARE(p.form.result(), int(QDialog::Accepted));
        // The list name is saved in code page 1252 with its leading blank kept, and its line ends
        // with CR LF like the four numbers.
        QCOMPARE(p.read(),
                 QByteArray("100\r\n12\r\n10\r\n0\r\n") + cp1252(" C:\\élèves\\mots.txt") + "\r\n");
    }

    void closing() {
        const QList<std::pair<QString, bool>> ways = {{"enter-edit", true},
                                                      {"enter-cancel", false},
                                                      {"escape", false},
                                                      {"close", false},
                                                      {"annuler", false}};
        for (const auto& [how, writes] : ways) {
            Params p;
            p.write("200\r\n20\r\n2\r\n20\r\nold\r\n");
            // The copy `how = how` is needed because C++17 does not let a lambda capture a
            // structured binding directly.
            p.run([&, how = how](QWidget* modal) {
                p.form.Edit1->setText("new");
                p.form.SpinEdit2->setValue(30);
                if (how == "enter-edit") {
                    p.form.Edit1->setFocus();
                    QTest::keyClick(p.form.Edit1, Qt::Key_Return);
                } else if (how == "enter-cancel") {
                    p.form.BitBtn2->setFocus();
                    QTest::keyClick(p.form.BitBtn2, Qt::Key_Return);
                } else if (how == "escape") {
                    p.form.Edit1->setFocus();
                    QTest::keyClick(p.form.Edit1, Qt::Key_Escape);
                } else if (how == "close") {
                    modal->close();
                } else {
                    p.form.BitBtn2->click();
                }
            });
            QCOMPARE(p.read(), writes ? QByteArray("200\r\n30\r\n2\r\n20\r\nnew\r\n")
                                      : QByteArray("200\r\n20\r\n2\r\n20\r\nold\r\n"));
            QCOMPARE(p.form.isVisible(), false);
        }
    }

    // Unlike Enter in the list name, Enter in a number field gives one default beep and leaves the
    // dialog open. Visibility is noted before Annuler closes it.
    void enter_in_a_number_field_does_not_press_ok() {
        BeepLog log;
        Params p;
        p.write(defaultParams());
        bool open_after_enter = false;
        p.run([&](QWidget* modal) {
            p.form.SpinEdit2->editor()->setFocus();
            QTest::keyClick(p.form.SpinEdit2->editor(), Qt::Key_Return);
            open_after_enter = modal->isVisible();
            p.form.BitBtn2->click();
        });
        QVERIFY(open_after_enter);
        QCOMPARE(log.beeps, QList<ui::Beep>{ui::Beep::Default});
    }

    void builtin_list_button() {
        Params p;
        p.write("200\r\n20\r\n2\r\n20\r\nmots.txt\r\n");
        p.run([&](QWidget*) {
            p.form.Button2->click();
            p.form.BitBtn1->click();
        });
        QCOMPARE(p.read(),
                 QByteArray("200\r\n20\r\n2\r\n20\r\n") + cp1252("Liste par défaut") + "\r\n");
    }

    // The same form is shown twice. The second showing must give the no-file values, neither the
    // 5000 typed before cancelling nor the 200 of the deleted file; OK then creates the file anew.
    void every_showing_reloads_the_file() {
        Params p;
        p.write("200\r\n20\r\n2\r\n20\r\nmots.txt\r\n");
        p.run([&](QWidget*) {
            p.form.SpinEdit1->setValue(5000);
            p.form.BitBtn2->click();
        });
        QFile::remove(p.home.paramsFile());
        QStringList seen;
        p.run([&](QWidget*) {
            seen = p.shown();
            p.form.BitBtn1->click();
        });
        QCOMPARE(seen, (QStringList{"1000", "100", "3", "50", "list_mots.txt"}));
        QCOMPARE(p.read(), QByteArray("1000\r\n100\r\n3\r\n50\r\nlist_mots.txt\r\n"));
    }

    void browsing_for_a_list() {
        Params p;
        p.write(defaultParams());
        QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs); // answerable here
        QVERIFY(p.form.findChildren<QFileDialog*>().isEmpty());      // made on the first click only
        const QString chosen = p.home.file(QString::fromUtf8("mes mots é.txt"));
        QString first_start = "unset", second_start = "unset";
        // Makes an answer that opens the file dialog, notes the name it starts with, then picks or
        // cancels. `confirm` is copied because the parameter is gone when the answer runs; `start`
        // refers to the test's own string, which is still alive.
        auto browse = [&](QString& start, bool confirm) {
            return [&, confirm](QWidget*) {
                ModalScript inner;
                inner.then([&](QWidget* modal) {
                    auto* dialog = qobject_cast<QFileDialog*>(modal);
                    QVERIFY(dialog);
                    start = dialog->findChild<QLineEdit*>("fileNameEdit")
                                ? dialog->findChild<QLineEdit*>("fileNameEdit")->text()
                                : QString();
                    if (confirm) {
                        dialog->setDirectory(QFileInfo(chosen).path());
                        // Typed in, as the player would; the file need not exist.
                        dialog->findChild<QLineEdit*>("fileNameEdit")
                            ->setText(QFileInfo(chosen).fileName());
                        // Called through the base class because QFileDialog makes done()
                        // protected; the call is virtual, so QFileDialog's own version still runs.
                        static_cast<QDialog*>(dialog)->done(QDialog::Accepted);
                    } else {
                        dialog->reject();
                    }
                });
                p.form.Button1->click();
                inner.finish();
                QVERIFY(!inner.timedOut());
            };
        };
        QString after_cancel, after_pick;
        p.run([&](QWidget* modal) {
            browse(first_start, false)(modal);
            after_cancel = p.form.Edit1->text();
            // Overwrites first_start, so the check below sees the name offered after a cancel:
            // still empty. The third opening offers the name picked here.
            browse(first_start, true)(modal);
            after_pick = p.form.Edit1->text();
            browse(second_start, false)(modal);
            p.form.BitBtn2->click();
        });
        QCOMPARE(after_cancel, QString::fromUtf8("Liste par défaut"));
        QCOMPARE(after_pick, QDir::toNativeSeparators(chosen));
        QCOMPARE(first_start, QString());
        QCOMPARE(second_start, QFileInfo(chosen).fileName());
    }

    void write_failure_is_reported_and_the_dialog_closes() {
        BeepLog log;
        TempHome home;
        TForm2 form;
        form.setParamsPath(ui::to_path(home.file("missing/params")));
        ModalScript script;
        // Two answers in turn: OK in the dialog, whose save fails because the folder is missing,
        // then OK in the error box.
        script.then([&](QWidget*) { form.BitBtn1->click(); }).then(ModalScript::click("OK"));
        ui::open_modal(&form, {});
        script.finish();
        QVERIFY(!script.timedOut());
        QCOMPARE(script.titles(), (QStringList{form.windowTitle(), "Brivane 1"}));
        // Checked at its start and its end, since the path between them depends on the temporary
        // folder.
        QVERIFY(
            script.seen()[1].text.startsWith(QString::fromUtf8("Impossible de créer le fichier")));
        QVERIFY(script.seen()[1].text.endsWith("params."));
        QCOMPARE(log.beeps, QList<ui::Beep>{ui::Beep::Error});
        QVERIFY(!form.isVisible());
    }

    void rules_window() {
        TForm4 form;
        QCOMPARE(form.windowTitle(), QString::fromUtf8("Brivane n°1 - Règles"));
        QCOMPARE(form.size(), QSize(727, 573));
        QCOMPARE(form.minimumSize(), form.maximumSize());
        QVERIFY(!(form.windowFlags() & Qt::WindowCloseButtonHint));
        QVERIFY(!(form.windowFlags() & Qt::WindowSystemMenuHint));
        QCOMPARE(form.palette().color(QPalette::Window), QColor(Qt::yellow));
        QCOMPARE(form.Label1->text(), QString::fromUtf8("Règles :"));
        QCOMPARE(form.Label1->pos(), QPoint(8, 16));
        QCOMPARE(form.Label1->font().family(), QString("Arial"));
        QCOMPARE(form.Label1->font().pointSize(), 36);
        QVERIFY(form.Label1->font().underline());
        QCOMPARE(form.Label2->text(), QString("Bonne chance !..."));
        QCOMPARE(form.Label2->pos(), QPoint(144, 464));
        QVERIFY(form.Label2->font().italic());
        QCOMPARE(form.BitBtn1->geometry(), QRect(616, 488, 75, 49));
        QVERIFY(!form.BitBtn1->icon().isNull());
        QCOMPARE(form.Memo1->geometry(), QRect(24, 112, 593, 313));
        QCOMPARE(form.Memo1->font().pointSize(), 12);
        QVERIFY(form.Memo1->font().bold());
        QCOMPARE(form.Memo1->frameShape(), QFrame::NoFrame);
        QVERIFY(!form.Memo1->isReadOnly());

        // Every line of the rules, each ended by a line break.
        const QStringList rules = {
            "Le but du jeu est de cliquer rapidement sur les mots apparaissant dans le ",
            "cadre de droite avec :",
            "",
            "- le bouton gauche s'ils se trouvent dans la colonne de gauche",
            "",
            "- le bouton droit s'ils ne s'y trouvent pas",
            "",
            "Un bruit significatif te dira si tu as bien cliqué.",
            "",
            "Le score sur 20 est calculé ainsi :",
            "",
            "20 x (nbe de réponses justes - nbe de réponses fausses) / nombre total ",
            "de mots apparaissants",
            ""};
        // Thirteen line breaks split into fourteen pieces, so the last entry is empty. Blanks at
        // line ends count too.
        QCOMPARE(form.Memo1->toPlainText().split('\n'), rules);
    }

    void rules_window_keeps_typed_text_and_place() {
        TForm4 form;
        QWidget* focus_at_show = nullptr;
        QPoint first_place;
        {
            ModalScript script;
            script.then([&](QWidget*) {
                focus_at_show = QApplication::focusWidget();
                first_place = form.pos();
                // Text is inserted at the cursor, so it must first go to the end for the
                // endsWith() check after the second showing.
                form.Memo1->moveCursor(QTextCursor::End);
                form.Memo1->insertPlainText("Bravo");
                QTest::keyClick(&form, Qt::Key_Escape); // no cancel button: stays open
                QVERIFY(form.isVisible());
                form.move(first_place + QPoint(40, 30));
                form.BitBtn1->setFocus();
                QTest::keyClick(form.BitBtn1, Qt::Key_Return);
            });
            ui::open_modal(&form, {});
            script.finish();
            QCOMPARE(form.result(), int(QDialog::Accepted));
            QVERIFY(!script.timedOut());
        }
        QCOMPARE(focus_at_show, static_cast<QWidget*>(form.BitBtn1));
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        // The window was moved 40 px right while open; taking that off gives its centre when first
        // shown, which must match the screen's within 2 px.
        QVERIFY(qAbs(form.frameGeometry().center().x() - 40 - screen.center().x()) <= 2);
        QPoint second_place;
        QString text;
        ModalScript script;
        script.then([&](QWidget*) {
            second_place = form.pos();
            text = form.Memo1->toPlainText();
            form.BitBtn1->click();
        });
        ui::open_modal(&form, {});
        script.finish();
        // The second showing opens where the player left the window and is not centred again.
        QCOMPARE(second_place, first_place + QPoint(40, 30));
        QVERIFY(text.endsWith("Bravo"));
    }
};

// Creates the application and runs the private slots in the order they are declared; Params and
// type_into() are not slots, so they are not run as tests.
QTEST_MAIN(DialogsTest)
#include "test_dialogs.moc"
