// SPDX-FileCopyrightText: 2026 The Brivane developers
// SPDX-License-Identifier: GPL-3.0-or-later

// In a web browser the program sees no file of the user's: the browser hands over the bytes of
// the file the user picks, which are kept in the data folder (the browser's persistent
// storage, written back by itself after each change) so that the parameters can name them,
// and the next game and the next visit find them there.
#include "ui/file_picker.h"

#include "game/files.h"
#include "game/paths.h"
#include "ui/data_folder.h"
#include "ui/message_box.h"
#include "ui/text.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QPointer>

namespace ui {

bool browser_file_picker(QWidget* context, std::function<void(const QString& path)> chosen) {
    QPointer<QWidget> alive(context);
    QFileDialog::getOpenFileContent(QString(), [alive, chosen = std::move(chosen)](
                                                   const QString& name, const QByteArray& bytes) {
        if (name.isEmpty() || !alive)
            return; // cancelled, or the dialog is gone
        // The parameters file keeps its own name: a list called the same is kept beside it.
        QString own_name = QFileInfo(name).fileName();
        const QString params_name = from_cp1252(game::params_path(""));
        if (own_name == params_name)
            own_name.prepend(QStringLiteral("liste-"));
        const QString copy = data_folder() + own_name;
        guarded([&] {
            game::replace_file(to_path(copy), to_cp1252(copy),
                               std::string_view(bytes.constData(), std::size_t(bytes.size())));
            chosen(copy);
        });
    });
    return true;
}

} // namespace ui
