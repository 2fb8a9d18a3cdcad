// SPDX-FileCopyrightText: 2026 The Brivane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// What the window tests share: a temporary home folder, a record of the sounds played, and
// text helpers.
#include "patience.h"
#include "ui/data_folder.h"
#include "ui/sounds.h"
#include "ui/text.h"

#include <QApplication>
#include <QByteArray>
#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QList>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>
#include <string>

// Points HOME, and the data folder inside it, at a fresh temporary folder for the object's
// life.
class TempHome {
  public:
    TempHome() : old_(qgetenv("HOME")) {
        qputenv("HOME", dir_.path().toLocal8Bit());
        ui::set_data_folder_override(dir_.filePath(QStringLiteral("brv")));
    }
    ~TempHome() {
        ui::set_data_folder_override({});
        qputenv("HOME", old_);
    }
    QString path() const { return dir_.path(); }
    QString file(const QString& name) const { return dir_.filePath(name); }
    QString paramsFile() const { return dir_.filePath(QStringLiteral("brv/params")); }

    void write(const QString& name, const QByteArray& bytes) const {
        QFile f(file(name));
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
    QByteArray read(const QString& name) const {
        QFile f(file(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

  private:
    QTemporaryDir dir_;
    QByteArray old_;
};

// Records the sounds played while it lives, instead of playing them; with `note` set, also
// what `note` tells at the moment of each sound (what the player sees as it plays).
class BeepLog {
  public:
    BeepLog() {
        ui::set_beep_recorder([this](ui::Beep b) {
            beeps.append(b);
            if (note)
                notes.append(note());
        });
    }
    ~BeepLog() { ui::set_beep_recorder({}); }
    QList<ui::Beep> beeps;
    std::function<QString()> note;
    QStringList notes;
};

// Counts the requests to end the program while it lives, and keeps them from ending the test.
// The application heeds such requests only inside its event loop: see BRV_MAIN_IN_EVENT_LOOP.
class QuitWatch : public QObject {
  public:
    QuitWatch() { QCoreApplication::instance()->installEventFilter(this); }
    int requests = 0;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == QCoreApplication::instance() && event->type() == QEvent::Quit) {
            ++requests;
            return true;
        }
        return false;
    }
};

// Windows-1252 bytes of a UTF-8 literal.
inline QByteArray cp1252(const char* utf8) {
    const std::string bytes = ui::to_cp1252(QString::fromUtf8(utf8));
    return QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

// What a fresh game writes for the defaults.
inline QByteArray defaultParams() {
    return QByteArray("1000\r\n150\r\n3\r\n50\r\n") + cp1252("Liste par défaut") + "\r\n";
}

// Like QTEST_MAIN, but runs the tests from inside the application's event loop, where the
// program's own handlers run, so that its requests to end reach a QuitWatch; any such request
// outside a QuitWatch is held back as well.
#define BRV_MAIN_IN_EVENT_LOOP(TestObject)                                                         \
    int main(int argc, char* argv[]) {                                                             \
        QApplication app(argc, argv);                                                              \
        app.setAttribute(Qt::AA_Use96Dpi, true);                                                   \
        QApplication::setQuitOnLastWindowClosed(false);                                            \
        QuitWatch unexpected;                                                                      \
        TestObject tc;                                                                             \
        QTEST_SET_MAIN_SOURCE_PATH                                                                 \
        int result = 1;                                                                            \
        QTimer::singleShot(0, &app, [&] {                                                          \
            result = QTest::qExec(&tc, argc, argv);                                                \
            QCoreApplication::instance()->removeEventFilter(&unexpected);                          \
            QCoreApplication::exit(result);                                                        \
        });                                                                                        \
        app.exec();                                                                                \
        return result;                                                                             \
    }
