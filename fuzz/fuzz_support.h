// SPDX-FileCopyrightText: 2026 The Brivane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// What the fuzz targets share: a rule that must hold, and a folder of their own for files.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <unistd.h>

// Stops the run, so that libFuzzer keeps the input, when a rule does not hold.
#define FUZZ_CHECK(condition)                                                                      \
    do {                                                                                           \
        if (!(condition)) {                                                                        \
            std::fprintf(stderr, "%s:%d: rule broken: %s\n", __FILE__, __LINE__, #condition);      \
            std::abort();                                                                          \
        }                                                                                          \
    } while (false)

// A folder for this process, removed at its end; in memory where the system offers it, since
// every save is flushed to the disk.
inline const std::filesystem::path& fuzz_folder() {
    static const struct Folder {
        std::filesystem::path path;
        Folder()
            : path((std::filesystem::is_directory("/dev/shm") && ::access("/dev/shm", W_OK) == 0
                        ? std::filesystem::path("/dev/shm")
                        : std::filesystem::temp_directory_path()) /
                   ("brv-fuzz-" + std::to_string(::getpid()))) {
            std::filesystem::create_directories(path);
        }
        ~Folder() {
            std::error_code ec;
            std::filesystem::remove_all(path, ec);
        }
    } folder;
    return folder.path;
}

inline std::filesystem::path write_fuzz_file(std::string_view name, std::string_view bytes) {
    const auto file = fuzz_folder() / name;
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return file;
}
