// SPDX-FileCopyrightText: 2026 The Brivane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// How long a window test waits for what it needs (a window shown, a request to end, a timer's
// tick) before it gives up: far beyond what a busy machine takes. Only a test that went wrong
// waits that long; QTRY_* then wait twice more to tell whether the condition came late, which
// still ends within the test's own time-out.
inline constexpr int patience_ms = 60000;
