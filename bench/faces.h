// SPDX-FileCopyrightText: 2026 The Brivane developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The faces of the yardstick with text: the system's on the desktop, built in in a browser.
#pragma once

void add_faces();
