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

    // Makes the controls below, once; showing the dialog makes them first.
    void createControls();

    QLabel* Label1 = nullptr;             // "Millisecondes séparant chaque apparition de mots :"
    ui::NumberField* SpinEdit1 = nullptr; // interval in milliseconds, 100 to 10000
    QLabel* Label2 = nullptr; // "Nombre de mots devant apparaître à droite avant la fin"
    ui::NumberField* SpinEdit2 = nullptr; // words per game, 1 to 10000
    QLabel* Label3 = nullptr; // "Nombre de mots à reconnaître (dans la colonne de gauche) :"
    ui::NumberField* SpinEdit3 = nullptr; // number of target words, 1 to 10
    QLabel* Label4 = nullptr;             // "Pourcentage de mots correspondants ..."
    ui::NumberField* SpinEdit4 = nullptr; // target percentage, 0 to 100
    QLabel* Label5 = nullptr;             // "Liste de mots : "
    QLineEdit* Edit1 = nullptr;           // the word list: a path or "Liste par défaut"
    QPushButton* Button1 = nullptr;       // "Parcourir": pick a word-list file
    QPushButton* Button2 = nullptr;       // "Liste par défaut"
    QPushButton* BitBtn1 = nullptr;       // OK: writes the file
    QPushButton* BitBtn2 = nullptr;       // Annuler
    game::LineList Memo1;                 // buffer for the parameters file
    QFileDialog* OpenDialog1 = nullptr;   // the file-open dialog, made by the first "Parcourir"

    void FormShow();
    void Button1Click();
    void Button2Click();
    void BitBtn1Click();

    void setVisible(bool visible) override;

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    std::filesystem::path params_path_;
    QString last_browsed_;
    bool shown_before_ = false;
};
