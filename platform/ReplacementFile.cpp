#include "platform/ReplacementFile.h"

namespace platform {

std::filesystem::path FolderOf(const std::filesystem::path& Name) {
  std::filesystem::path Folder = Name.parent_path();
  return Folder.empty() ? std::filesystem::path(".") : Folder;
}

ReplacementFile::~ReplacementFile() { Discard(); }

int ReplacementFile::Open(const std::filesystem::path& Target, TargetLink Link, TemporaryNaming Naming) {
  Discard();
  FTarget = Target;
  int Error = HoldTarget(Link);
  if (Error == 0 && !FReplaces) Error = FClaim.Claim(FTarget);
  if (Error == 0) Error = CreateContent(Naming);
  if (Error != 0) {
    ReleaseTarget();
    return SetError(Error);
  }
  return 0;
}

}  // namespace platform
