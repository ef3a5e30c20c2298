#include "lib/FileOperations.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <span>

#include "cipher/algorithm/CodecError.h"
#include "cipher/codec/Codec.h"
#include "cipher/codec/OutputCheck.h"
#include "cipher/codec/OutputFile.h"
#include "cipher/registry/CryptographicLibrary.h"
#include "lib/CryptoConsts.h"
#include "lib/FileCodecSetup.h"
#include "lib/LongWorkRunner.h"
#include "lib/MessageDialogService.h"
#include "lib/MessageFormat.h"
#include "lib/content/OutputPlausibility.h"
#include "platform/FileExists.h"
#include "platform/FileIdentity.h"
#include "platform/FileSize.h"
#include "platform/Utf16.h"

namespace {

struct TEncryptCall {
  std::u16string AEncryptetFileName;
  bool llCanEncrypt = false;
};

struct TDecryptCall {
  std::u16string APlainFileName;
  bool llCanDecrypt = false;
};

using platform::FileExists;

void ShowFileNotExists(const std::u16string& FileName) { ShowError(FormatMessage(SFileNotExists, {FileName})); }

// Refuses when input and output are one file, however they are spelled, before any work.
bool IsSameFileRefused(const std::u16string& InputName, const std::u16string& OutputName, bool Tell) {
  if (!platform::IsSameFile(platform::ToPath(InputName), platform::ToPath(OutputName))) return false;
  if (Tell) ShowError(FormatMessage(SSameInputAndOutputFile, {InputName, OutputName}));
  return true;
}

// The output-exists confirmation; Yes permits the replacement, which the codec makes only once
// the new content is complete. A link at the output's name is followed: the question names the
// file it leads to, which is the one replaced.
void ConfirmReplace(const std::u16string& OutputName, std::function<void()> PermitReplace) {
  const std::u16string Target = OutputTarget(OutputName);
  std::u16string Text = FormatMessage(SFileAlreadyExists, {Target});
  if (Target != OutputName) Text += std::u16string(SLineBreak) + FormatMessage(SOutputIsLinkToIt, {OutputName});
  Text += std::u16string(SLineBreak) + std::u16string(SLineBreak) + std::u16string(SReplaceFileInTarget);
  MessageDialogService().MessageDialog(Text, TMsgDlgType::mtConfirmation, {TMsgDlgBtn::mbYes, TMsgDlgBtn::mbNo},
                                       TMsgDlgBtn::mbNo, [PermitReplace = std::move(PermitReplace)](int ModalResult) {
                                         if (ModalResult == mrYes) PermitReplace();
                                       });
}

int64_t WorkLoad(const std::u16string& FileName) {
  return std::max<int64_t>(platform::FileSize(platform::ToPath(FileName)), 0);
}

// The output's own problems are told here; any other failure to create it passes on as it is.
void ShowOutputProblem(const EOutputFileError& Error, const std::u16string& OutputName) {
  const std::u16string& Subject = Error.Subject();
  switch (Error.Problem()) {
    case TOutputProblem::opInUse:
    case TOutputProblem::opNameTaken:
      return ShowError(FormatMessage(SFileInUse, {OutputName}));
    case TOutputProblem::opClaimFolder:
      return ShowError(FormatMessage(SClaimFolderUntrusted, {OutputName, Subject}));
    case TOutputProblem::opDanglingLink:
      return ShowError(FormatMessage(SDanglingLink, {OutputName, Subject}));
    case TOutputProblem::opFolderNotWritable:
      return ShowError(FormatMessage(SFolderNotWritable,
                                     {OutputName, Subject, platform::FromUtf8(platform::FileErrorText(Error.Code()))}));
    case TOutputProblem::opNotCreated:
      throw;
  }
}

using TCodecOperation = std::function<void(TCodec&)>;

// Keeps a decrypted output that can be what its name promises; asks about any other (on the UI
// thread, the check runs on the codec's), or with Ask false discards it.
TOutputCheck KeepPlausibleOutput(const std::u16string& OutputName, bool Ask) {
  return [OutputName, Ask](std::span<const std::uint8_t> Head) {
    const TOutputJudgement Judgement = JudgeOutput(Head, OutputName);
    if (Judgement.Plausible) return true;
    if (!Ask) return false;
    const std::u16string Type = Judgement.ExpectedDescription + u" (" + Judgement.ExpectedType + u")";
    bool Keep = false;
    LongWorkRunner().CallOnUiThread([&] { Keep = Confirm(FormatMessage(SImplausibleOutput, {OutputName, Type})); });
    return Keep;
  };
}

// A fresh registry and codec for one operation, run through the long-work runner. The codec is
// released before the registry, also when an exception passes. The new output replaces the old
// one only when complete: a cancelled operation, or one whose output Check discarded, leaves the
// old output as it was and gives false; so does an output in use by another operation, which is
// reported.
bool RunCodec(const std::u16string& Password, const std::u16string& InputName, const std::u16string& OutputName,
              const TCodecOperation& Operation, TOutputCheck Check = {}) {
  TCryptographicLibrary Library;
  TCodec Codec;
  ConfigureFileCodec(Codec, Library, Password);
  Codec.SetOutputCheck(std::move(Check));
  try {
    LongWorkRunner().Run(WorkLoad(InputName), [&Codec, &Operation](const TWorkProgress& Progress) {
      Codec.SetOnProgress([&Progress](TCodec*, int64_t CountBytesProcessed) { return Progress(CountBytesProcessed); });
      Operation(Codec);
    });
  } catch (const EOutputFileError& Error) {
    ShowOutputProblem(Error, OutputName);
    return false;
  }
  if (Codec.isUserAborted() || Codec.isOutputDiscarded()) return false;
  return FileExists(OutputName);
}

}  // namespace

