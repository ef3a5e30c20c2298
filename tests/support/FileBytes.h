/*
 * Tests move whole files through one pair of string functions; the byte-vector pair only converts
 * to and from them, so binary mode is set in one place. A file that cannot be opened reads as
 * empty.
 */
#pragma once
// A file's whole content as bytes, read and written without any conversion.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace filebytes {

inline std::string ReadFile(const std::filesystem::path& Path) {
  std::ifstream In(Path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(In), {});
}

inline void WriteFile(const std::filesystem::path& Path, std::string_view Bytes) {
  // The temporary stream closes at the end of this statement, so the bytes are flushed before the
  // function returns.
  std::ofstream(Path, std::ios::binary | std::ios::trunc)
      .write(Bytes.data(), static_cast<std::streamsize>(Bytes.size()));
}

inline std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& Path) {
  const std::string Bytes = ReadFile(Path);
  return std::vector<std::uint8_t>(Bytes.begin(), Bytes.end());
}

inline void WriteBytes(const std::filesystem::path& Path, const std::vector<std::uint8_t>& Bytes) {
  WriteFile(Path, std::string_view(reinterpret_cast<const char*>(Bytes.data()), Bytes.size()));
}

}  // namespace filebytes
