#include "cli/AtomicOutput.h"

#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "cli/CliErrors.h"
#include "cli/SignalCleanup.h"

namespace {

std::filesystem::path FolderOf(const std::filesystem::path& Name) {
  std::filesystem::path Folder = Name.parent_path();
  return Folder.empty() ? std::filesystem::path(".") : Folder;
}

[[noreturn]] void ThrowFileError(const std::string& What, const std::filesystem::path& Name, int Error) {
  throw std::runtime_error(What + " '" + Name.string() + "': " + std::strerror(Error));
}

// rename that fails with EEXIST instead of replacing; link and unlink where the file system
// lacks the flag.
int RenameNoReplace(const char* From, const char* To) {
  if (renameat2(AT_FDCWD, From, AT_FDCWD, To, RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS) return -1;
  if (link(From, To) != 0) return -1;
  unlink(From);
  return 0;
}

void SyncFolder(const std::filesystem::path& Folder) {
  int Fd = open(Folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (Fd < 0) return;
  fsync(Fd);
  close(Fd);
}

}  // namespace

TAtomicOutput::TAtomicOutput(const std::filesystem::path& OutputName) : FOutputName(OutputName) {
  std::string Template = (OutputName.parent_path() / ".sealwise-XXXXXX").string();
  FFd = mkostemp(Template.data(), O_CLOEXEC);
  if (FFd < 0) ThrowFileError("cannot create a temporary file in", FolderOf(OutputName), errno);
  FTemporaryName = Template;
  try {
    RegisterCleanupFile(FTemporaryName.c_str());
  } catch (...) {
    RemoveTemporary();
    throw;
  }
}

TAtomicOutput::~TAtomicOutput() {
  if (!FCommitted) RemoveTemporary();
}

void TAtomicOutput::Commit(bool Replace) {
  if (fdatasync(FFd) != 0) ThrowFileError("cannot write", FTemporaryName, errno);
  close(FFd);
  FFd = -1;
  int Result = Replace ? std::rename(FTemporaryName.c_str(), FOutputName.c_str())
                       : RenameNoReplace(FTemporaryName.c_str(), FOutputName.c_str());
  if (Result != 0 && errno == EEXIST && !Replace)
    throw TRefusal("output file '" + FOutputName.string() + "' appeared meanwhile; use --force to replace it");
  if (Result != 0) ThrowFileError("cannot rename the new content to", FOutputName, errno);
  FCommitted = true;
  UnregisterCleanupFile();
  SyncFolder(FolderOf(FOutputName));
}

void TAtomicOutput::RemoveTemporary() noexcept {
  if (FFd >= 0) close(FFd);
  FFd = -1;
  unlink(FTemporaryName.c_str());
  UnregisterCleanupFile();
}
