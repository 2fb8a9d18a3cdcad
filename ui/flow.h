// SPDX-FileCopyrightText: 2026 The Brivane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Modal windows opened without waiting: the window shows, the caller returns to the event loop,
// and what comes after the window runs once it is closed. No event loop runs inside another.
#include <exception>
#include <functional>

class QDialog;

namespace ui {

// What runs next, once a window is closed or a step is over.
using Then = std::function<void()>;

// What runs instead of what comes next when a step fails.
using Failed = std::function<void(const std::exception& error)>;

// Runs `step`; an error that escapes it goes to `failed` (and nowhere when there is none).
// True when the step went through.
template <typename Step> bool attempt(Step&& step, const Failed& failed) {
    try {
        step();
        return true;
    } catch (const std::exception& error) {
        if (failed)
            failed(error);
        return false;
    }
}

// Shows `dialog` modal to the whole application and returns at once; `closed` runs with the
// dialog's result once it is closed (a dialog closed by its title bar gives Rejected).
void open_modal(QDialog* dialog, std::function<void(int result)> closed);

} // namespace ui
