#pragma once
#include <filesystem>

#include "platform/CleanupFile.h"
#include "platform/FileHandle.h"
#include "platform/NameClaim.h"

namespace platform {

enum class TemporaryNaming {
  UnnamedFirst,  // an unnamed file where the file system allows it, else a named one
  Named,         // always a named file (what file systems without unnamed files get; Windows has none)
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
// and by the termination cleanup, TerminationCleanup.h; on Windows, where the content is named
// and marked for deletion on close, by the system with its handle). The descriptor is open for
// reading and writing.
class ReplacementFile : public FileHandle {
 public:
  ReplacementFile() = default;
  ~ReplacementFile() override;

  // Creates the content in Target's folder (a followed link: its target's folder). An existing
  // target is locked against other writers and readers (on Windows shared with no one: no program
  // reads it meanwhile), a new name is claimed against other writers, until Commit or Discard.
  // 0 or the error: an in-use error (IsInUseError) when another operation holds the target or the
  // name, EISDIR or EEXIST when the target is no plain file. New content gets what a file created
  // in the folder gets: the process's umask, on Windows the access list the folder hands on.
  int Open(const std::filesystem::path& Target, TargetLink Link = TargetLink::Follow,
           TemporaryNaming Naming = TemporaryNaming::UnnamedFirst);
  // Brings the content to disk and gives it the target's name: it replaces a target that existed
  // at Open, keeping that file's permissions (on Windows its attributes and access list), and
  // otherwise takes the name only while it is free (EEXIST when another operation took it
  // meanwhile); then the folder is brought to disk where the system can (not on Windows).
  // 0 or the error; after an error the content is removed and the target is as it was.
  int Commit();
  // Removes the content; the target stays as it was.
  void Discard() noexcept;

  // The temporary name while the content has one (named files, always on Windows), else empty.
  const std::filesystem::path& TemporaryName() const { return FTemporary; }

 private:
  int HoldTarget(TargetLink Link);
  int CreateContent(TemporaryNaming Naming);
  int GiveName();
  void ReleaseTarget() noexcept;

  std::filesystem::path FTarget;
  std::filesystem::path FTemporary;
  CleanupFile FCleanup;       // FTemporary, for a termination meanwhile (POSIX)
  bool FReplaces = false;     // a file or link was at the target's name at Open
  int FTargetLock = -1;       // the existing target file, held while the content is written
  unsigned FTargetMode = 0;   // the target's mode; on Windows its attributes that the content keeps
  unsigned FTargetOwner = 0;  // the target's owner and group (POSIX)
  unsigned FTargetGroup = 0;
  NameClaim FClaim;  // a new name, held while the content is written
};

}  // namespace platform
