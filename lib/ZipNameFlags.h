#pragma once
#include <filesystem>

class TStream;

// Sets the UTF-8 flag (general-purpose bit 11) on every entry of an archive that we have just
// written, in the central directory and in the local headers. Throws EFCreateError, naming
// FileName, when the archive is not laid out as expected, and the stream's errors.
void MarkZipNamesUtf8(TStream& Archive, const std::filesystem::path& FileName);
