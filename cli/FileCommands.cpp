#include "cli/FileCommands.h"

#include <string>

#include "cipher/codec/Codec.h"
#include "cipher/codec/CodecError.h"
#include "cipher/registry/CryptographicLibrary.h"
#include "cipher/stream/StreamError.h"
#include "cli/AtomicOutput.h"
#include "cli/CliErrors.h"
#include "cli/FileCommandChecks.h"
#include "cli/FileErrorText.h"
#include "cli/PasswordSource.h"
#include "cli/ProgressBar.h"
#include "cli/SecretText.h"
#include "lib/FileCodecSetup.h"
#include "platform/ExclusiveFile.h"
#include "platform/Utf16.h"

namespace {

void ObtainPassword(TCodecDirection Direction, const TFileCommandArgs& Args, TSecretText& Password) {
  if (Args.PasswordFile.empty()) {
    PromptPassword(Direction == TCodecDirection::cdEncrypt, Password);
    if (Password.Empty()) throw TRefusal("the password is empty");
  } else {
    ReadPasswordFile(Args.PasswordFile, Password);
    if (Password.Empty()) throw TRefusal("the password in '" + Args.PasswordFile + "' is empty");
  }
}

std::string SizeText(std::int64_t Bytes) { return std::to_string(Bytes) + (Bytes == 1 ? " byte" : " bytes"); }

// The engine's failures of file access and of a changing input, in the tool's own words.
[[noreturn]] void RethrowInOwnWords(const std::string& InputName) {
  try {
    throw;
  } catch (const EInputChangedError& Error) {
    const bool Grew = Error.BytesRead() > Error.SizeAtStart();
    throw std::runtime_error("input file '" + InputName + "' " + (Grew ? "grew" : "shrank") + " while it was read (" +
                             SizeText(Error.SizeAtStart()) + " at the start" +
                             (Grew ? "" : ", " + SizeText(Error.BytesRead()) + " read") + "); nothing was written");
  } catch (const EFileIoError& Error) {
    throw std::runtime_error(std::string(Error.Writing() ? "cannot write '" : "cannot read '") +
                             platform::ToUtf8(Error.FileName()) + "': " + FileErrorText(Error.Code()));
  }
}

// The codec's file operation from the opened input into the temporary output; the files and the
// progress bar outlive the codec.
void RunCodec(TCodecDirection Direction, const std::string& InputName, TAtomicOutput& Output,
              const TSecretText& Password) {
  platform::ExclusiveFile Input;
  if (const int Error = Input.Open(InputName, platform::FileAccess::Read))
    throw std::runtime_error("cannot open '" + InputName + "': " + FileErrorText(Error));
  TProgressBar Progress(Input.Size());
  TCryptographicLibrary Library;
  TCodec Codec;
  ConfigureFileCodec(Codec, Library, Password.Text());
  Codec.SetOnProgress([&Progress](TCodec*, std::int64_t Done) {
    Progress.Update(Done);
    return true;
  });
  const TOpenFile In{Input.Descriptor(), platform::FromUtf8(InputName)};
  const TOpenFile Out = Output.Content();
  try {
    Direction == TCodecDirection::cdEncrypt ? Codec.EncryptFile(In, Out) : Codec.DecryptFile(Out, In);
  } catch (...) {
    RethrowInOwnWords(InputName);
  }
  Progress.Finish();
}

}  // namespace

void RunFileCommand(TCodecDirection Direction, const TFileCommandArgs& Args) {
  CheckFileCommand(Args, Direction == TCodecDirection::cdDecrypt);
  TSecretText Password;
  ObtainPassword(Direction, Args, Password);
  TAtomicOutput Output(Args.OutputName);
  try {
    RunCodec(Direction, Args.InputName, Output, Password);
  } catch (const std::exception& Error) {
    throw std::runtime_error(std::string(Direction == TCodecDirection::cdEncrypt ? "encrypting" : "decrypting") + " '" +
                             Args.InputName + "' failed: " + Error.what());
  }
  Output.Commit();
}
