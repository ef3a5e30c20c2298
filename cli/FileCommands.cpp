#include "cli/FileCommands.h"

#include <string>

#include "cipher/codec/Codec.h"
#include "cipher/registry/CryptographicLibrary.h"
#include "cli/AtomicOutput.h"
#include "cli/BufferedOutputStream.h"
#include "cli/ChunkedInputFile.h"
#include "cli/ChunkedStandardInput.h"
#include "cli/CliErrors.h"
#include "cli/FileCommandChecks.h"
#include "cli/PasswordSource.h"
#include "cli/ProgressBar.h"
#include "cli/SecretText.h"
#include "cli/StandardOutputStream.h"
#include "lib/FileCodecSetup.h"

namespace {

bool IsStream(const std::string& Name) { return Name == StandardStreamName; }

void ObtainPassword(TCodecDirection Direction, const TFileCommandArgs& Args, TSecretText& Password) {
  if (Args.PasswordFile.empty()) {
    PromptPassword(Direction == TCodecDirection::cdEncrypt, Password);
    if (Password.Empty()) throw TRefusal("the password is empty");
  } else {
    ReadPasswordFile(Args.PasswordFile, Password);
    if (Password.Empty()) throw TRefusal("the password in '" + Args.PasswordFile + "' is empty");
  }
}

// Feeds the input in large pieces to the codec's memory operations, whose output goes to Written;
// the input and the progress bar outlive the codec.
template <class TInput>
void RunCodec(TCodecDirection Direction, const std::string& InputName, TInput& Input, TStream& Written,
              const TSecretText& Password) {
  TProgressBar Progress(Input.Size());
  TCryptographicLibrary Library;
  TCodec Codec;
  ConfigureFileCodec(Codec, Library, Password.Text());
  Codec.SetOnProgress([&Progress](TCodec*, std::int64_t Done) {
    Progress.Update(Done);
    return true;
  });
  const bool Encrypting = Direction == TCodecDirection::cdEncrypt;
  Encrypting ? Codec.Begin_EncryptMemory(Written) : Codec.Begin_DecryptMemory(Written);
  std::uintmax_t Total = 0;
  for (auto Piece = Input.Next(); !Piece.empty(); Piece = Input.Next()) {
    auto Length = static_cast<std::int64_t>(Piece.size());
    Encrypting ? Codec.EncryptMemory(Piece.data(), Length) : Codec.DecryptMemory(Piece.data(), Length);
    Total += Piece.size();
  }
  if (!Encrypting) CheckEncryptedInputSize(InputName, Total);
  Encrypting ? Codec.End_EncryptMemory() : Codec.End_DecryptMemory();
  Progress.Finish();
}

template <class TInput>
void RunToOutput(TCodecDirection Direction, const TFileCommandArgs& Args, TInput& Input, const TSecretText& Password) {
  if (IsStream(Args.OutputName)) {
    TStandardOutputStream Written;
    RunCodec(Direction, Args.InputName, Input, Written, Password);
    Written.Flush();
    return;
  }
  TAtomicOutput Output(Args.OutputName);
  {
    TBufferedOutputStream Written(Output.Descriptor(), Output.TemporaryName().string());
    RunCodec(Direction, Args.InputName, Input, Written, Password);
    Written.Flush();
  }
  Output.Commit(Args.Force);
}

void Run(TCodecDirection Direction, const TFileCommandArgs& Args, const TSecretText& Password) {
  if (IsStream(Args.InputName)) {
    TChunkedStandardInput Input;
    RunToOutput(Direction, Args, Input, Password);
  } else {
    TChunkedInputFile Input(Args.InputName);
    RunToOutput(Direction, Args, Input, Password);
  }
}

}  // namespace

void RunFileCommand(TCodecDirection Direction, const TFileCommandArgs& Args) {
  CheckFileCommand(Args, Direction == TCodecDirection::cdDecrypt);
  TSecretText Password;
  ObtainPassword(Direction, Args, Password);
  try {
    Run(Direction, Args, Password);
  } catch (const TCliError&) {
    throw;
  } catch (const std::exception& Error) {
    throw std::runtime_error(std::string(Direction == TCodecDirection::cdEncrypt ? "encrypting " : "decrypting ") +
                             InputDisplayName(Args.InputName) + " failed: " + Error.what());
  }
}
