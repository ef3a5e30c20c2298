#include "cli/FileCommandChecks.h"

#include <filesystem>
#include <system_error>

#include "cli/AtomicOutput.h"
#include "cli/CliErrors.h"
#include "platform/FileIdentity.h"
#include "platform/FileSize.h"
#include "platform/NameLength.h"
#include "platform/ReplacementFile.h"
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

// What is at an output's name that the tool cannot replace.
std::string KindOf(fs::file_type Type) {
  switch (Type) {
    case fs::file_type::directory:
      return "a folder";
    case fs::file_type::fifo:
      return "a named pipe (FIFO)";
    case fs::file_type::socket:
      return "a socket";
    default:
      return "a device";
  }
}

// "output file 'NAME'", naming the file a link at the name leads to as well.
std::string OutputDisplayName(const std::string& Name, const fs::path& Target) {
  return Target == PathOf(Name)
             ? "output file '" + Name + "'"
             : "output file '" + platform::Utf8FromPath(Target) + "' (where the link '" + Name + "' leads)";
}

// A link at the output's name is followed: the file it leads to is the one replaced.
void CheckOutputFile(const TFileCommandArgs& Args) {
  const std::string& Name = Args.OutputName;
  fs::path Target;
  if (platform::IsDanglingLinkError(platform::FollowedTarget(PathOf(Name), Target)))
    throw DanglingLinkRefusal(Name, platform::Utf8FromPath(Target));
  std::error_code Error;
  const fs::file_status Status = fs::status(PathOf(Name), Error);
  if (!fs::exists(Status)) return;
  if (IsInput(Args, Name)) throw TRefusal("output file '" + Name + "' is the input file itself");
  if (!fs::is_regular_file(Status)) {
    const bool Fifo = fs::is_fifo(Status);
    throw TRefusal("output '" + Name + "' exists and is not a file but " + KindOf(Status.type()),
                   Fifo ? "to write into the pipe, name '-' as the output and redirect standard output to it" : "");
  }
  if (!Args.Force) throw TRefusal(OutputDisplayName(Name, Target) + " already exists", "use --force to replace it");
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

// A password file that is the input would give its first line as the password and the rest as
// the data; what they are is compared, not their names (/dev/stdin is standard input).
void CheckPasswordFile(const TFileCommandArgs& Args) {
  const std::string& Name = Args.PasswordFile;
  if (Name.empty()) return;
  const bool IsInputToo = IsStream(Args.InputName) ? platform::IsSameStream(StandardStream::Input, Name)
                                                   : platform::IsSameFile(Args.InputName, Name);
  if (IsInputToo)
    throw TRefusal("password file '" + Name + "' is " + InputDisplayName(Args.InputName) +
                       " itself: its first line would be taken as the password and the rest as the data",
                   "keep the password in a file of its own");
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
  CheckPasswordFile(Args);
  if (IsStream(Args.OutputName)) {
    CheckStandardOutput(Args, !InputIsEncrypted);
  } else {
    CheckOutputFolder(Args.OutputName);
    CheckOutputFile(Args);
  }
}
