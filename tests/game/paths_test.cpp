// SPDX-FileCopyrightText: 2026 The Brivane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "game/paths.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <utility>

namespace {

// Checks how the data folder is found from the program's path or the home folder, how the
// parameters file is named inside it, and how the folder is made.
TEST(Paths, DrivePartOfWindowsPaths) {
    // For a network path the drive is the server and share together, or the server alone when no
    // share follows; a path with neither letter nor server gives an empty string.
    const std::pair<const char*, const char*> table[] = {
        {"C:\\Jeux\\jeu.exe", "C:"},
        {"D:\\Jeux\\jeu.exe", "D:"},
        {"\\\\serveur\\partage\\jeux\\jeu.exe", "\\\\serveur\\partage"},
        {"\\\\serveur\\partage", "\\\\serveur\\partage"},
        {"\\\\serveur", "\\\\serveur"},
        {"/usr/games/brv", ""},
        {"jeu.exe", ""},
        {"", ""}};
    for (const auto& [exe, drive] : table)
        EXPECT_EQ(game::drive_part(exe), drive) << exe;
}

TEST(Paths, DataFolderAndParamsFile) {
    EXPECT_EQ(game::windows_data_folder("D:\\Jeux\\jeu.exe"), "D:\\brv\\");
    // The folder comes with its final separator, and params_path adds just the file name.
    EXPECT_EQ(game::params_path(game::windows_data_folder("D:\\Jeux\\jeu.exe")), "D:\\brv\\params");
    EXPECT_EQ(game::windows_data_folder("\\\\serveur\\partage\\jeux\\jeu.exe"),
              "\\\\serveur\\partage\\brv\\");
    EXPECT_EQ(game::home_data_folder("/home/eleve"), "/home/eleve/brv/");
    EXPECT_EQ(game::home_data_folder("/home/eleve/"), "/home/eleve/brv/");
    EXPECT_EQ(game::params_path("/home/eleve/brv/"), "/home/eleve/brv/params");
}

// The result tells whether the folder is there, not whether this call made it; a plain file of
// that name gives false.
TEST(Paths, DataFolderIsMadeOneLevelOnly) {
    TempDir dir;
    EXPECT_TRUE(game::prepare_data_folder(dir.file("brv")));
    EXPECT_TRUE(std::filesystem::is_directory(dir.file("brv")));
    EXPECT_TRUE(game::prepare_data_folder(dir.file("brv"))); // already there
    EXPECT_FALSE(game::prepare_data_folder(dir.file("missing") / "brv"));
    dir.write("file", "x");
    EXPECT_FALSE(game::prepare_data_folder(dir.file("file")));
}

} // namespace
