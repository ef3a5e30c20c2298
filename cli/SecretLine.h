#pragma once
#include <string>

// Reads bytes from Fd up to the first line feed or the end, into Line, without the line ending
// (\n or \r\n). Grows Line without leaving unburned copies. Returns false when the input ended
// before a line feed. Throws std::system_error on a read error.
bool ReadSecretLine(int Fd, std::string& Line);
