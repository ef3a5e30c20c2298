/*
 * Settles which file is meant, holds it or claims its name, then creates the content, in that
 * order. Open first discards what an earlier use left, so one object can serve again. A failed
 * step goes through Fail, which releases the target and keeps the step for FailedStep.
 */
#include "platform/ReplacementFile.h"

#include <system_error>

namespace platform {
namespace {

// As many links as the system follows in one path.
constexpr int MaxLinkHops = 40;

}  // namespace

std::filesystem::path FolderOf(const std::filesystem::path& Name) {
  std::filesystem::path Folder = Name.parent_path();
  return Folder.empty() ? std::filesystem::path(".") : Folder;
}

int FollowedTarget(const std::filesystem::path& Target, std::filesystem::path& File) {
  File = Target;
  for (int Hop = 0; Hop < MaxLinkHops; ++Hop) {
    std::error_code Error;
    const std::filesystem::file_status Status = std::filesystem::symlink_status(File, Error);
    const bool Missing = Status.type() == std::filesystem::file_type::not_found;
    if (Missing || !std::filesystem::is_symlink(Status)) {
      // No link was followed, so File stays as the caller spelled it, present or not.
      if (Hop == 0) return 0;
      File = Missing ? std::filesystem::weakly_canonical(File, Error) : std::filesystem::canonical(File, Error);
      return Missing ? ENOLINK : Error.value();
    }
    const std::filesystem::path Destination = std::filesystem::read_symlink(File, Error);
    if (Error) return Error.value();
    // A relative destination counts from the link's folder, not the working directory: "/a/link"
    // leading to "b" gives "/a/b".
    File = Destination.is_absolute() ? Destination : File.parent_path() / Destination;
  }
  return ELOOP;
}

ReplacementFile::~ReplacementFile() { Discard(); }

int ReplacementFile::Open(const std::filesystem::path& Target, TargetLink Link, TemporaryNaming Naming) {
  Discard();
  FTarget = Target;
  if (Link == TargetLink::Follow) {
    if (const int Error = FollowedTarget(Target, FTarget)) return Fail(ReplacementStep::Target, Error);
  }
  if (const int Error = HoldTarget(Link)) return Fail(ReplacementStep::Target, Error);
  // A name that already has a file or link at it needs no claim.
  if (!FReplaces) {
    if (const int Error = FClaim.Claim(FTarget)) return Fail(ReplacementStep::Claim, Error);
  }
  if (const int Error = CreateContent(Naming)) return Fail(ReplacementStep::Content, Error);
  return 0;
}

int ReplacementFile::Fail(ReplacementStep Step, int Error) {
  ReleaseTarget();
  FFailedStep = Step;
  return Error;
}

}  // namespace platform
