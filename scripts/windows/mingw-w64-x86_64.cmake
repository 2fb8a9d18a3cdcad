# SPDX-FileCopyrightText: 2026 The Brivane developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Cross-compiles for 64-bit Windows with Debian's mingw-w64 (the posix thread model, for std::thread).

set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(BRV_MINGW_TRIPLET x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${BRV_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${BRV_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${BRV_MINGW_TRIPLET}-windres)

# Appended, not set: the callers add the prefixes of Qt and GoogleTest built for Windows.
list(APPEND CMAKE_FIND_ROOT_PATH /usr/${BRV_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Programs that need no DLL beside them, so that they run anywhere, wine included.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
