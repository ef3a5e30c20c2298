#pragma once
#include <cstdint>
#include <filesystem>
#include <string_view>

#include "platform/IoResult.h"

namespace platform {

enum class StandardStream { Input, Output, Error };

bool IsTerminal(StandardStream Stream);
// True when the stream is the regular file Name (device and inode; links followed).
bool IsSameFile(StandardStream Stream, const std::filesystem::path& Name);
// True when Name (links followed, such as /dev/stdin) is what the stream is, of any kind: the same
// pipe, socket, terminal or file.
bool IsSameStream(StandardStream Stream, const std::filesystem::path& Name);
// True when both streams are one regular file, such as "< f >> f".
bool IsSameFile(StandardStream First, StandardStream Second);

// Up to Count bytes of standard input; 0 at its end.
TIoResult ReadStandardInput(void* Buffer, std::int64_t Count);
// All of Bytes to standard output or standard error; 0, or the error code. Text for a console
// is UTF-8 (Windows shows it in its own characters).
int WriteStandardOutput(std::string_view Bytes);
int WriteStandardError(std::string_view Bytes);

}  // namespace platform
