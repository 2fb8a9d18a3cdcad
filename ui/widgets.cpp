// SPDX-FileCopyrightText: 2026 The Brivane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/widgets.h"

#include "ui/fonts.h"
#include "ui/touch_screen.h"

#include <QApplication>
#include <QFontInfo>
#include <QIconEngine>
#include <QLibraryInfo>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QTranslator>
#include <QWidget>

#ifdef _WIN32
#include <windows.h>
#endif

// The icons and other files compiled into the ui library, which the linker would otherwise drop.
static void init_ui_resources() {
    Q_INIT_RESOURCE(resources);
}

namespace ui {

namespace {

// A minimal system with only the Liberation fonts resolves the generic "Sans Serif" to
// Liberation Mono: boxes and dialogs then come out monospaced. Give them a proportional face.
void avoid_fixed_pitch(const char* className) {
    const QFont font = QApplication::font(className);
    if (!QFontInfo(font).fixedPitch())
        return;
    QFont proportional = font;
    proportional.setFamilies({QStringLiteral("Liberation Sans")});
    QApplication::setFont(proportional, className);
}

} // namespace

void setup_application(QApplication& app) {
    init_ui_resources();
    app.setApplicationName(QStringLiteral("brv"));
    app.setApplicationVersion(QStringLiteral(BRV_VERSION));
    app.setDesktopFileName(QStringLiteral(BRV_APP_ID));
    app.setWindowIcon(program_icon());
    add_builtin_fonts();
    setup_touch_screen();
    // Close faces for the systems that lack the Windows fonts (a substitute is used only where
    // the font itself is missing): the old Windows bitmap font would otherwise come out as a
    // much wider face, and without Fontconfig (wine) the others as a serif.
    QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"));
    QFont::insertSubstitution(QStringLiteral("Comic Sans MS"), QStringLiteral("Comic Neue"));
    QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));
    avoid_fixed_pitch(nullptr);
    avoid_fixed_pitch("QMessageBox");
    // Qt's own dialogs (the file-open dialog) speak French like the rest of the program: the
    // translation is built in, else the system's.
    auto* translator = new QTranslator(&app);
    const QLocale french(QLocale::French);
    if (translator->load(french, QStringLiteral("qtbase"), QStringLiteral("_"),
                         QStringLiteral(":/translations")) ||
        translator->load(french, QStringLiteral("qtbase"), QStringLiteral("_"),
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
    // Title bars and task bars use these; the X11 window icon carries every size for every window,
    // so the large ones (in the icon theme for the menus) would only slow each window's start.
    QIcon icon;
    for (int size : {16, 22, 24, 32, 48, 64})
        icon.addFile(QStringLiteral(":/icons/brv-%1.png").arg(size), QSize(size, size));
    return icon;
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

namespace {
class IconWhenShown : public QIconEngine {
  public:
    explicit IconWhenShown(QStyle::StandardPixmap which) : which_(which) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
               QIcon::State state) override {
        icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return icon().pixmap(size, mode, state);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state,
                         qreal scale) override {
        return icon().pixmap(size, scale, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return icon().actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
        return icon().availableSizes(mode, state);
    }
    QIconEngine* clone() const override { return new IconWhenShown(which_); }

  private:
    const QIcon& icon() {
        if (!made_) {
            icon_ = QApplication::style()->standardIcon(which_);
            made_ = true;
        }
        return icon_;
    }

    QStyle::StandardPixmap which_;
    QIcon icon_;
    bool made_ = false;
};
} // namespace

QIcon standard_icon_when_shown(QStyle::StandardPixmap which) {
    return QIcon(new IconWhenShown(which));
}

void fill_background(QWidget* widget, const QColor& colour) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, colour);
    palette.setColor(QPalette::Base, colour);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

void fixed_border_keeping_maximize([[maybe_unused]] QWidget* window) {
#ifdef _WIN32
    // Qt gives a window with a maximize button a sizing frame; a fixed border without one
    // would lose the button. Take the sizing frame away from the native window instead.
    const auto hwnd = reinterpret_cast<HWND>(window->winId());
    RECT client{};
    GetClientRect(hwnd, &client);
    const LONG_PTR style =
        (GetWindowLongPtrW(hwnd, GWL_STYLE) & ~LONG_PTR(WS_THICKFRAME)) | WS_MAXIMIZEBOX;
    SetWindowLongPtrW(hwnd, GWL_STYLE, style);
    // The thinner frame leaves the client area its size; the window system and Qt measure the
    // frame again.
    RECT outer = client;
    AdjustWindowRectEx(&outer, DWORD(style), FALSE, DWORD(GetWindowLongPtrW(hwnd, GWL_EXSTYLE)));
    SetWindowPos(hwnd, nullptr, 0, 0, outer.right - outer.left, outer.bottom - outer.top,
                 SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
#endif
    // On X11 there is no such window: a window manager takes the maximize button away from a
    // window that cannot be resized (openbox: "can't maximize without moving/resizing"). The
    // maximize button matters more at a classroom board than the drag, so the border stays
    // resizable there, down to the window's minimum size.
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
