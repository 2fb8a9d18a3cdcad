// SPDX-FileCopyrightText: 2026 The Brivane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/widgets.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QTranslator>
#include <QWidget>

namespace ui {

void setup_application(QApplication& app) {
    app.setApplicationName(QStringLiteral("brv"));
    app.setDesktopFileName(QStringLiteral("brv"));
    app.setWindowIcon(program_icon());
    // Fontconfig resolves "Comic Sans MS" and "Arial" by itself; the old Windows bitmap font
    // would otherwise come out as a much wider face.
    QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"));
    // Qt's own dialogs (the file-open dialog) speak French like the rest of the program.
    auto* translator = new QTranslator(&app);
    if (translator->load(QLocale(QLocale::French), QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(translator);
}

QFont sans_serif(int points) {
    return QFont(QStringLiteral("MS Sans Serif"), points);
}

QFont window_font() {
    return sans_serif(8);
}

QIcon program_icon() {
    return QIcon(QStringLiteral(":/brv.png"));
}

QIcon check_mark_glyph() {
    QPixmap glyph(18, 18);
    glyph.fill(Qt::transparent);
    QPainter painter(&glyph);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath tick;
    tick.moveTo(2, 10);
    tick.lineTo(7, 15);
    tick.lineTo(16, 3);
    painter.setPen(QPen(QColor(0, 128, 0), 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPath(tick);
    return QIcon(glyph);
}

void fill_background(QWidget* widget, const QColor& colour) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, colour);
    palette.setColor(QPalette::Base, colour);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

void centre_on_screen(QWidget* window) {
    const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect available = screen->availableGeometry();
    QRect frame = window->frameGeometry();
    frame.moveCenter(available.center());
    window->move(std::max(frame.left(), available.left()), std::max(frame.top(), available.top()));
}

} // namespace ui
