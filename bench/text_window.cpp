// SPDX-FileCopyrightText: 2026 The Brivane developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The second yardstick of the start-up benchmark: a bare window that shows words, as any window
// with text does: one paragraph in two faces of the kind the rules window uses, so that the
// font set-up, the font database and the faces are paid here too.
#include "faces.h"

#include <QApplication>
#include <QFont>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    add_faces();
    QWidget window;
    window.setWindowTitle(QStringLiteral("Hello"));
    window.resize(776, 584);
    auto* layout = new QVBoxLayout(&window);
    auto* heading = new QLabel(QStringLiteral("Lecture :"));
    QFont heading_font(QStringLiteral("Arial"));
    heading_font.setPixelSize(48);
    heading_font.setUnderline(true);
    heading->setFont(heading_font);
    auto* paragraph = new QLabel(QString::fromUtf8(
        "Le chat de la voisine dort au soleil sur le mur du jardin. Quand le facteur passe, il "
        "ouvre un œil, s'étire longuement, puis retourne à sa sieste sans se presser."));
    QFont paragraph_font(QStringLiteral("Comic Sans MS"));
    paragraph_font.setPixelSize(16);
    paragraph_font.setBold(true);
    paragraph->setFont(paragraph_font);
    paragraph->setWordWrap(true);
    layout->addWidget(heading);
    layout->addWidget(paragraph);
    layout->addStretch();
    window.show();
    return app.exec();
}
