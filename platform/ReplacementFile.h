#pragma once
#include <filesystem>

#include "platform/CleanupFile.h"
#include "platform/FileHandle.h"
#include "platform/NameClaim.h"

namespace platform {

enum class TemporaryNaming {
  UnnamedFirst,  // an unnamed file where the file system allows it, else a named one
  Named,         // always a named file (what file systems without unnamed files get)
};

enum class TargetLink {
  Follow,   // a link at the target's name is kept; the file it points to is replaced
  Replace,  // a link at the target's name is replaced itself; the file it points to stays
};

// The folder that holds Name: "." for a name without one.
std::filesystem::path FolderOf(const std::filesystem::path& Name);

// New content for a file: written beside it in its folder and given its name only when complete,
// so that the old file stays whole until then and nothing is left when the work fails or the
// process dies (an unnamed file vanishes with its descriptor; a named one is removed on Discard,
// and by the termination cleanup, TerminationCleanup.h). The descriptor is open for reading and writing.
class ReplacementFile : public FileHandle {
 public:
  ReplacementFile() = default;
  ~ReplacementFile() override;

  // Creates the content in Target's folder (a followed link: its target's folder). An existing
  // target is locked against other writers and readers, a new name is claimed against other
  // writers, until Commit or Discard. 0 or the error: an in-use error (IsInUseError) when another
  // operation holds the target or the name, EISDIR or EEXIST when the target is no plain file.
  // New content is created with the process's umask.
  int Open(const std::filesystem::path& Target, TargetLink Link = TargetLink::Follow,
           TemporaryNaming Naming = TemporaryNaming::UnnamedFirst);
  // Brings the content to disk and gives it the target's name: it replaces a target that existed
  // at Open, keeping that file's permissions, and otherwise takes the name only while it is free
  // (EEXIST when another operation took it meanwhile); then the folder is brought to disk.
  // 0 or the error; after an error the content is removed and the target is as it was.
  int Commit();
  // Removes the content; the target stays as it was.
  void Discard() noexcept;

  // The temporary name while the content has one (named files only), else empty.
  const std::filesystem::path& TemporaryName() const { return FTemporary; }

 private:
  int HoldTarget(TargetLink Link);
  int CreateContent(TemporaryNaming Naming);
  int GiveName();
  void ReleaseTarget() noexcept;

  std::filesystem::path FTarget;
  std::filesystem::path FTemporary;
  CleanupFile FCleanup;    // FTemporary, for a termination meanwhile
  bool FReplaces = false;  // a file or link was at the target's name at Open
  int FTargetLock = -1;    // the existing target file, held while the content is written
  unsigned FTargetMode = 0;
  unsigned FTargetOwner = 0;
  unsigned FTargetGroup = 0;
  NameClaim FClaim;  // a new name, held while the content is written
};

}  // namespace platform
