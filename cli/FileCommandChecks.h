#pragma once
#include <cstdint>
#include <string>

#include "cli/CommandLine.h"

// Refuses, with TRefusal, what encrypt and decrypt must not do: read a missing input, replace an
// output without --force, write to anything but a file in an existing folder, overwrite the input
// itself (by any spelling or link, or through standard input or output), take the password from
// the input itself, or write encrypted data to a terminal. An encrypted input of 1 to 8 bytes,
// which no encryption writes, is refused too.
void CheckFileCommand(const TFileCommandArgs& Args, bool InputIsEncrypted);
// The check of an encrypted input's size, for standard input once it has been read.
void CheckEncryptedInputSize(const std::string& Name, std::int64_t Size);
// "input file 'NAME'", or "standard input" for "-".
std::string InputDisplayName(const std::string& Name);
