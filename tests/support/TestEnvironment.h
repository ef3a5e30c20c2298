#pragma once
// Environment variables that a test sets and restores, alike on every platform.
#include <cstdlib>
#include <optional>
#include <string>

namespace testenvironment {

// The variable that names the system's temporary folder: TMPDIR on POSIX, TMP on Windows
// (GetTempPathW reads it first).
#ifdef _WIN32
constexpr const char* TemporaryFolder = "TMP";
#else
constexpr const char* TemporaryFolder = "TMPDIR";
#endif

inline std::optional<std::string> Get(const char* Name) {
  const char* Value = std::getenv(Name);
  return Value ? std::optional<std::string>(Value) : std::nullopt;
}

// Sets Name to Value; nullopt removes it.
inline void Set(const char* Name, const std::optional<std::string>& Value) {
#ifdef _WIN32
  ::_putenv_s(Name, Value ? Value->c_str() : "");  // an empty value removes the variable
#else
  if (Value) {
    ::setenv(Name, Value->c_str(), 1);
  } else {
    ::unsetenv(Name);
  }
#endif
}

}  // namespace testenvironment
