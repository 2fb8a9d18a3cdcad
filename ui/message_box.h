// SPDX-FileCopyrightText: 2026 The Brivane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The program's message boxes: buttons in a fixed order left to right, whatever the desktop,
// the focus on the leftmost one, and the Escape and close-box results of each kind.
#include <QDialog>
#include <QList>
#include <QString>

#include <exception>
#include <string_view>

class QPushButton;

namespace ui {

// The application title: the caption of plain messages and of the general error report.
inline constexpr char application_title[] = "Brivane 1";

enum class BoxResult { Ok, Yes, No, Abort, Retry, Cancel };
enum class BoxIcon { None, Stop, Question };

struct BoxButton {
    QString caption; // "&" marks the access key
    BoxResult result;
};

class MessageBox : public QDialog {
    Q_OBJECT
  public:
    // `escape` is the result Escape gives; Cancel when Escape does nothing.
    MessageBox(const QString& caption, BoxIcon icon, const QString& text,
               const QList<BoxButton>& buttons, BoxResult escape, QWidget* parent = nullptr);

    // Shows the box modally, centred on the screen; the result of the button pressed, or
    // Cancel when the box was closed by its title bar.
    BoxResult run();

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

  private:
    QList<QPushButton*> buttons_;
    BoxResult escape_;
    BoxResult result_ = BoxResult::Cancel;
};

// The four kinds; texts are Windows-1252. None plays a sound of its own.
BoxResult error_box(std::string_view text);           // "Erreur", stop sign, OK
BoxResult confirm_yes_no(std::string_view text);      // "&Oui", "&Non"
BoxResult confirm_abort_retry(std::string_view text); // "&Abandonner", "&Retenter"
BoxResult plain_message(std::string_view text);       // "Brivane 1", OK

// The general error report: the error sound and the box "Brivane 1" with the stop sign and
// the error's text, ended by "." when its last character comes after "." in the code table.
void report_error(std::string_view text);

// Runs an event handler; an error that escapes it is shown by the general error report.
template <typename Handler> void guarded(Handler&& handler) {
    try {
        handler();
    } catch (const std::exception& error) {
        report_error(error.what());
    }
}

} // namespace ui
