/*
 * Wraps the codec engine in a component that remembers the library, the identifiers and the
 * password, and turns them into engine objects only when needed. File, stream and memory
 * operations first call BindAlgorithms(true), which fetches the algorithms by identifier and
 * initialises the key from the password, then pass the work to the engine. Changing the library or
 * an identifier unbinds, so the next operation binds afresh. Memory operations run as Begin,
 * pieces, End, with the timing started and stopped at the two ends.
 */
#include "cipher/codec/Codec.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <utility>

#include "cipher/codec/SimpleCodec.h"
#include "cipher/registry/CryptographicLibrary.h"
#include "platform/FileSize.h"
#include "platform/PositionalIo.h"
#include "platform/SecureZero.h"
#include "platform/Utf16.h"

namespace {

// The current time as a date-time: days since the epoch.
double Now() {
  using Days = std::chrono::duration<double, std::ratio<86400>>;
  return std::chrono::duration_cast<Days>(std::chrono::system_clock::now().time_since_epoch()).count();
}

// The bytes a file operation goes through: the input's size, 0 where it cannot be told (-1).
std::int64_t WorkLoad(std::int64_t InputSize) { return std::max<std::int64_t>(InputSize, 0); }

}  // namespace

TCodec::TCodec(TComponent* AOwner)
    : TComponent(AOwner),
      FCodecObj(std::make_unique<TSimpleCodec>()),
      FCodec(FCodecObj.get()),
      FEncoding(AnsiEncoding()),
      FStartTime(Now()) {
  // Every progress step of the engine: the count, then the handler with this component as sender.
  FCodecObj->SetOnProgress([this](std::int64_t CountBytesProcessed) {
    FCountBytes = CountBytesProcessed;
    // Without a handler the answer is true; otherwise the handler's own answer goes back to the
    // engine.
    return !FOnProgress || FOnProgress(this, CountBytesProcessed);
  });
}

TCodec::~TCodec() {
  FCodec->Burn(true);
  // Unbinding goes through FCodec, so this must come before FCodecObj is destroyed.
  SetCryptoLibrary(nullptr);
  FCodecObj.reset();
  ClearPassword();
}

void TCodec::ClearPassword() {
  // Must precede clear(), after which size() is zero and nothing would be overwritten.
  platform::SecureZero(FPassword.data(), FPassword.size() * sizeof(char16_t));
  FPassword.clear();
}

void TCodec::SetCryptoLibrary(TCryptographicLibrary* Value) {
  if (Value == FLib) return;
  if (FLib != nullptr) {
    FLib->DegisterWatcher(this);
    FLib->RemoveFreeNotification(this);
  }
  // Done while the old library is still set, so the engine lets go of its algorithms before FLib
  // changes.
  BindAlgorithms(false);
  FLib = Value;
  if (FLib != nullptr) {
    FLib->RegisterWatcher(this);
    FLib->FreeNotification(this);
  }
}

void TCodec::Notification(TComponent* AComponent, TOperation Operation) {
  TComponent::Notification(AComponent, Operation);
  // The library is being destroyed elsewhere, so the pointer and the bound algorithms are dropped
  // before they dangle.
  if (Operation == TOperation::opRemove && AComponent != nullptr && AComponent == FLib) SetCryptoLibrary(nullptr);
}

// The identifiers may now lead to other algorithms; the next operation looks them up again.
void TCodec::IdentifiersChanged() { BindAlgorithms(false); }

void TCodec::SetStreamCipherId(const std::u16string& Value) {
  // An unchanged identifier keeps the binding, and with it the initialised key.
  if (Value == FStreamCipherId) return;
  BindAlgorithms(false);
  FStreamCipherId = Value;
}

void TCodec::SetBlockCipherId(const std::u16string& Value) {
  if (Value == FBlockCipherId) return;
  BindAlgorithms(false);
  FBlockCipherId = Value;
}

void TCodec::SetChainModeId(const std::u16string& Value) {
  if (Value == FChainId) return;
  BindAlgorithms(false);
  FChainId = Value;
}

