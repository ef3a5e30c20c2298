#pragma once
#include <string>

// Format with its two %s filled in: the file's full path, then the text of the error Code.
std::string FileErrorMessage(const char* Format, const std::u16string& FileName, int Code);

// Raises the EFileIoError of a failed read of FileName.
[[noreturn]] void RaiseReadError(const std::u16string& FileName, int Code);

// Raises the EFileIoError of a failed write of FileName.
[[noreturn]] void RaiseWriteError(const std::u16string& FileName, int Code);
