#pragma once
#include <string>
#include <system_error>

// The system's words for an error, as the program's messages insert them (UTF-8): German for the
// common cases (missing file, no permission, disk full, read-only, a folder or another file that
// is no regular one, name too long, busy), the system's own text otherwise.
std::string SystemErrorText(int Error);
std::string SystemErrorText(const std::error_code& Error);

// Makes every file error text of the program (platform::FileErrorText) use SystemErrorText.
void UseGermanSystemErrorTexts();