void TCodec::SetPassword(const std::u16string& Value) {
  // When Value is FPassword itself, clearing first would wipe the text about to be copied.
  if (&Value != &FPassword) {
    ClearPassword();
    FPassword = Value;
  }
  // A first binding initialises the key on its way; with the algorithms already bound, only the
  // key has to be renewed.
  if (!FIntfCached)
    BindAlgorithms(true);
  else
    InitFromPassword();
}

void TCodec::BindAlgorithms(bool Value) {
  // Makes repeated calls cheap, so each operation can ask for the binding without checking first.
  if (Value == FIntfCached) return;
  // Set even when there is no library; SetCryptoLibrary clears it again, so a library assigned
  // later is still picked up.
  FIntfCached = Value;
  FCodec->SetStreamCipher(nullptr);
  FCodec->SetBlockCipher(nullptr);
  FCodec->SetChainMode(nullptr);
  if (!Value || FLib == nullptr) return;
  FCodec->SetStreamCipher(FLib->StreamCipherIntfc(FStreamCipherId));
  FCodec->SetBlockCipher(FLib->BlockCipherIntfc(FBlockCipherId));
  FCodec->SetChainMode(FLib->BlockChainingModelIntfc(FChainId));
  // Comes last, because it asks the engine for the stream cipher that was just set.
  InitFromPassword();
}

void TCodec::InitFromPassword() {
  // An empty password or an asymmetric cipher leaves the engine without a key from here.
  if (!FPassword.empty() && FCodec->StreamCipher() && !FCodec->isAsymetric()) FCodec->Init(FPassword, FEncoding);
}

void TCodec::Reset() {
  if (Mode() != cmUnitialized) FCodec->Reset();
  FCountBytes = 0;
  FWorkLoad = 0;
}

void TCodec::StartTiming() { FStartTime = Now(); }

void TCodec::StopTiming() { FDuration = Now() - FStartTime; }

template <typename Operation>
void TCodec::Timed(std::int64_t WorkLoad, Operation&& Run) {
  StartTiming();
  // Set before Run, so that Speed has a workload to go by while the operation is in progress.
  FWorkLoad = WorkLoad;
  Run();
  StopTiming();
}

void TCodec::EncryptFile(const std::u16string& Plaintext_FileName, const std::u16string& CipherText_FileName) {
  BindAlgorithms(true);
  Timed(WorkLoad(platform::FileSize(platform::ToPath(Plaintext_FileName))),
        [&] { FCodec->EncryptFile(Plaintext_FileName, CipherText_FileName); });
}

void TCodec::DecryptFile(const std::u16string& Plaintext_FileName, const std::u16string& CipherText_FileName) {
  BindAlgorithms(true);
  // The plaintext name comes first here too, but the input, and so the workload, is the
  // ciphertext.
  Timed(WorkLoad(platform::FileSize(platform::ToPath(CipherText_FileName))),
        [&] { FCodec->DecryptFile(Plaintext_FileName, CipherText_FileName); });
}

void TCodec::EncryptFile(const TOpenFile& Plaintext, const TOpenFile& CipherText) {
  BindAlgorithms(true);
  Timed(WorkLoad(platform::HandleSize(Plaintext.Handle).Value), [&] { FCodecObj->EncryptFile(Plaintext, CipherText); });
}

void TCodec::DecryptFile(const TOpenFile& Plaintext, const TOpenFile& CipherText) {
  BindAlgorithms(true);
  Timed(WorkLoad(platform::HandleSize(CipherText.Handle).Value),
        [&] { FCodecObj->DecryptFile(Plaintext, CipherText); });
}

void TCodec::EncryptStream(TStream& Plaintext, TStream& CipherText) {
  BindAlgorithms(true);
  Timed(Plaintext.Size(), [&] { FCodec->EncryptStream(Plaintext, CipherText); });
}

void TCodec::DecryptStream(TStream& Plaintext, TStream& CipherText) {
  BindAlgorithms(true);
  Timed(CipherText.Size(), [&] { FCodec->DecryptStream(Plaintext, CipherText); });
}

