// The file operations on names: the new output is written beside the output file and takes its
// place at the end.
#include <string>

#include "cipher/algorithm/CodecError.h"
#include "cipher/codec/OutputCheck.h"
#include "cipher/codec/OutputFile.h"
#include "cipher/codec/SimpleCodec.h"
#include "cipher/stream/FileStream.h"
#include "platform/Utf16.h"

// An exception from Write or an abort leaves before Commit, so the file named FileName is not
// replaced. isOutputDiscarded stays false in both cases, as it tells only of a refusal by the
// output check.
template <typename Transform>
void TSimpleCodec::WriteReplacing(const std::u16string& FileName, const char* Operation, Transform&& Write) {
  FisOutputDiscarded = false;
  TOutputFile Output(FileName, Operation);
  Write(Output.Content());
  // Still set here after an abort, because the abort branch of the End calls does not clear it.
  if (FisUserAborted) return;
  FisOutputDiscarded = !Output.Commit(FOutputCheck);
}

// The input is opened before the new output is made, so a missing input raises first.
void TSimpleCodec::EncryptFile(const std::u16string& Plaintext_FileName, const std::u16string& CipherText_FileName) {
  if (Plaintext_FileName.empty()) Raise("TSimpleCodec.EncryptFile - plaintext filename parameter was empty.");
  if (CipherText_FileName.empty()) Raise("TSimpleCodec.EncryptFile - ciphertext filename parameter was empty.");
  TFileStream Plaintext(Plaintext_FileName, TFileMode::fmOpenRead);
  WriteReplacing(CipherText_FileName, "TSimpleCodec.EncryptFile", [&](const TOpenFile& Output) {
    EncryptFile(TOpenFile{Plaintext.Handle(), Plaintext_FileName}, Output);
  });
}

// The output name comes first here, so the arguments are in the same order as in EncryptFile.
void TSimpleCodec::DecryptFile(const std::u16string& Plaintext_FileName, const std::u16string& CipherText_FileName) {
  TFileStream CipherText(CipherText_FileName, TFileMode::fmOpenRead);
  WriteReplacing(Plaintext_FileName, "TSimpleCodec.DecryptFile", [&](const TOpenFile& Output) {
    DecryptFile(Output, TOpenFile{CipherText.Handle(), CipherText_FileName});
  });
}
