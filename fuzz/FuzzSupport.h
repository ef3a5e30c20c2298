#pragma once
// Shared by the fuzz targets: a private working folder, silent dialogs, checks and whole files.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace fuzzsupport {

// The process's private folder under the temporary folder; every file a target writes lives in
// it. It is removed when the process ends normally.
const std::filesystem::path& WorkFolder();

// Answers every dialog with its default button, without a word (confirmations are declined).
void SilenceDialogs();

// Aborts with the failed condition (which libFuzzer reports as a crash with its input).
void Require(bool Condition, const char* What);

std::string ReadWholeFile(const std::filesystem::path& Path);
void WriteWholeFile(const std::filesystem::path& Path, std::string_view Bytes);

// The bytes read as UTF-16LE, an odd last byte dropped.
std::u16string Utf16LeText(std::string_view Bytes);

}  // namespace fuzzsupport
