#pragma once
#include <string>

// Format with its two %s filled in: the file's full path, then the system's text for Code.
std::string FileErrorText(const char* Format, const std::u16string& FileName, int Code);

// Texts of failed transfers on an open file.
inline constexpr const char* SFileReadError = "Fehler beim Lesen der Datei %s. %s";
inline constexpr const char* SFileWriteError = "Fehler beim Schreiben der Datei %s. %s";
