#pragma once
// A file's whole content as bytes, read and written without any conversion.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

namespace filebytes {

inline std::string ReadFile(const std::filesystem::path& Path) {
  std::ifstream In(Path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(In), {});
}

inline void WriteFile(const std::filesystem::path& Path, std::string_view Bytes) {
  std::ofstream(Path, std::ios::binary).write(Bytes.data(), static_cast<std::streamsize>(Bytes.size()));
}

}  // namespace filebytes
