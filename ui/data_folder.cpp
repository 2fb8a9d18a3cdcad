// SPDX-FileCopyrightText: 2026 The Brivane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/data_folder.h"

#include "game/paths.h"
#include "ui/text.h"

#include <QCoreApplication>
#include <QDir>

namespace ui {

namespace {
// Resolves the folder the data is kept in: a static override, when not empty, wins over the place
// worked out from the executable's path or the home folder.
QString& override_folder() {
    static QString folder;
    return folder;
}
} // namespace

QString data_folder() {
    if (!override_folder().isEmpty())
        return override_folder();
#ifdef _WIN32
    const QString exe = QDir::toNativeSeparators(QCoreApplication::applicationFilePath());
    return from_cp1252(game::windows_data_folder(to_cp1252(exe)));
#else
    return QDir::homePath() + QStringLiteral("/brv/");
#endif
}

void set_data_folder_override(const QString& folder) {
    QString native = QDir::toNativeSeparators(folder);
    // Callers append a file name directly, so "/tmp/x" is stored as "/tmp/x/"; an empty text stays
    // empty.
    if (!native.isEmpty() && !native.endsWith(QDir::separator()))
        native += QDir::separator();
    override_folder() = native;
}

} // namespace ui
