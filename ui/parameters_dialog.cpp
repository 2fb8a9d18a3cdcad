// SPDX-FileCopyrightText: 2026 The Brivane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/parameters_dialog.h"

#include "game/params.h"
#include "ui/file_picker.h"
#include "ui/flow.h"
#include "ui/message_box.h"
#include "ui/number_field.h"
#include "ui/parameters_saved.h"
#include "ui/text.h"
#include "ui/touch_screen.h"
#include "ui/widgets.h"

#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QStyle>

namespace {
// A control's place: as drawn; on a touch screen at least a finger high, centred on the line
// where it was drawn.
QRect place(QRect drawn) {
    const int finger = ui::finger_size();
    if (drawn.height() >= finger)
        return drawn;
    return {drawn.x(), drawn.y() + (drawn.height() - finger) / 2, drawn.width(), finger};
}

// The row of the four buttons, as drawn, and where it stands: on a touch screen a little lower,
// clear of the list name field above it, the dialog as much taller below it.
constexpr QRect buttons_row{0, 232, 740, 25};
int buttons_lowered() {
    return ui::finger_size() ? 8 : 0;
}
int dialog_height() {
    return 282 + place(buttons_row).bottom() + buttons_lowered() - buttons_row.bottom();
}

QLabel* label(QWidget* parent, const char* name, const char* utf8, int left, int top, int width) {
    auto* l = new QLabel(QString::fromUtf8(utf8), parent);
    l->setObjectName(name);
    l->setGeometry(left, top, width, 13);
    return l;
}

ui::NumberField* field(QWidget* parent, const char* name, int min, int max, int left, int top) {
    auto* f = new ui::NumberField(min, max, parent);
    f->setObjectName(name);
    f->setGeometry(place({left, top, 121, 22}));
    return f;
}

QPushButton* button(QWidget* parent, const char* name, const char* utf8, QRect drawn) {
    auto* b = new QPushButton(QString::fromUtf8(utf8), parent);
    b->setObjectName(name);
    b->setGeometry(place(drawn).translated(0, buttons_lowered()));
    return b;
}
} // namespace

TForm2::TForm2(QWidget* parent) : QDialog(parent) {
    setObjectName("Form2");
    setWindowTitle(QString::fromUtf8("Brivane n°1 - Paramètres"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(740, dialog_height());
    setFont(ui::window_font());
    // The controls are made when the dialog is first shown: the program's start does not wait
    // for them.
}

void TForm2::setVisible(bool visible) {
    if (visible)
        createControls();
    QDialog::setVisible(visible);
}

void TForm2::createControls() {
    if (Label1)
        return;
    Label1 =
        label(this, "Label1", "Millisecondes séparant chaque apparition de mots :", 48, 40, 241);
    SpinEdit1 = field(this, "SpinEdit1", 100, 10000, 296, 40);
    Label2 = label(this, "Label2", "Nombre de mots devant apparaître à droite avant la fin", 48, 80,
                   258);
    SpinEdit2 = field(this, "SpinEdit2", 1, 10000, 320, 80);
    Label3 = label(this, "Label3", "Nombre de mots à reconnaître (dans la colonne de gauche) :", 48,
                   120, 288);
    SpinEdit3 = field(this, "SpinEdit3", 1, 10, 344, 120);
    Label4 = label(this, "Label4",
                   "Pourcentage de mots correspondants à ceux de la colonne de gauche "
                   "apparaissant dans le cadre de droite :",
                   48, 160, 513);
    SpinEdit4 = field(this, "SpinEdit4", 0, 100, 568, 160);
    Label5 = label(this, "Label5", "Liste de mots : ", 56, 200, 71);
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName("Edit1");
    Edit1->setGeometry(place({152, 200, 313, 21}));
    Edit1->setMaxLength(32767 * 1024);
    // One line: the line breaks of a paste are dropped, so the file keeps its five lines.
    connect(Edit1, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (!text.contains(QLatin1Char('\r')) && !text.contains(QLatin1Char('\n')))
            return;
        const int cursor = Edit1->cursorPosition();
        const int breaks_before = int(text.left(cursor).count(QLatin1Char('\r')) +
                                      text.left(cursor).count(QLatin1Char('\n')));
        QString one_line = text;
        one_line.remove(QLatin1Char('\r')).remove(QLatin1Char('\n'));
        Edit1->setText(one_line);
        Edit1->setCursorPosition(cursor - breaks_before);
    });
    // A label ends before its field: where the system's font is wider than the one the dialog
    // was drawn for, the label's letters are narrowed to fit.
    const std::pair<QLabel*, QWidget*> rows[] = {{Label1, SpinEdit1},
                                                 {Label2, SpinEdit2},
                                                 {Label3, SpinEdit3},
                                                 {Label4, SpinEdit4},
                                                 {Label5, Edit1}};
    for (const auto& [l, next] : rows) {
        const int room = next->x() - l->x() - 4;
        const int natural = l->fontMetrics().horizontalAdvance(l->text());
        if (natural > room) {
            QFont narrow = l->font();
            narrow.setStretch(std::max(50, 100 * room / natural));
            l->setFont(narrow);
        }
        l->adjustSize();
    }

    Button1 = button(this, "Button1", "Parcourir", {48, 232, 75, 25});
    Button2 = button(this, "Button2", "Liste par défaut", {208, 232, 113, 25});
    BitBtn1 = button(this, "BitBtn1", "OK", {496, 232, 75, 25});
    BitBtn1->setIcon(ui::standard_icon_when_shown(QStyle::SP_DialogOkButton));
    BitBtn1->setDefault(true);
    BitBtn2 = button(this, "BitBtn2", "Annuler", {624, 232, 75, 25});
    BitBtn2->setIcon(ui::standard_icon_when_shown(QStyle::SP_DialogCancelButton));
    // The file-open dialog is made by the first "Parcourir": it costs more than the rest of
    // the program's start.

    connect(Button1, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { Button1Click(); }); });
    connect(Button2, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { Button2Click(); }); });
    connect(BitBtn1, &QPushButton::clicked, this, [this] {
        setResult(QDialog::Accepted);
        // A file that cannot be written is reported over the dialog, which closes after.
        ui::guarded(
            [this] {
                BitBtn1Click();
                accept();
            },
            [this] { accept(); });
    });
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);

    QWidget* order[] = {SpinEdit1, SpinEdit2, SpinEdit3, SpinEdit4, BitBtn1,
                        BitBtn2,   Edit1,     Button1,   Button2};
    for (std::size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
}

