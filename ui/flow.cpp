// SPDX-FileCopyrightText: 2026 The Brivane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/flow.h"

#include <QDialog>

namespace ui {

void open_modal(QDialog* dialog, std::function<void(int result)> closed) {
    QObject::connect(
        dialog, &QDialog::finished, dialog,
        [closed = std::move(closed)](int result) {
            if (closed)
                closed(result);
        },
        Qt::SingleShotConnection);
    // QDialog::open() would make the dialog modal to its parent alone, and to nothing without
    // one: the window modality is set here, then shown as open() shows it.
    dialog->setWindowModality(Qt::ApplicationModal);
    dialog->setResult(0);
    dialog->show();
}

} // namespace ui
