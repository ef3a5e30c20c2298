#pragma once
#include <filesystem>

// Sets the UTF-8 flag (general-purpose bit 11) on every entry of an archive that we have just
// written, in the central directory and in the local headers. Throws EFCreateError when the file
// cannot be changed or is not laid out as expected.
void MarkZipNamesUtf8(const std::filesystem::path& FileName);
