#pragma once
#include "cli/CommandLine.h"

enum class TCodecDirection { cdEncrypt, cdDecrypt };

// encrypt and decrypt: checks the files, takes the password, runs the codec into a temporary file
// beside the output and puts that in place when complete. Failures are thrown.
void RunFileCommand(TCodecDirection Direction, const TFileCommandArgs& Args);