void TCodec::Begin_EncryptMemory(TStream& CipherText) {
  BindAlgorithms(true);
  StartTiming();
  FCodec->Begin_EncryptMemory(CipherText);
}

void TCodec::EncryptMemory(const void* Plaintext, std::int64_t PlaintextLen) {
  // Returns at once while the binding made by Begin_EncryptMemory still stands.
  BindAlgorithms(true);
  FCodec->EncryptMemory(Plaintext, PlaintextLen);
}

void TCodec::End_EncryptMemory() {
  BindAlgorithms(true);
  FCodec->End_EncryptMemory();
  StopTiming();
}

void TCodec::Begin_DecryptMemory(TStream& PlainText) {
  BindAlgorithms(true);
  StartTiming();
  FCodec->Begin_DecryptMemory(PlainText);
}

void TCodec::DecryptMemory(const void* CipherText, std::int64_t CiphertextLen) {
  BindAlgorithms(true);
  FCodec->DecryptMemory(CipherText, CiphertextLen);
}

void TCodec::End_DecryptMemory() {
  BindAlgorithms(true);
  FCodec->End_DecryptMemory();
  StopTiming();
}

void TCodec::Burn() {
  FCodec->Burn(false);
  // Releases the algorithms, so the next operation has to bind again.
  BindAlgorithms(false);
  FCountBytes = 0;
  FWorkLoad = 0;
  FDuration = 0;
  FStartTime = 0;
}

TCodecMode TCodec::Mode() const { return FCodec->Mode(); }
bool TCodec::isUserAborted() const { return FCodec->isUserAborted(); }
void TCodec::SetUserAborted(bool Value) { FCodec->SetUserAborted(Value); }
void TCodec::SetOnProgress(TOnEncDecProgress Value) { FOnProgress = std::move(Value); }
void TCodec::SetOnSetIV(TSetMemStreamProc Value) { FCodecObj->SetOnSetIV(std::move(Value)); }
void TCodec::SetOutputCheck(TOutputCheck Value) { FCodecObj->SetOutputCheck(std::move(Value)); }
bool TCodec::isOutputDiscarded() const { return FCodecObj->isOutputDiscarded(); }
void TCodec::SetRangedDecryptionTuning(const TRangedDecryptionTuning& Value) {
  FCodecObj->SetRangedDecryptionTuning(Value);
}

int TCodec::Speed() const {
  const TCodecMode Current = Mode();
  // A running operation is measured up to now, a finished one by the duration StopTiming stored.
  const double Days = Current == cmEncrypting || Current == cmDecrypting ? Now() - FStartTime : FDuration;
  // Written as a negation so that NaN is caught along with zero and with a negative span from a
  // clock set back.
  if (!(Days > 0)) return -1;
  // The result is in KiB per second: 10485760 bytes in 2 seconds give 10485760 / (2 * 1024) =
  // 5120.
  const double Value = static_cast<double>(FWorkLoad) / (Days * 86400.0 * 1024.0);
  // Checked before rounding, because a value beyond the int range could not be converted
  // meaningfully.
  if (!std::isfinite(Value) || Value > 2147483647.0) return -1;
  return static_cast<int>(std::lround(Value));
}

std::u16string TCodec::Cipher() {
  // The name comes from the bound objects, so asking for it may trigger the binding; hence the
  // method is not const.
  BindAlgorithms(true);
  return TCryptographicLibrary::ComputeCipherDisplayName(FCodecObj->ParameterizedStreamCipher().get(),
                                                         FCodec->BlockCipher().get());
}

std::u16string TCodec::ChainMode() {
  BindAlgorithms(true);
  return TCryptographicLibrary::ComputeChainDisplayName(FCodec->ChainMode().get());
}

TSymetricKey* TCodec::Key() {
  // Binding also runs InitFromPassword, so a password set before the library was assigned can
  // still yield a key here.
  BindAlgorithms(true);
  return FCodec->Key();
}
