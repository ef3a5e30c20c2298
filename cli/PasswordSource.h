#pragma once
#include <string>

#include "cli/SecretText.h"

// Takes the password from the first line of a UTF-8 file, without its line ending.
void ReadPasswordFile(const std::string& FileName, TSecretText& Password);
// Asks for the password on the terminal (platform::SecretTerminal) without echo; with Confirm it is asked twice
// and both entries must match.
void PromptPassword(bool Confirm, TSecretText& Password);
