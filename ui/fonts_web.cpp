// SPDX-FileCopyrightText: 2026 The Brivane developers
// SPDX-License-Identifier: GPL-3.0-or-later

// In a web browser Qt sees no installed fonts: the free faces that the desktop build takes
// from the system (Comic Neue, Liberation Sans) are built into the program instead, and Qt's
// own fallback faces are left out of it (app/CMakeLists.txt): Liberation Sans is the default.
#include "ui/fonts.h"

#include <QDirIterator>
#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>

namespace ui {

void add_builtin_fonts() {
    QDirIterator faces(QStringLiteral(":/fonts"),
                       {QStringLiteral("*.otf"), QStringLiteral("*.ttf")}, QDir::Files);
    while (faces.hasNext()) {
        const QString face = faces.next();
        if (QFontDatabase::addApplicationFont(face) < 0)
            qWarning("Cannot load the built-in font %s", qPrintable(face));
    }
    QFont font = QGuiApplication::font();
    font.setFamilies({QStringLiteral("Liberation Sans")});
    QGuiApplication::setFont(font);
}

} // namespace ui
