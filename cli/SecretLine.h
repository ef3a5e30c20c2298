#pragma once
#include <string>

// Reads bytes from Fd up to the first line feed or the end, into Line, without the line ending
// (\n or \r\n). Grows Line without leaving unburned copies. Throws std::system_error on a read
// error.
void ReadSecretLine(int Fd, std::string& Line);
