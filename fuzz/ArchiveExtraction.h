#pragma once
#include <filesystem>

namespace fuzzsupport {

// Extracts every entry of the archive by its stored name (once under that name, once renamed)
// into a fresh destination a few folders deep in the work folder, then reads the manifest as the
// decrypt flow does. Aborts when anything appears outside the destination, or inside it other
// than a plain file.
void ExtractAndCheck(const std::filesystem::path& Archive);

}  // namespace fuzzsupport
