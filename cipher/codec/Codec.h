#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "cipher/adapter/SetMemStreamProc.h"
#include "cipher/algorithm/SymetricKey.h"
#include "cipher/codec/CodecMode.h"
#include "cipher/codec/OutputCheck.h"
#include "cipher/codec/RangePlan.h"
#include "cipher/hash/TextEncoding.h"
#include "cipher/registry/Component.h"
#include "cipher/registry/CryptographicLibraryWatcher.h"
#include "cipher/stream/OpenFile.h"
#include "cipher/stream/Stream.h"

class TCodec;
class TCryptographicLibrary;
class TSimpleCodec;
class ICodec;

// Progress of an operation; returning false aborts it (the final bytes are then not written).
using TOnEncDecProgress = std::function<bool(TCodec* Sender, std::int64_t CountBytesProcessed)>;

// The codec component: holds the algorithm identifiers and the password, binds them through a
// registry and runs every operation on its engine. Exceptions of the engine pass through.
class TCodec : public TComponent, private ICryptographicLibraryWatcher {
 public:
  explicit TCodec(TComponent* AOwner = nullptr);
  ~TCodec() override;

  TCryptographicLibrary* CryptoLibrary() const { return FLib; }
  void SetCryptoLibrary(TCryptographicLibrary* Value);
  const std::u16string& StreamCipherId() const { return FStreamCipherId; }
  void SetStreamCipherId(const std::u16string& Value);
  const std::u16string& BlockCipherId() const { return FBlockCipherId; }
  void SetBlockCipherId(const std::u16string& Value);
  const std::u16string& ChainModeId() const { return FChainId; }
  void SetChainModeId(const std::u16string& Value);
  void SetPassword(const std::u16string& Value);
  const TEncoding& Encoding() const { return FEncoding; }
  void SetEncoding(TEncoding Value) { FEncoding = std::move(Value); }

  void Reset();
  void EncryptFile(const std::u16string& Plaintext_FileName, const std::u16string& CipherText_FileName);
  // The first argument is the output.
  void DecryptFile(const std::u16string& Plaintext_FileName, const std::u16string& CipherText_FileName);
  // The file operations on files the caller opened (see TSimpleCodec).
  void EncryptFile(const TOpenFile& Plaintext, const TOpenFile& CipherText);
  void DecryptFile(const TOpenFile& Plaintext, const TOpenFile& CipherText);
  void EncryptStream(TStream& Plaintext, TStream& CipherText);
  void DecryptStream(TStream& Plaintext, TStream& CipherText);
  void Begin_EncryptMemory(TStream& CipherText);
  void EncryptMemory(const void* Plaintext, std::int64_t PlaintextLen);
  void End_EncryptMemory();
  void Begin_DecryptMemory(TStream& PlainText);
  void DecryptMemory(const void* CipherText, std::int64_t CiphertextLen);
  void End_DecryptMemory();
  void Burn();

  TCodecMode Mode() const;
  bool isUserAborted() const;
  void SetUserAborted(bool Value);
  void SetOnProgress(TOnEncDecProgress Value);
  void SetOnSetIV(TSetMemStreamProc Value);
  // Judges the new output of EncryptFile and DecryptFile before it replaces the output file.
  void SetOutputCheck(TOutputCheck Value);
  // Whether the last file operation's new output was refused by the output check and removed.
  bool isOutputDiscarded() const;
  // When and how DecryptFile deciphers in ranges on several cores (see TRangedDecryptionTuning).
  void SetRangedDecryptionTuning(const TRangedDecryptionTuning& Value);
  std::int64_t CountBytesProcessed() const { return FCountBytes; }
  std::int64_t EstimatedWorkLoad() const { return FWorkLoad; }
  // Of the last completed operation, in days.
  double Duration() const { return FDuration; }
  // KiB per second, -1 when not measurable.
  int Speed() const;
  // Display names of the bound algorithms.
  std::u16string Cipher();
  std::u16string ChainMode();
  TSymetricKey* Key();

 protected:
  void Notification(TComponent* AComponent, TOperation Operation) override;

 private:
  void IdentifiersChanged() override;
  void BindAlgorithms(bool Value);
  // Keys the engine from the password when a symmetric cipher is bound and the password is set.
  void InitFromPassword();
  void StartTiming();
  void StopTiming();
  template <typename Operation>
  void Timed(std::int64_t WorkLoad, Operation&& Run);
  void ClearPassword();

  std::u16string FPassword;
  std::unique_ptr<TSimpleCodec> FCodecObj;
  ICodec* FCodec;
  TCryptographicLibrary* FLib = nullptr;
  std::u16string FStreamCipherId;
  std::u16string FBlockCipherId;
  std::u16string FChainId;
  bool FIntfCached = false;
  TOnEncDecProgress FOnProgress;
  std::int64_t FCountBytes = 0;
  std::int64_t FWorkLoad = 0;
  double FDuration = 0;
  TEncoding FEncoding;
  double FStartTime = 0;
};
