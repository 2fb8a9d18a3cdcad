// SPDX-FileCopyrightText: 2026 The Brivane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The program's message boxes: buttons in a fixed order left to right, whatever the desktop,
// the focus on the leftmost one, and the Escape and close-box results of each kind.
#include "ui/flow.h"

#include <QDialog>
#include <QList>
#include <QString>

#include <exception>
#include <functional>
#include <string_view>

class QPushButton;

namespace ui {

// The application title: the caption of plain messages and of the general error report.
inline constexpr char application_title[] = "Brivane 1";

enum class BoxResult { Ok, Yes, No, Abort, Retry, Cancel };
enum class BoxIcon { None, Stop, Question };
// What runs once a box is closed, with the result of the button pressed.
using Answer = std::function<void(BoxResult)>;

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

    // Shows the box modally, centred on the screen, and returns at once; `then` gets the result
    // of the button pressed, or Cancel when the box was closed by its title bar.
    void ask(Answer then);

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

  private:
    QList<QPushButton*> buttons_;
    BoxResult escape_;
    BoxResult result_ = BoxResult::Cancel;
};

// The four kinds; texts are Windows-1252. None plays a sound of its own. Each opens its box
// and returns at once; `then` runs with the answer once the box is closed.
void error_box(std::string_view text, Answer then = {});           // "Erreur", stop sign, OK
void confirm_yes_no(std::string_view text, Answer then = {});      // "&Oui", "&Non"
void confirm_abort_retry(std::string_view text, Answer then = {}); // "&Abandonner", "&Retenter"
void plain_message(std::string_view text, Answer then = {});       // "Brivane 1", OK

// The general error report: the error sound and the box "Brivane 1" with the stop sign and
// the error's text, ended by "." when its last character comes after "." in the code table;
// `then` runs once the box is closed.
void report_error(std::string_view text, Then then = {});

// Runs an event handler, or a step that comes after a window; an error that escapes it ends
// it and is shown by the general error report, after which `after_report` runs.
template <typename Handler> void guarded(Handler&& handler, Then after_report = {}) {
    try {
        handler();
    } catch (const std::exception& error) {
        report_error(error.what(), std::move(after_report));
    }
}

} // namespace ui
