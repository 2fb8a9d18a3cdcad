# SPDX-FileCopyrightText: 2026 The Brivane developers
# SPDX-License-Identifier: GPL-3.0-or-later

# cmake -DDIR=<app's build folder> -P pack.cmake, after each link of brv: the program (brv.wasm,
# brv.js, qtloader.js) packed with gzip -9 into .gz files, and the page index.html made from
# index.html.in with the digest of brv.wasm, which names this build's files in the browser's
# caches.
cmake_minimum_required(VERSION 3.25)
foreach(file IN ITEMS brv.wasm brv.js qtloader.js)
  file(ARCHIVE_CREATE OUTPUT "${DIR}/${file}.gz" PATHS "${DIR}/${file}" FORMAT raw
       COMPRESSION GZip COMPRESSION_LEVEL 9)
endforeach()
file(SHA256 "${DIR}/brv.wasm" digest)
string(SUBSTRING "${digest}" 0 16 BRV_WASM_DIGEST)
configure_file("${DIR}/index.html.in" "${DIR}/index.html" @ONLY)
