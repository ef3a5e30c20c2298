#pragma once
#include <string>

#include "cli/CommandLine.h"

// The text of "sealwise-cli help [COMMAND]": for ccHelp (and ccVersion) the overview of all
// commands with examples and exit codes, else the usage, options and examples of one command.
std::string HelpText(TCliCommand Topic);
