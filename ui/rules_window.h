// SPDX-FileCopyrightText: 2026 The Brivane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The rules window: how to play and how the score is counted.
#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QPushButton;

class TForm4 : public QDialog {
    Q_OBJECT
  public:
    explicit TForm4(QWidget* parent = nullptr);

    QLabel* Label1;        // "Règles :"
    QLabel* Label2;        // "Bonne chance !..."
    QPushButton* BitBtn1;  // OK, closes the window
    QPlainTextEdit* Memo1; // the rules text; the player may type in it for the run

  protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    bool shown_before_ = false;
};
