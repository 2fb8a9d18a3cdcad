// SPDX-FileCopyrightText: 2026 The Brivane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/rules_window.h"

#include "data/data.h"
#include "ui/text.h"
#include "ui/widgets.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

// Builds the rules dialog at a fixed size, with its children at fixed pixel positions, and limits
// how it can be closed. The constructor creates the widgets with the dialog as parent, so Qt
// deletes them with it. The first show centres the window and gives OK the focus; later shows skip
// both steps. OK ends the dialog through accept, while Escape is swallowed before QDialog can turn
// it into a reject.
TForm4::TForm4(QWidget* parent) : QDialog(parent) {
    setObjectName("Form4");
    setWindowTitle(QString::fromUtf8("Brivane n°1 - Règles"));
    // A fixed dialog frame whose title bar has no buttons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(727, 573);
    ui::fill_background(this, Qt::yellow);
    setFont(ui::window_font());

    Label1 = new QLabel(QString::fromUtf8("Règles :"), this);
    Label1->setObjectName("Label1");
    QFont rules_font(QStringLiteral("Arial"), 36);
    rules_font.setUnderline(true);
    Label1->setFont(rules_font);
    Label1->move(8, 16);
    Label1->adjustSize();

    Label2 = new QLabel(QStringLiteral("Bonne chance !..."), this);
    Label2->setObjectName("Label2");
    QFont luck_font(QStringLiteral("Comic Sans MS"), 36);
    luck_font.setItalic(true);
    Label2->setFont(luck_font);
    Label2->move(144, 464);
    Label2->adjustSize();

    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName("Memo1");
    Memo1->setGeometry(24, 112, 593, 313);
    QFont text_font(QStringLiteral("Comic Sans MS"), 12);
    text_font.setBold(true);
    Memo1->setFont(text_font);
    Memo1->setFrameShape(QFrame::NoFrame);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Memo1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    Memo1->setTabChangesFocus(true);
    Memo1->document()->setDocumentMargin(0);
    // The text is drawn on the viewport, so the yellow has to be set there and not on the
    // surrounding frame.
    ui::fill_background(Memo1->viewport(), Qt::yellow);
    QString rules = ui::from_cp1252(data::rules_text);
    rules.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    Memo1->setPlainText(rules);

    BitBtn1 = new QPushButton(QStringLiteral("OK"), this);
    BitBtn1->setObjectName("BitBtn1");
    BitBtn1->setGeometry(616, 488, 75, 49);
    BitBtn1->setIcon(ui::check_mark_glyph());
    BitBtn1->setIconSize(QSize(18, 18));
    BitBtn1->setDefault(true);
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);

    // Tab order follows creation order by default, which would put the memo ahead of OK.
    setTabOrder(BitBtn1, Memo1);
}

void TForm4::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!shown_before_) {
        shown_before_ = true;
        ui::centre_on_screen(this);
        BitBtn1->setFocus();
    }
}

void TForm4::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape)
        return; // no cancel button: only OK closes the window
    // Other keys keep QDialog's handling: Enter presses the default OK button unless the focused
    // widget has already used it.
    QDialog::keyPressEvent(event);
}
