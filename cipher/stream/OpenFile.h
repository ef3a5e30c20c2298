#pragma once
#include <string>

// A file opened by the caller: its descriptor (not owned) and its name for messages.
struct TOpenFile {
  int Handle = -1;
  std::u16string Name;
};