bool EncryptFile(const std::u16string& PlainFileName, const std::u16string& AEncryptetFileName,
                 const std::u16string& Password) {
  const auto Call = std::make_shared<TEncryptCall>();
  Call->AEncryptetFileName = AEncryptetFileName;
  if (!FileExists(PlainFileName)) {
    ShowFileNotExists(PlainFileName);
    return false;
  }
  if (IsSameFileRefused(PlainFileName, Call->AEncryptetFileName, true)) return false;
  Call->llCanEncrypt = false;
  if (FileExists(Call->AEncryptetFileName)) {
    ConfirmReplace(Call->AEncryptetFileName, [Call] { Call->llCanEncrypt = true; });
  } else {
    Call->llCanEncrypt = true;
  }
  if (!Call->llCanEncrypt) return false;
  return RunCodec(Password, PlainFileName, Call->AEncryptetFileName,
                  [&](TCodec& Codec) { Codec.EncryptFile(PlainFileName, Call->AEncryptetFileName); });
}

bool DecryptFile(const std::u16string& APlainFileName, const std::u16string& EncryptedFileName,
                 const std::u16string& Password, bool Confirm) {
  const auto Call = std::make_shared<TDecryptCall>();
  Call->APlainFileName = APlainFileName;
  if (!FileExists(EncryptedFileName)) {
    if (Confirm) ShowFileNotExists(EncryptedFileName);
    return false;
  }
  if (IsSameFileRefused(EncryptedFileName, Call->APlainFileName, Confirm)) return false;
  Call->llCanDecrypt = false;
  if (Confirm && FileExists(Call->APlainFileName)) {
    ConfirmReplace(Call->APlainFileName, [Call] { Call->llCanDecrypt = true; });
  } else {
    Call->llCanDecrypt = true;
  }
  if (!Call->llCanDecrypt) return false;
  return RunCodec(
      Password, EncryptedFileName, Call->APlainFileName,
      [&](TCodec& Codec) { Codec.DecryptFile(Call->APlainFileName, EncryptedFileName); },
      KeepPlausibleOutput(Call->APlainFileName, Confirm));
}
