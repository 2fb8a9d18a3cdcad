// SPDX-FileCopyrightText: 2026 The Brivane developers
// SPDX-License-Identifier: GPL-3.0-or-later

// In a web browser Qt sees no installed fonts: the free faces that the desktop build takes
// from the system (Comic Neue, Liberation Sans) are built into the program instead.
#include "ui/fonts.h"

#include <QDirIterator>
#include <QFontDatabase>

namespace ui {

void add_builtin_fonts() {
    QDirIterator faces(QStringLiteral(":/fonts"),
                       {QStringLiteral("*.otf"), QStringLiteral("*.ttf")}, QDir::Files);
    while (faces.hasNext()) {
        const QString face = faces.next();
        if (QFontDatabase::addApplicationFont(face) < 0)
            qWarning("Cannot load the built-in font %s", qPrintable(face));
    }
}

} // namespace ui
