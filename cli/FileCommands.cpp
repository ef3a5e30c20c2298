#include "cli/FileCommands.h"

#include <optional>
#include <span>
#include <string>

#include "cipher/algorithm/CodecError.h"
#include "cipher/codec/Codec.h"
#include "cipher/registry/CryptographicLibrary.h"
#include "cipher/stream/BufferedStream.h"
#include "cipher/stream/ReadAheadFile.h"
#include "cipher/stream/StreamError.h"
#include "cipher/stream/WriteBehindStream.h"
#include "cli/AtomicOutput.h"
#include "cli/ChunkedStandardInput.h"
#include "cli/CliErrors.h"
#include "cli/ContentJudge.h"
#include "cli/FileCommandChecks.h"
#include "cli/HeldBackOutput.h"
#include "cli/PasswordSource.h"
#include "cli/ProgressBar.h"
#include "cli/StandardOutputStream.h"
#include "lib/FileCodecSetup.h"
#include "lib/PasswordRules.h"
#include "lib/SecretText.h"
#include "lib/content/PlausibleUnderEveryName.h"
#include "platform/ExclusiveFile.h"
#include "platform/Utf16.h"

namespace {

constexpr std::int64_t StandardOutputBufferBytes = 1 << 20;

bool IsStream(const std::string& Name) { return Name == StandardStreamName; }

// The window's rule for an encryption password, so that every file written here opens there, and
// no password that shares its key with others.
void CheckEncryptionPassword(const std::u16string& Password) {
  if (!IsLongEnoughPassword(Password))
    throw TRefusal("the password has fewer than " + std::to_string(MinPasswordLength) +
                   " characters (blanks at either end not counted); the window refuses it too");
  if (IsLossyPassword(Password))
    throw TRefusal(
        "the password has more than 16 characters and some that Windows-1252 cannot hold; the key would be made "
        "with '?' in their place, so other passwords would open the file: use Western European characters only, or "
        "at most 16 characters");
}

void ObtainPassword(TCodecDirection Direction, const TFileCommandArgs& Args, TSecretText& Password) {
  if (Args.PasswordFile.empty()) {
    PromptPassword(Direction == TCodecDirection::cdEncrypt, Password);
    if (Password.Empty()) throw TRefusal("the password is empty");
  } else {
    ReadPasswordFile(Args.PasswordFile, Password);
    if (Password.Empty()) throw TRefusal("the password in '" + Args.PasswordFile + "' is empty");
  }
  if (Direction == TCodecDirection::cdEncrypt) CheckEncryptionPassword(Password.Text());
}

std::string SizeText(std::int64_t Bytes) { return std::to_string(Bytes) + (Bytes == 1 ? " byte" : " bytes"); }

[[noreturn]] void ThrowInputChanged(const std::string& InputName, std::int64_t SizeAtStart, std::int64_t BytesRead) {
  const bool Grew = BytesRead > SizeAtStart;
  throw std::runtime_error("input file '" + InputName + "' " + (Grew ? "grew" : "shrank") + " while it was read (" +
                           SizeText(SizeAtStart) + " at the start" +
                           (Grew ? "" : ", " + SizeText(BytesRead) + " read") + ")");
}

// The engine's failures of file access and of a changing input, in the tool's own words.
[[noreturn]] void RethrowInOwnWords(const std::string& InputName) {
  try {
    throw;
  } catch (const EInputChangedError& Error) {
    ThrowInputChanged(InputName, Error.SizeAtStart(), Error.BytesRead());
  } catch (const EFileIoError& Error) {
    throw std::runtime_error(std::string(Error.Writing() ? "cannot write '" : "cannot read '") +
                             platform::ToUtf8(Error.FileName()) + "': " + platform::FileErrorText(Error.Code()));
  }
}

// A codec set up as the window's, showing its progress on the tool's bar.
struct TProgressCodec {
  TProgressCodec(const TSecretText& Password, TProgressBar& Progress) {
    ConfigureFileCodec(Codec, Library, Password.Text());
    Codec.SetOnProgress([&Progress](TCodec*, std::int64_t Done) {
      Progress.Update(Done);
      return true;
    });
  }
  TCryptographicLibrary Library;
  TCodec Codec;
};

// File to file: the codec's file operation from the opened input into the new output's content.
void RunFiles(TCodecDirection Direction, const TOpenFile& Input, std::int64_t Size, TAtomicOutput& Output,
              const TSecretText& Password) {
  TProgressBar Progress(Size);
  TProgressCodec Run(Password, Progress);
  const TOpenFile Content = Output.Content();
  Direction == TCodecDirection::cdEncrypt ? Run.Codec.EncryptFile(Input, Content)
                                          : Run.Codec.DecryptFile(Content, Input);
  Progress.Finish();
}

// Feeds the input in large pieces to the codec's memory operations, whose output goes to Written;
// the input and the progress bar outlive the codec.
template <class TInput>
void RunPieces(TCodecDirection Direction, const std::string& InputName, TInput& Input, TStream& Written,
               const TSecretText& Password) {
  TProgressBar Progress(Input.Size());
  TProgressCodec Run(Password, Progress);
  TCodec& Codec = Run.Codec;
  const bool Encrypting = Direction == TCodecDirection::cdEncrypt;
  Encrypting ? Codec.Begin_EncryptMemory(Written) : Codec.Begin_DecryptMemory(Written);
  std::int64_t Total = 0;
  for (auto Piece = Input.Next(); !Piece.empty(); Piece = Input.Next()) {
    auto Length = static_cast<std::int64_t>(Piece.size());
    Encrypting ? Codec.EncryptMemory(Piece.data(), Length) : Codec.DecryptMemory(Piece.data(), Length);
    Total += Length;
  }
  if (!Encrypting) CheckEncryptedInputSize(InputName, Total);
  Encrypting ? Codec.End_EncryptMemory() : Codec.End_DecryptMemory();
  Progress.Finish();
}

// Keeps the decrypted result only when it can be what the output's name promises; standard
// output has no name, and is judged by its content alone. Judgement comes from the content
// module, asked only where the content alone does not tell.
TOutputCheck PlausibilityCheck(const std::string& OutputName, TOutputJudgement& Judgement) {
  return [&Judgement, Name = IsStream(OutputName) ? std::u16string() : platform::FromUtf8(OutputName)](
             std::span<const std::uint8_t> Head) {
    if (IsPlausibleUnderEveryName(Head)) return true;
    Judgement = JudgeOutputOnDemand(Head, Name);
    return Judgement.Plausible;
  };
}

[[noreturn]] void ThrowImplausible(const std::string& OutputName, const TOutputJudgement& Judgement) {
  const std::string What = Judgement.ExpectedType.empty()
                               ? "looks like random data"
                               : "does not look like " + platform::ToUtf8(Judgement.ExpectedType) + " (" +
                                     platform::ToUtf8(Judgement.ExpectedDescription) + "), as the name promises";
  throw TImplausibleOutput(
      (IsStream(OutputName) ? "nothing written to standard output" : "'" + OutputName + "' not written") +
          ": the decrypted content " + What + "; the password is probably wrong",
      "--no-check writes it anyway");
}

bool IsJudged(TCodecDirection Direction, const TFileCommandArgs& Args) {
  return Direction == TCodecDirection::cdDecrypt && !Args.NoCheck;
}

// An input of this size or more, or of a size not known (-1), has the content module loaded while
// it is decrypted, in case the judgement needs it. A smaller one, deciphered in one piece, is done
// about when the module would be, which the judgement of most contents does not need.
constexpr std::int64_t PreloadFromBytes = 2 << 20;

// An output file gets the result once complete and, when decrypting, only when it can be what the
// file's name promises.
template <typename Write>
void WriteOutputFile(TCodecDirection Direction, const TFileCommandArgs& Args, std::int64_t InputSize,
                     Write&& WriteContent) {
  TAtomicOutput Output(Args.OutputName);
  TOutputJudgement Judgement;
  const bool Judged = IsJudged(Direction, Args);
  std::optional<TContentJudgePreload> Preload;
  if (Judged && (InputSize < 0 || InputSize >= PreloadFromBytes)) Preload.emplace();
  WriteContent(Output);
  if (!Output.Commit(Judged ? PlausibilityCheck(Args.OutputName, Judgement) : TOutputCheck{}))
    ThrowImplausible(Args.OutputName, Judgement);
}

// Standard output takes the result as it comes, once its first bytes are judged when decrypting.
template <class TInput>
void RunToOutput(TCodecDirection Direction, const TFileCommandArgs& Args, TInput& Input, const TSecretText& Password) {
  if (IsStream(Args.OutputName)) {
    TStandardOutputStream StandardOutput;
    TBufferedStream Written(StandardOutput, StandardOutputBufferBytes);
    TOutputJudgement Judgement;
    THeldBackOutput Judged(Written,
                           IsJudged(Direction, Args) ? PlausibilityCheck(Args.OutputName, Judgement) : TOutputCheck{},
                           [&] { ThrowImplausible(Args.OutputName, Judgement); });
    RunPieces(Direction, Args.InputName, Input, Judged, Password);
    Judged.Finish();
    Written.Flush();
    return;
  }
  WriteOutputFile(Direction, Args, -1, [&](TAtomicOutput& Output) {
    const TOpenFile Content = Output.Content();
    TWriteBehindStream Written(Content.Handle, Content.Name);
    RunPieces(Direction, Args.InputName, Input, Written, Password);
    Written.Flush();
  });
}

// A file input is compared with its size at the start: a difference fails, before any output file
// is committed.
void Run(TCodecDirection Direction, const TFileCommandArgs& Args, const TSecretText& Password) try {
  if (IsStream(Args.InputName)) {
    TChunkedStandardInput Input;
    return RunToOutput(Direction, Args, Input, Password);
  }
  platform::ExclusiveFile File;
  if (const int Error = File.Open(platform::PathFromUtf8(Args.InputName), platform::FileAccess::Read))
    throw std::runtime_error("cannot open '" + Args.InputName + "': " + platform::FileErrorText(Error));
  const TOpenFile Input{File.Descriptor(), platform::FromUtf8(Args.InputName)};
  if (IsStream(Args.OutputName)) {
    TReadAheadFile Pieces(Input.Handle, Input.Name);
    RunToOutput(Direction, Args, Pieces, Password);
    if (Pieces.BytesRead() != Pieces.Size()) ThrowInputChanged(Args.InputName, Pieces.Size(), Pieces.BytesRead());
    return;
  }
  const std::int64_t Size = File.Size().Value;
  WriteOutputFile(Direction, Args, Size,
                  [&](TAtomicOutput& Output) { RunFiles(Direction, Input, Size, Output, Password); });
} catch (...) {
  RethrowInOwnWords(Args.InputName);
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
