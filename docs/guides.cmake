# SPDX-FileCopyrightText: 2026 The Brivane developers
# SPDX-License-Identifier: GPL-3.0-or-later

# The guides as web pages, each one file with its pictures in it (pandoc), for every package:
#   cmake -DOUT=FOLDER [-DPANDOC=pandoc] -P docs/guides.cmake
# writes FOLDER/guide-enseignant.html and FOLDER/guide-technicien.html.
if(NOT OUT)
  message(FATAL_ERROR "usage: cmake -DOUT=FOLDER [-DPANDOC=pandoc] -P guides.cmake")
endif()
if(NOT PANDOC)
  find_program(PANDOC pandoc REQUIRED) # Debian: pandoc
endif()
set(docs "${CMAKE_CURRENT_LIST_DIR}")
file(MAKE_DIRECTORY "${OUT}")

# Pandoc 2.19 put the pictures in the page with --embed-resources, before that --self-contained.
execute_process(COMMAND "${PANDOC}" --version OUTPUT_VARIABLE version COMMAND_ERROR_IS_FATAL ANY)
string(REGEX MATCH "[0-9]+\\.[0-9]+" version "${version}")
if(version VERSION_LESS 2.19)
  set(embed --self-contained)
else()
  set(embed --embed-resources --standalone)
endif()

foreach(guide IN ITEMS guide-enseignant guide-technicien)
  # The text as written (no "smart" quotes: the program's texts stay as it shows them); the
  # first heading is the page's title.
  execute_process(
    COMMAND "${PANDOC}" --from=markdown-smart --to=html5 ${embed}
            --shift-heading-level-by=-1 --toc --toc-depth=2 --metadata=lang:fr
            --metadata=toc-title:Sommaire --css=guide.css --resource-path=.
            --output=${OUT}/${guide}.html ${guide}.md
    WORKING_DIRECTORY "${docs}"
    COMMAND_ERROR_IS_FATAL ANY)
endforeach()
