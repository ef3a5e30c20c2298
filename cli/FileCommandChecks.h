#pragma once
#include "cli/CommandLine.h"

// Refuses, with TRefusal, what encrypt and decrypt must not do: read a missing input, replace an
// output without --force, write to anything but a file, overwrite the input itself (by any
// spelling or link), or use a name that the UTF-16 file routines cannot carry.
void CheckFileCommand(const TFileCommandArgs& Args);
