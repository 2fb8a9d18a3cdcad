// SPDX-FileCopyrightText: 2026 The Brivane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The three windows of the program on a temporary home folder, sounds recorded.
#include "support.h"
#include "ui/game_window.h"
#include "ui/parameters_dialog.h"
#include "ui/rules_window.h"

#include <QDir>

struct GameWindows {
    TempHome home;
    BeepLog log;
    TForm1 form1;
    TForm2 form2;
    TForm4 form4;

    GameWindows() {
        form1.setDialogs(&form2, &form4);
        QDir(home.path()).mkdir("brv");
    }
    ~GameWindows() { form1.Timer1->stop(); }

    void writeParams(const QByteArray& bytes) { home.write("brv/params", bytes); }
    QString writeWords(const QByteArray& bytes, const QString& name = "mots.txt") {
        home.write(name, bytes);
        return home.file(name);
    }
};
