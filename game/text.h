// SPDX-FileCopyrightText: 2026 The Brivane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Text helpers of the core: every text is a std::string of Windows-1252 bytes.
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

namespace game {

// A failure whose what() is the French text shown to the user (Windows-1252).
class Error : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The system's own texts, byte for byte.
namespace msg {
inline constexpr std::string_view open_failed = "Impossible d'ouvrir le fichier %s";
inline constexpr std::string_view create_failed = "Impossible de cr\xE9"
                                                  "er le fichier %s";
inline constexpr std::string_view write_failed = "Erreur d'\xE9"
                                                 "criture dans le flux";
inline constexpr std::string_view read_failed = "Erreur de lecture du flux";
inline constexpr std::string_view memo_full = "Le texte d\xE9passe la capacit\xE9 du m\xE9mo";
inline constexpr std::string_view not_an_integer = "'%s' n'est pas une valeur enti\xE8re correcte";
inline constexpr std::string_view no_word_in_list = "La liste de mots ne contient aucun mot";
} // namespace msg

// The message with %s replaced by arg.
std::string format_message(std::string_view pattern, std::string_view arg);

// The text the general error report shows: the error's text, with "." added when its last
// character comes after "." in the code table (a letter, a digit, "?"; not "!" or ")").
std::string error_report_text(std::string_view text);

// Unicode code point of a Windows-1252 byte; the five unassigned bytes map to the
// C1 control of the same value, as Qt's and Windows' codecs do.
char32_t cp1252_to_unicode(unsigned char byte);
// The Windows-1252 byte of a code point, or '?' when it has none.
char cp1252_from_unicode(char32_t code_point);

// A file system path named by Windows-1252 text, and back.
std::filesystem::path path_from_text(std::string_view text);
std::string text_from_path(const std::filesystem::path& path);

} // namespace game