void TForm2::showEvent(QShowEvent* event) {
    // Only when the program opens the dialog: a show that the window system sends by itself
    // (restoring it after a minimize) keeps what the user has typed.
    if (!event->spontaneous()) {
        if (!shown_before_) {
            shown_before_ = true;
            ui::centre_on_screen(this);
        }
        ui::guarded([this] { FormShow(); });
        SpinEdit1->setFocus();
    }
    QDialog::showEvent(event);
}

void TForm2::FormShow() {
    const game::DialogValues values = game::read_params_for_dialog(Memo1, params_path_);
    SpinEdit1->setValue(values.word_interval);
    SpinEdit2->setValue(values.words_per_game);
    SpinEdit3->setValue(values.target_count);
    SpinEdit4->setValue(values.target_percent);
    Edit1->setText(ui::from_cp1252(values.word_list_name));
}

void TForm2::Button1Click() {
    // In a web browser, the browser's own picker: the list is then read from a copy of it.
    if (ui::browser_file_picker(this, [this](const QString& copy) { Edit1->setText(copy); }))
        return;
    if (!OpenDialog1) {
        OpenDialog1 = new QFileDialog(this);
        OpenDialog1->setObjectName("OpenDialog1");
        OpenDialog1->setFileMode(QFileDialog::AnyFile);
        OpenDialog1->setAcceptMode(QFileDialog::AcceptOpen);
        OpenDialog1->setOption(QFileDialog::ReadOnly, false);
    }
    // Qt's own dialog takes "/" only: given "\" it would show the whole path as the name.
    OpenDialog1->selectFile(QDir::fromNativeSeparators(last_browsed_));
    ui::open_modal(OpenDialog1, [this](int result) {
        if (result != QDialog::Accepted || OpenDialog1->selectedFiles().isEmpty())
            return;
        last_browsed_ = QDir::toNativeSeparators(OpenDialog1->selectedFiles().front());
        Edit1->setText(last_browsed_);
    });
}

void TForm2::Button2Click() {
    Edit1->setText(ui::from_cp1252(game::builtin_list_keyword));
}

void TForm2::BitBtn1Click() {
    auto within = [](const ui::NumberField* f) { return f->range().clamp(f->value()); };
    game::write_params(Memo1, params_path_,
                       {within(SpinEdit1), within(SpinEdit2), within(SpinEdit3), within(SpinEdit4),
                        ui::to_cp1252(Edit1->text())});
    ui::parameters_saved();
}
