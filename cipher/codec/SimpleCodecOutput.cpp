// The file operations on names: the new output is written beside the output file and takes its
// place at the end.
#include <string>

#include "cipher/algorithm/CodecError.h"
#include "cipher/codec/OutputCheck.h"
#include "cipher/codec/SimpleCodec.h"
#include "cipher/stream/FileErrorText.h"
#include "cipher/stream/FileStream.h"
#include "platform/ReplacementFile.h"
#include "platform/Utf16.h"

namespace {

[[noreturn]] void RaiseInUse(const char* Operation, const char* Problem) {
  throw EOutputInUseError(std::string(Operation) + " - " + Problem);
}

}  // namespace

template <typename Transform>
void TSimpleCodec::WriteReplacing(const std::u16string& FileName, const char* Operation, Transform&& Write) {
  FisOutputDiscarded = false;
  platform::ReplacementFile Replacement;
  if (const int Error = Replacement.Open(platform::ToPath(FileName))) {
    if (platform::IsInUseError(Error)) RaiseInUse(Operation, "Output file is in use.");
    RaiseCreateError(FileName, Error);
  }
  const TOpenFile Output{Replacement.Descriptor(), FileName};
  Write(Output);
  if (FisUserAborted) return;
  if (!OutputCheckPasses(FOutputCheck, Output)) {
    FisOutputDiscarded = true;
    return;
  }
  if (const int Error = Replacement.Commit()) {
    if (platform::IsNameTakenError(Error)) RaiseInUse(Operation, "Output file was created meanwhile.");
    RaiseCreateError(FileName, Error);
  }
}

void TSimpleCodec::EncryptFile(const std::u16string& Plaintext_FileName, const std::u16string& CipherText_FileName) {
  if (Plaintext_FileName.empty()) Raise("TSimpleCodec.EncryptFile - plaintext filename parameter was empty.");
  if (CipherText_FileName.empty()) Raise("TSimpleCodec.EncryptFile - ciphertext filename parameter was empty.");
  TFileStream Plaintext(Plaintext_FileName, TFileMode::fmOpenRead);
  WriteReplacing(CipherText_FileName, "TSimpleCodec.EncryptFile", [&](const TOpenFile& Output) {
    EncryptFile(TOpenFile{Plaintext.Handle(), Plaintext_FileName}, Output);
  });
}

void TSimpleCodec::DecryptFile(const std::u16string& Plaintext_FileName, const std::u16string& CipherText_FileName) {
  TFileStream CipherText(CipherText_FileName, TFileMode::fmOpenRead);
  WriteReplacing(Plaintext_FileName, "TSimpleCodec.DecryptFile", [&](const TOpenFile& Output) {
    DecryptFile(Output, TOpenFile{CipherText.Handle(), CipherText_FileName});
  });
}
