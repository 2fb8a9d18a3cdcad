// SPDX-FileCopyrightText: 2026 The Brivane developers
// SPDX-License-Identifier: GPL-3.0-or-later

// In a browser the yardstick brings the program's faces, and asks for them by the names the
// desktop's fontconfig gives them.
#include "faces.h"

#include <QDirIterator>
#include <QFont>
#include <QFontDatabase>

void add_faces() {
    QDirIterator faces(QStringLiteral(":/fonts"), QDir::Files);
    while (faces.hasNext())
        QFontDatabase::addApplicationFont(faces.next());
    QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));
    QFont::insertSubstitution(QStringLiteral("Comic Sans MS"), QStringLiteral("Comic Neue"));
}
