#pragma once
#include <cstdint>
#include <string>
#include <string_view>

struct TDirParams {
  std::u16string ProgrammDir;
  std::u16string DataDir;
  std::u16string TempDir;
  std::u16string SystemTmpDir;
};

struct TProgVer {
  int32_t Major = 0;
  int32_t Minor = 0;
  int32_t Revision = 0;
  int32_t Build = 0;
  std::u16string Version;
};

struct TProgSession {
  std::u16string ProgrammName;
  TDirParams Dirs;
  TProgVer ProgVer;
  std::u16string CryptFileExt;
  std::u16string DecryptFileExt;
  std::u16string IniFileName;
};

// The process-wide session record; empty until InitProgSession runs.
extern TProgSession ProgSession;

// Fills the session: the extensions, the manifest name and the version.
void InitProgSession();
// Fills ProgSession.ProgVer from the version text of the build.
void ReadProgramVersion();
// The parsing rule behind ReadProgramVersion: pieces separated by dots or blanks, decimal,
// a missing piece is 0. An empty text gives the all-zero version with an empty Version.
// Throws std::invalid_argument for a piece that is not a decimal number.
TProgVer ParseProgramVersion(std::u16string_view VersionText);
