#pragma once
// Whether the tests run under wine rather than Windows, for the few places where wine departs.
#ifdef _WIN32
#include <windows.h>
#endif

inline bool RunsOnWine() {
#ifdef _WIN32
  return GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr;
#else
  return false;
#endif
}
