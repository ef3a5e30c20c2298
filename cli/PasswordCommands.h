#pragma once
#include "cli/CommandLine.h"

// generate: prints a password of the wanted length and classes.
void RunGenerateCommand(const TGenerateArgs& Args);
// rate: reads one line from standard input and prints its score and, after a blank, its rating.
void RunRateCommand();
