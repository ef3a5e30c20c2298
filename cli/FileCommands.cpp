#include "cli/FileCommands.h"

#include <filesystem>
#include <string>

#include "cipher/Codec.h"
#include "cipher/CryptographicLibrary.h"
#include "cli/AtomicOutput.h"
#include "cli/CliErrors.h"
#include "cli/FileCommandChecks.h"
#include "cli/PasswordSource.h"
#include "cli/ProgressBar.h"
#include "cli/SecretText.h"
#include "platform/Utf16.h"

namespace {

void ObtainPassword(TCodecDirection Direction, const TFileCommandArgs& Args,
                    TSecretText& Password) {
  if (Args.PasswordFile.empty()) {
    PromptPassword(Direction == TCodecDirection::cdEncrypt, Password);
    if (Password.Empty()) throw TRefusal("the password is empty");
  } else {
    ReadPasswordFile(Args.PasswordFile, Password);
    if (Password.Empty())
      throw TRefusal("the password in '" + Args.PasswordFile + "' is empty");
  }
}

// The file operations' road: a fresh registry and codec with the fixed algorithm choice.
void RunCodec(TCodecDirection Direction, const std::u16string& InputName,
              const std::u16string& OutputName, const TSecretText& Password) {
  TCryptographicLibrary Library;
  TCodec Codec;
  Codec.SetCryptoLibrary(&Library);
  Codec.SetStreamCipherId(u"native.StreamToBlock");
  Codec.SetBlockCipherId(u"native.Twofish");
  Codec.SetChainModeId(u"native.CBC");
  Codec.Reset();
  Codec.SetPassword(Password.Text());
  TProgressBar Progress(static_cast<std::int64_t>(std::filesystem::file_size(
      platform::ToPath(InputName))));
  Codec.SetOnProgress([&Progress](TCodec*, std::int64_t Done) {
    Progress.Update(Done);
    return true;
  });
  if (Direction == TCodecDirection::cdEncrypt)
    Codec.EncryptFile(InputName, OutputName);
  else
    Codec.DecryptFile(OutputName, InputName);
  Progress.Finish();
}

}  // namespace

void RunFileCommand(TCodecDirection Direction, const TFileCommandArgs& Args) {
  CheckFileCommand(Args);
  TSecretText Password;
  ObtainPassword(Direction, Args, Password);
  TAtomicOutput Output(Args.OutputName);
  try {
    RunCodec(Direction, platform::FromUtf8(Args.InputName),
             platform::FromPath(Output.TemporaryName()), Password);
  } catch (const std::exception& Error) {
    throw std::runtime_error(std::string(Direction == TCodecDirection::cdEncrypt ? "encrypting"
                                                                                  : "decrypting") +
                             " '" + Args.InputName + "' failed: " + Error.what());
  }
  Output.Commit(Args.Force);
}
