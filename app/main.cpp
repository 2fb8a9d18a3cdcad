// SPDX-FileCopyrightText: 2026 The Brivane developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Brivane 1: the program's start.
#include "ui/game_window.h"
#include "ui/main_window.h"
#include "ui/parameters_dialog.h"
#include "ui/rules_window.h"
#include "ui/widgets.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    ui::setup_application(app);

    TForm1 Form1; // the game window, the main one; its creation seeds the random source
    TForm2 Form2;
    TForm4 Form4;
    Form1.setDialogs(&Form2, &Form4);

    ui::show_main_window(Form1);
    return app.exec();
}
