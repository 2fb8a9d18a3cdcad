// SPDX-FileCopyrightText: 2026 The Brivane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The parameters dialog: shows what the parameters file holds and writes it on OK.
#include "game/line_list.h"

#include <QDialog>

#include <filesystem>

class QLabel;
class QLineEdit;
class QPushButton;
class QFileDialog;

namespace ui {
class NumberField;
}

class TForm2 : public QDialog {
    Q_OBJECT
  public:
    explicit TForm2(QWidget* parent = nullptr);

    // The parameters file the dialog reads and writes.
    void setParamsPath(const std::filesystem::path& path) { params_path_ = path; }

    QLabel* Label1;             // "Millisecondes séparant chaque apparition de mots :"
    ui::NumberField* SpinEdit1; // interval in milliseconds, 100 to 10000
    QLabel* Label2;             // "Nombre de mots devant apparaître à droite avant la fin"
    ui::NumberField* SpinEdit2; // words per game, 1 to 10000
    QLabel* Label3;             // "Nombre de mots à reconnaître (dans la colonne de gauche) :"
    ui::NumberField* SpinEdit3; // number of target words, 1 to 10
    QLabel* Label4;             // "Pourcentage de mots correspondants ..."
    ui::NumberField* SpinEdit4; // target percentage, 0 to 100
    QLabel* Label5;             // "Liste de mots : "
    QLineEdit* Edit1;           // the word list: a path or "Liste par défaut"
    QPushButton* Button1;       // "Parcourir": pick a word-list file
    QPushButton* Button2;       // "Liste par défaut"
    QPushButton* BitBtn1;       // OK: writes the file
    QPushButton* BitBtn2;       // Annuler
    game::LineList Memo1;       // buffer for the parameters file
    QFileDialog* OpenDialog1 = nullptr; // the file-open dialog, made by the first "Parcourir"

    void FormShow();
    void Button1Click();
    void Button2Click();
    void BitBtn1Click();

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    std::filesystem::path params_path_;
    QString last_browsed_;
    bool shown_before_ = false;
};
