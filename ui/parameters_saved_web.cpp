// SPDX-FileCopyrightText: 2026 The Brivane developers
// SPDX-License-Identifier: GPL-3.0-or-later

// In a web browser the page is told (app/web/data_folder.js): the parameters are then this
// device's own, which a class's set-up taken later does not replace, and the browser is asked
// to keep its storage for good.
#include "ui/parameters_saved.h"

#include <emscripten.h>

namespace {
EM_JS(void, brv_parameters_saved, (), {
    if (Module["brvParametersSaved"])
        Module["brvParametersSaved"]();
});
} // namespace

namespace ui {

void parameters_saved() {
    brv_parameters_saved();
}

} // namespace ui
