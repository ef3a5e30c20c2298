#pragma once
#include <string>

// The text of a file error for the tool's messages: the system's, or one that names the
// operation holding the file.
std::string FileErrorText(int Error);
