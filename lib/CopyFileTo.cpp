/*
 * Copies one file onto another in 64 KiB blocks, after turning away an existing target on request
 * and a target that is the source itself.
 */
#include <array>

#include "cipher/stream/FileStream.h"
#include "lib/ArchiveBundling.h"
#include "platform/FileExists.h"
#include "platform/FileIdentity.h"
#include "platform/Utf16.h"

namespace {

void CopyAllBytes(const std::u16string& SourceName, const std::u16string& TargetName) {
  // Opened before the target, so when this throws an existing target keeps its content.
  TFileStream Source(SourceName, TFileMode::fmOpenRead);
  TFileStream Target(TargetName, TFileMode::fmCreate);
  std::array<char, 64 * 1024> Buffer;
  // A short block is written at its own length, and zero bytes read ends the loop.
  for (std::int64_t Done; (Done = Source.Read(Buffer.data(), Buffer.size())) > 0;) {
    Target.WriteBuffer(Buffer.data(), Done);
  }
}

}  // namespace

bool CopyFileTo(const std::u16string& SourceName, const std::u16string& TargetName, bool FailIfExists) {
  if (FailIfExists && platform::FileExists(TargetName)) return false;
  // Creating the target would empty the source first.
  if (platform::IsSameFile(platform::ToPath(SourceName), platform::ToPath(TargetName))) return true;
  CopyAllBytes(SourceName, TargetName);
  return platform::FileExists(TargetName);
}
