// SPDX-FileCopyrightText: 2026 The Brivane developers
// SPDX-License-Identifier: GPL-3.0-or-later

// What the program sets up for every window before it makes them: the icon, and faces that
// stay proportional on a system whose default face is a monospace one.
#include "modal.h"
#include "support.h"
#include "ui/game_window.h"
#include "ui/message_box.h"
#include "ui/parameters_dialog.h"
#include "ui/rules_window.h"
#include "ui/widgets.h"

#include <QApplication>
#include <QFontInfo>
#include <QtTest>

namespace {

// The icon a window shows in its title bar and task bar: drawn, at 32 px among its sizes.
void checkIcon(const QIcon& icon, const char* what) {
    QVERIFY2(!icon.isNull(), what);
    QVERIFY2(icon.availableSizes().contains(QSize(32, 32)), what);
    QVERIFY2(!icon.pixmap(32, 32).isNull(), what);
}

} // namespace

class ApplicationTest : public QObject {
    Q_OBJECT
  private slots:
    void everyWindowCarriesTheIcon() {
        TempHome home;
        TForm1 form1;
        TForm2 form2;
        TForm4 form4;
        checkIcon(form1.windowIcon(), "game window");
        checkIcon(form2.windowIcon(), "parameters dialog");
        checkIcon(form4.windowIcon(), "rules window");

        QIcon boxIcon;
        BeepLog log;
        ModalScript script;
        script.then(ModalScript::inspect([&](QWidget* box) { boxIcon = box->windowIcon(); },
                                         ModalScript::click(QStringLiteral("OK"))));
        ui::plain_message("Fin !");
        script.finish();
        QVERIFY(!script.timedOut());
        checkIcon(boxIcon, "message box");
    }

    // The test runs with a font set-up like a minimal system's, where the generic sans-serif
    // face is Liberation Mono.
    void boxTextIsNotMonospaced() {
        BeepLog log;
        ModalScript script;
        bool fixed = true;
        QString family;
        script.then(ModalScript::inspect(
            [&](QWidget* box) {
                auto* text = box->findChild<QLabel*>(QStringLiteral("text"));
                QVERIFY(text);
                const QFontInfo info(text->font());
                fixed = info.fixedPitch();
                family = info.family();
            },
            ModalScript::click(QStringLiteral("OK"))));
        ui::error_box("Impossible d'ouvrir le fichier");
        script.finish();
        QVERIFY(!script.timedOut());
        QVERIFY2(!fixed, qPrintable(family));
    }
};

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    ui::setup_application(app);
    ApplicationTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_application.moc"
