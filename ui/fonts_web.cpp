// SPDX-FileCopyrightText: 2026 The Brivane developers
// SPDX-License-Identifier: GPL-3.0-or-later

// In a web browser Qt sees no installed fonts: the free faces that the desktop build takes
// from the system (Comic Neue, Liberation Sans) are built into the program instead, and Qt's
// own fallback faces are left out of it (scripts/web/build-qt): Liberation Sans is the default.
// The built-in faces may be reduced to the characters the program shows; Liberation Sans is
// then renamed, as its licence asks (Brivane Sans), and the names the windows ask for lead to
// it all the same.
#include "ui/fonts.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>

namespace ui {

void add_builtin_fonts() {
    QString sans = QStringLiteral("Liberation Sans");
    QDirIterator faces(QStringLiteral(":/fonts"),
                       {QStringLiteral("*.otf"), QStringLiteral("*.ttf")}, QDir::Files);
    while (faces.hasNext()) {
        const QString face = faces.next();
        const int id = QFontDatabase::addApplicationFont(face);
        if (id < 0)
            qWarning("Cannot load the built-in font %s", qPrintable(face));
        else if (QFileInfo(face).baseName().startsWith(QStringLiteral("LiberationSans")))
            sans = QFontDatabase::applicationFontFamilies(id).value(0, sans);
    }
    for (const QString& name : {QStringLiteral("Liberation Sans"), QStringLiteral("Arial"),
                                QStringLiteral("MS Sans Serif")})
        if (name != sans)
            QFont::insertSubstitution(name, sans);
    QFont font = QGuiApplication::font();
    font.setFamilies({sans});
    QGuiApplication::setFont(font);
}

} // namespace ui
