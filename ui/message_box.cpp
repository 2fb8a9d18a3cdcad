// SPDX-FileCopyrightText: 2026 The Brivane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/message_box.h"

#include "game/text.h"
#include "ui/sounds.h"
#include "ui/text.h"
#include "ui/touch_screen.h"
#include "ui/widgets.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSpacerItem>
#include <QStyle>
#include <QVBoxLayout>

namespace ui {

// Builds the modal boxes and hands their answers back without blocking the caller. Each free
// function picks a caption, icon, button set and Escape result, and show_box makes the box and
// calls ask(), which opens it and returns at once. A button click or an accepted Escape stores
// result_ and then ends the dialog; the closing callback reads result_ and passes it on. The store
// must therefore come before done(), and the dialog's own result code carries no answer.
MessageBox::MessageBox(const QString& caption, BoxIcon icon, const QString& text,
                       const QList<BoxButton>& buttons, BoxResult escape, QWidget* parent)
    : QDialog(parent), escape_(escape) {
    setWindowTitle(caption);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setModal(true);
    // This class derives from QDialog, so the font Qt keeps for QMessageBox has to be asked for by
    // name.
    setFont(QApplication::font("QMessageBox"));

    auto* body = new QHBoxLayout;
    body->setSpacing(16);
    if (icon != BoxIcon::None) {
        auto* picture = new QLabel(this);
        const auto standard =
            icon == BoxIcon::Stop ? QStyle::SP_MessageBoxCritical : QStyle::SP_MessageBoxQuestion;
        const int extent = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
        picture->setPixmap(style()->standardIcon(standard, nullptr, this).pixmap(extent, extent));
        picture->setAlignment(Qt::AlignTop);
        body->addWidget(picture);
    }
    auto* label = new QLabel(text, this);
    label->setObjectName("text");
    // Without this, QLabel would guess the format, and a text containing tags could be shown as
    // rich text.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::NoTextInteraction);
    // Lines wider than half the screen wrap at word boundaries.
    const QScreen* screen = QGuiApplication::primaryScreen();
    const int half_screen = screen ? screen->availableGeometry().width() / 2 : 640;
    // Line breaks count here, so this is the width of the longest line. On a 1920-pixel-wide
    // screen the limit is 960: a 300-pixel text gets a minimum of 300 and stays unwrapped, a
    // 1500-pixel one is held to 960 and wraps.
    const int natural = label->fontMetrics().size(0, text).width();
    label->setMinimumWidth(std::min(natural, half_screen));
    label->setMaximumWidth(half_screen);
    body->addWidget(label, 1);

    auto* row = new QHBoxLayout;
    row->addStretch(1);
    for (const BoxButton& b : buttons) {
        auto* button = new QPushButton(b.caption, this);
        button->setAutoDefault(true);
        if (const int finger = finger_size())
            button->setMinimumHeight(finger);
        row->addWidget(button);
        buttons_.append(button);
        // The result is copied into the lambda because `b` refers to a list that need not outlive
        // the constructor.
        connect(button, &QPushButton::clicked, this, [this, result = b.result] {
            result_ = result;
            done(QDialog::Accepted);
        });
    }
    row->addStretch(1);

    auto* column = new QVBoxLayout(this);
    column->addLayout(body);
    column->addSpacing(8);
    column->addLayout(row);
    // The box is at least wide enough for its title bar to show the whole caption, beside the
    // window icon and the close box.
    const int bar = style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, this);
    QFont title_font = QApplication::font("QMdiSubWindowTitleBar");
    title_font.setBold(true); // as most desktops draw their titles
    const int title = QFontMetrics(title_font).horizontalAdvance(caption);
    const QMargins margins = column->contentsMargins();
    // The layout adds its margins around this spacer, so they are taken off first. With a
    // 200-pixel caption, a bar of 30 and margins of 11, the spacer is 200 + 90 - 22 = 268 and the
    // box at least 290 wide.
    column->addItem(new QSpacerItem(title + 3 * bar - margins.left() - margins.right(), 0,
                                    QSizePolicy::Fixed, QSizePolicy::Minimum));
    column->setSizeConstraint(QLayout::SetFixedSize);

