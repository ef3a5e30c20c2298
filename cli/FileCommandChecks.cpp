#include "cli/FileCommandChecks.h"

#include <filesystem>
#include <system_error>

#include "cli/CliErrors.h"
#include "platform/FileIdentity.h"
#include "platform/FileSize.h"
#include "platform/NameLength.h"
#include "platform/StandardStreams.h"
#include "platform/Utf16.h"

namespace fs = std::filesystem;
using platform::StandardStream;

namespace {

// The nonce alone takes 8 bytes, and an empty plaintext gives an empty file.
constexpr std::int64_t NonceBytes = 8;

bool IsStream(const std::string& Name) { return Name == StandardStreamName; }

fs::path PathOf(const std::string& Name) { return platform::PathFromUtf8(Name); }

void CheckInput(const std::string& Name, bool InputIsEncrypted) {
  std::error_code Error;
  fs::file_status Status = fs::status(PathOf(Name), Error);
  if (!fs::exists(Status)) throw TRefusal("input file '" + Name + "' does not exist");
  if (!fs::is_regular_file(Status)) throw TRefusal("input '" + Name + "' is not a file");
  const std::int64_t Size = platform::FileSize(PathOf(Name));
  if (InputIsEncrypted) CheckEncryptedInputSize(Name, Size);
}

void CheckOutputFolder(const std::string& Name) {
  fs::path Folder = PathOf(Name).parent_path();
  std::error_code Error;
  if (!Folder.empty() && !fs::is_directory(Folder, Error))
    throw TRefusal("folder '" + platform::Utf8FromPath(Folder) + "' of the output file does not exist");
}

bool IsInput(const TFileCommandArgs& Args, const std::string& Name) {
  return IsStream(Args.InputName) ? platform::IsSameFile(StandardStream::Input, PathOf(Name))
                                  : platform::IsSameFile(PathOf(Args.InputName), PathOf(Name));
}

void CheckOutputFile(const TFileCommandArgs& Args) {
  const std::string& Name = Args.OutputName;
  std::error_code Error;
  if (!fs::exists(fs::symlink_status(PathOf(Name), Error))) return;
  if (IsInput(Args, Name)) throw TRefusal("output file '" + Name + "' is the input file itself");
  fs::file_status Status = fs::status(PathOf(Name), Error);
  if (fs::exists(Status) && !fs::is_regular_file(Status))
    throw TRefusal("output '" + Name + "' exists and is not a file");
  if (!Args.Force) throw TRefusal("output file '" + Name + "' already exists", "use --force to replace it");
}

void CheckStandardOutput(const TFileCommandArgs& Args, bool Encrypting) {
  const bool SameAsInput = IsStream(Args.InputName)
                               ? platform::IsSameFile(StandardStream::Input, StandardStream::Output)
                               : platform::IsSameFile(StandardStream::Output, PathOf(Args.InputName));
  if (SameAsInput) throw TRefusal("standard output is the input file itself");
  if (Encrypting && platform::IsTerminal(StandardStream::Output))
    throw TRefusal("refusing to write encrypted data to a terminal",
                   "redirect standard output to a file or a pipe, or name an output file");
}

// A name that is not UTF-8 could not be shown or passed on as it is; one that is too long would
// be refused only when the output is put in place, after all the work.
void CheckName(const std::string& Name) {
  if (!platform::IsValidUtf8(Name)) throw TRefusal("file name '" + Name + "' is not valid UTF-8");
  if (platform::IsNameTooLong(PathOf(Name))) throw TRefusal("file name '" + Name + "' is too long");
}

}  // namespace

void CheckEncryptedInputSize(const std::string& Name, std::int64_t Size) {
  if (Size > 0 && Size <= NonceBytes) throw TRefusal(InputDisplayName(Name) + " is too short to be an encrypted file");
}

std::string InputDisplayName(const std::string& Name) {
  return IsStream(Name) ? "standard input" : "input file '" + Name + "'";
}

void CheckFileCommand(const TFileCommandArgs& Args, bool InputIsEncrypted) {
  for (const std::string* Name : {&Args.InputName, &Args.OutputName, &Args.PasswordFile}) CheckName(*Name);
  if (!IsStream(Args.InputName)) CheckInput(Args.InputName, InputIsEncrypted);
  if (IsStream(Args.OutputName)) {
    CheckStandardOutput(Args, !InputIsEncrypted);
  } else {
    CheckOutputFolder(Args.OutputName);
    CheckOutputFile(Args);
  }
}
