#pragma once
#include "cli/CommandLine.h"

// Refuses, with TRefusal, what encrypt and decrypt must not do: read a missing input, replace an
// output without --force, write to anything but a file in an existing folder, or overwrite the
// input itself (by any spelling or link). An encrypted input of 1 to 8 bytes, which no encryption
// writes, is refused too.
void CheckFileCommand(const TFileCommandArgs& Args, bool InputIsEncrypted);