    if (!buttons_.isEmpty()) {
        buttons_.front()->setDefault(true);
        buttons_.front()->setFocus();
    }
}

void MessageBox::ask(Answer then) {
    // Closing by the title bar sets no result, so this value is what remains; resetting it also
    // clears the answer of an earlier showing.
    result_ = BoxResult::Cancel;
    open_modal(this, [this, then = std::move(then)](int) {
        if (then)
            then(result_);
    });
}

void MessageBox::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    centre_on_screen(this);
    if (!buttons_.isEmpty())
        buttons_.front()->setFocus();
}

void MessageBox::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        // Cancel marks a box that ignores Escape. Returning in both cases keeps the key from
        // QDialog, which would reject the box.
        if (escape_ != BoxResult::Cancel) {
            result_ = escape_;
            done(QDialog::Accepted);
        }
        return; // with no Escape button, Escape does nothing
    }
    // A letter marked by "&" presses its button, with or without Alt.
    if (!(event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier)) &&
        !event->text().isEmpty()) {
        const QChar typed = event->text().front().toLower();
        for (QPushButton* button : buttons_) {
            const QString caption = button->text();
            const qsizetype amp = caption.indexOf('&');
            // The bound check covers a caption ending in "&". Typing "o" or "O" matches "&Oui",
            // and the first match from the left wins.
            if (amp >= 0 && amp + 1 < caption.size() && caption[amp + 1].toLower() == typed) {
                button->click();
                return;
            }
        }
    }
    QDialog::keyPressEvent(event);
}

namespace {
// The text is converted before this returns, so the caller's view, such as the what() of a caught
// exception, only has to last for the call.
void show_box(const char* caption, BoxIcon icon, std::string_view text,
              const QList<BoxButton>& buttons, BoxResult escape, Answer then) {
    auto* box = new MessageBox(QString::fromUtf8(caption), icon, from_cp1252(text), buttons, escape,
                               QApplication::activeWindow());
    // Gone once answered, whatever the answer opens next.
    QObject::connect(box, &QDialog::finished, box, &QObject::deleteLater);
    // deleteLater waits for the event loop, so the closing callback can still read the box's
    // result_.
    box->ask(std::move(then));
}
} // namespace

void error_box(std::string_view text, Answer then) {
    show_box("Erreur", BoxIcon::Stop, text, {{"OK", BoxResult::Ok}}, BoxResult::Ok,
             std::move(then));
}

void confirm_yes_no(std::string_view text, Answer then) {
    show_box("Confirmation", BoxIcon::Question, text,
             {{"&Oui", BoxResult::Yes}, {"&Non", BoxResult::No}}, BoxResult::No, std::move(then));
}

void confirm_abort_retry(std::string_view text, Answer then) {
    // Escape is ignored here: the answer is Abort or Retry from a button, or Cancel from the close
    // box.
    show_box("Confirmation", BoxIcon::Question, text,
             {{"&Abandonner", BoxResult::Abort}, {"&Retenter", BoxResult::Retry}},
             BoxResult::Cancel, std::move(then));
}

void plain_message(std::string_view text, Answer then) {
    show_box(application_title, BoxIcon::None, text, {{"OK", BoxResult::Ok}}, BoxResult::Ok,
             std::move(then));
}

void report_error(std::string_view text, Then then) {
    message_beep(Beep::Error);
    // The lambda drops the result, so `then` runs however the box is closed.
    show_box(application_title, BoxIcon::Stop, game::error_report_text(text),
             {{"OK", BoxResult::Ok}}, BoxResult::Ok, [then = std::move(then)](BoxResult) {
                 if (then)
                     then();
             });
}

} // namespace ui
