#pragma once
#include <cerrno>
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
  Follow,   // a link at the target's name is kept; the file it leads to is replaced (FollowedTarget)
  Replace,  // a link at the target's name is replaced itself; the file it points to stays
};

// The step of ReplacementFile at which an Open or Commit failed.
enum class ReplacementStep {
  Target,   // following a link at the target's name, or holding the existing target
  Claim,    // claiming a new name (NameClaim)
  Content,  // creating the content in the folder
  Name,     // bringing the content to disk and giving it the name
};

// The folder that holds Name: "." for a name without one.
std::filesystem::path FolderOf(const std::filesystem::path& Name);

// The file that an Open with TargetLink::Follow replaces: Target itself (as spelled) when no link
// is at its name, whether a file is there or not; else the file where the link leads, links
// followed to the end (its canonical path). 0; ENOLINK (IsDanglingLinkError) when the last link
// leads to no file, File then naming where it leads; ELOOP for a loop of links.
int FollowedTarget(const std::filesystem::path& Target, std::filesystem::path& File);

inline bool IsDanglingLinkError(int Error) { return Error == ENOLINK; }
// Open's error for a target that is no regular file: EISDIR for a folder, ENODEV for anything
// else (a fifo, a socket, a device).
inline bool IsNotAFileError(int Error) { return Error == EISDIR || Error == ENODEV; }

// New content for a file: written beside it in its folder and given its name only when complete,
// so that the old file stays whole until then and nothing is left when the work fails or the
// process dies. The descriptor is open for reading and writing.
//
// POSIX: the content is created owner-only (mode 0600 less the umask) and gets its final mode only
// at Commit; its descriptor holds an exclusive lock (LockFile) for as long as the object has it.
// It is an unnamed file where the file system allows that: it vanishes with its descriptor.
// Otherwise it is a named temporary in the same folder, ".sealwise-" followed by 12 lower-case
// hexadecimal digits, removed on Discard and by the termination cleanup (TerminationCleanup.h). One
// that a killed process left is removed by the next Open that makes a named temporary in the same
// folder, in this or another process: a regular file of that name owned by the user whose lock is
// free, unless it is empty and modified within the last minute (its creator may not have locked it
// yet). A creator that finds its new temporary locked or gone before it could lock it makes
// another, so that no operation loses its content to a cleaner.
// Windows: the content is named, shared with no one and marked for deletion on close, so that the
// system removes it with its handle when the process dies.
class ReplacementFile : public FileHandle {
 public:
  ReplacementFile() = default;
  ~ReplacementFile() override;

  // Creates the content in Target's folder (a followed link: its target's folder). An existing
  // target is locked against other writers and readers (on Windows shared with no one: no program
  // reads it meanwhile), a new name is claimed against other
  // writers, until Commit or Discard; a target that may be written but not read (mode 0200) is
  // held as well. 0 or the error (FailedStep tells where): an in-use error (IsInUseError) when
  // another operation holds the target or the name, IsNotAFileError when the target is no regular
  // file, IsDanglingLinkError for a followed link that leads to no file, IsClaimFolderError, or
  // the system's (EACCES for a target that may be neither read nor written, or a folder that
  // takes no new file).
  int Open(const std::filesystem::path& Target, TargetLink Link = TargetLink::Follow,
           TemporaryNaming Naming = TemporaryNaming::UnnamedFirst);
  // Gives the content its final mode, brings it to disk and gives it the target's name: it
  // replaces a target file that existed at Open with that file's owner, group and mode (on Windows
  // its attributes and access list), and otherwise (a new name, or a replaced link) takes mode 0666
  // less the umask that the process had at Open (on Windows the access list the folder hands on),
  // and a new name only while it is free (EEXIST when another operation took it meanwhile); then
  // the folder is brought to disk where the system can (not on Windows).
  // 0 or the error; after an error the content is removed and the target is as it was.
  int Commit();
  // Removes the content; the target stays as it was.
  void Discard() noexcept;
  // After an Open or Commit that failed: the step that failed.
  ReplacementStep FailedStep() const { return FFailedStep; }

  // The temporary name while the content has one (named files, always on Windows), else empty.
  const std::filesystem::path& TemporaryName() const { return FTemporary; }

 private:
  int Fail(ReplacementStep Step, int Error);
  int HoldTarget(TargetLink Link);
  int CreateContent(TemporaryNaming Naming);
  int GiveName();
  void ReleaseTarget() noexcept;

  std::filesystem::path FTarget;
  std::filesystem::path FTemporary;
  CleanupFile FCleanup;       // FTemporary, for a termination meanwhile (POSIX)
  bool FReplaces = false;     // a file or link was at the target's name at Open
  int FTargetLock = -1;       // the existing target file, held while the content is written
  unsigned FFinalMode = 0;    // the mode given at Commit; on Windows the attributes the content keeps
  unsigned FTargetOwner = 0;  // the target's owner and group (POSIX)
  unsigned FTargetGroup = 0;
  NameClaim FClaim;  // a new name, held while the content is written
  ReplacementStep FFailedStep = ReplacementStep::Target;
};

}  // namespace platform
