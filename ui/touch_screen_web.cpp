// SPDX-FileCopyrightText: 2026 The Brivane developers
// SPDX-License-Identifier: GPL-3.0-or-later

// In a web browser on a touch screen. The page shows the game at its design size, zoomed as a
// whole to fit the screen (app/web/index.html.in), and says whether the screen takes fingers.
// There the controls a teacher taps are a finger high: at the zoom of an iPad in landscape
// (1.24) the 36 pixels below are 44 of the browser's; and the title bars too, the page leaving
// room for them. Qt types through a hidden text input of the page, which it gives no hint of
// what the field takes: the input is told here, so that a tablet opens its digits keyboard for
// a number field and its letters for a text field, and none for a button.
#include "ui/touch_screen.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QInputMethodQueryEvent>
#include <QLineEdit>

#include <emscripten.h>
#include <emscripten/val.h>

namespace ui {

namespace {

constexpr int finger = 36;

bool touch_screen() {
    const emscripten::val root = emscripten::val::global("document")["documentElement"];
    return !root["dataset"]["finger"].isUndefined();
}

// clang-format off
// Qt's title bars and their close boxes as high as the page says (--brv-title-bar), in the
// style sheet of the shadow tree that holds Qt's windows. Made before the first window, whose
// frame Qt measures on the page.
EM_JS(void, brv_finger_title_bars, (), {
    var css = ".title-bar { height: var(--brv-title-bar); }" +
        ".title-bar .image-button { width: var(--brv-title-bar); height: var(--brv-title-bar); }" +
        ".title-bar .image-button img { width: 16px; height: 16px; background-size: 16px 16px; }";
    document.querySelectorAll("#qt-shadow-container").forEach(function(host) {
        if (!host.shadowRoot)
            return;
        var style = document.createElement("style");
        style.textContent = css;
        host.shadowRoot.appendChild(style);
    });
});

// The on-screen keyboard that Qt's hidden text input asks for (its inputmode: "numeric", "text"
// or "none"). That input is the one that carries Qt's input context.
EM_JS(void, brv_keyboard, (const char* mode), {
    var inputs = document.querySelectorAll("input");
    for (var i = 0; i < inputs.length; i++)
        if (inputs[i]["data-qinputcontext"] !== undefined)
            inputs[i].inputMode = UTF8ToString(mode);
});

// The text and the selection that Qt's hidden text input holds.
EM_JS(void, brv_text_input_shows, (const char* text, int start, int end), {
    var inputs = document.querySelectorAll("input");
    for (var i = 0; i < inputs.length; i++)
        if (inputs[i]["data-qinputcontext"] !== undefined) {
            inputs[i].value = UTF8ToString(text);
            inputs[i].setSelectionRange(start, end);
        }
});
// clang-format on

// The on-screen keyboard for the focus object `object`.
const char* keyboard_for(QObject* object) {
    if (!object)
        return "none";
    QInputMethodQueryEvent query(Qt::ImEnabled | Qt::ImHints);
    QCoreApplication::sendEvent(object, &query);
    if (!query.value(Qt::ImEnabled).toBool())
        return "none";
    const auto hints = Qt::InputMethodHints(query.value(Qt::ImHints).toInt());
    return hints & (Qt::ImhDigitsOnly | Qt::ImhFormattedNumbersOnly) ? "numeric" : "text";
}

} // namespace

int finger_size() {
    static const int size = touch_screen() ? finger : 0;
    return size;
}

void setup_touch_screen() {
    if (finger_size())
        brv_finger_title_bars();
    // Qt focuses its input when the focus object changes, before it says so.
    QObject::connect(qGuiApp, &QGuiApplication::focusObjectChanged, qGuiApp,
                     [](QObject* object) { brv_keyboard(keyboard_for(object)); });
}

void ask_for_digits(QLineEdit* field) {
    field->setInputMethodHints(field->inputMethodHints() | Qt::ImhDigitsOnly);
}

void text_refused(const QLineEdit* field) {
    const int cursor = field->cursorPosition();
    const bool selected = field->hasSelectedText();
    brv_text_input_shows(field->text().toUtf8().constData(),
                         selected ? field->selectionStart() : cursor,
                         selected ? field->selectionEnd() : cursor);
}

} // namespace ui
