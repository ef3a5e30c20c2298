#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "cipher/adapter/BlockCipherSelector.h"
#include "cipher/codec/CodecInterface.h"
#include "cipher/codec/OutputCheck.h"
#include "cipher/codec/RangePlan.h"
#include "cipher/hash/SimpleHash.h"
#include "cipher/stream/DesalinationWriteStream.h"
#include "cipher/stream/MemoryStream.h"
#include "cipher/stream/OpenFile.h"

// The codec engine: owns the key, runs the codec state machine and drives the stream cipher
// over memory pieces, streams and files. Its members are defined by idea: the states and the
// operations in SimpleCodec.cpp, the binding of the algorithms in SimpleCodecBinding.cpp, the key
// derivation in SimpleCodecKeyDerivation.cpp, the file operations on names in SimpleCodecOutput.cpp.
class TSimpleCodec : public ICodec, public IBlockCipherSelectorEx2 {
 public:
  // Pieces fed to the stream cipher are at most this long.
  static constexpr std::int64_t PieceSize = 1024;
  // Progress of an operation, the bytes fed so far; returning false aborts it (the final bytes
  // are then not written).
  using TOnProgress = std::function<bool(std::int64_t CountBytesProcessed)>;

  TSimpleCodec() = default;
  ~TSimpleCodec() override;

  void SetStreamCipher(std::shared_ptr<IStreamCipher> Value) override;
  void SetBlockCipher(std::shared_ptr<IBlockCipher> Value) override;
  void SetChainMode(std::shared_ptr<IBlockChainingModel> Value) override;
  std::shared_ptr<IStreamCipher> StreamCipher() const override { return FStreamCipher; }
  std::shared_ptr<IBlockCipher> BlockCipher() const override { return FBlockCipher; }
  std::shared_ptr<IBlockChainingModel> ChainMode() const override { return FChainMode; }

  void Init(const std::u16string& Key, const TEncoding& AEncoding) override;
  void InitFromKey(std::unique_ptr<TSymetricKey> Key) override;
  void InitFromStream(TStream& Store) override;
  void SaveKeyToStream(TStream& Store) override;
  void Reset() override;
  void Burn(bool doIncludeBurnKey) override;
  bool isAsymetric() override;

  void Begin_EncryptMemory(TStream& CipherText) override;
  void EncryptMemory(const void* Plaintext, std::int64_t PlaintextLen) override;
  void End_EncryptMemory() override;
  void Begin_DecryptMemory(TStream& PlainText) override;
  void DecryptMemory(const void* CipherText, std::int64_t CiphertextLen) override;
  void End_DecryptMemory() override;
  void EncryptStream(TStream& Plaintext, TStream& CipherText) override;
  void DecryptStream(TStream& Plaintext, TStream& CipherText) override;
  void EncryptFile(const std::u16string& Plaintext_FileName, const std::u16string& CipherText_FileName) override;
  void DecryptFile(const std::u16string& Plaintext_FileName, const std::u16string& CipherText_FileName) override;
  // The same on files the caller opened: the input is read from its start, the output written
  // from its start. An input whose size changes meanwhile raises EInputChangedError at the end.
  void EncryptFile(const TOpenFile& Plaintext, const TOpenFile& CipherText);
  void DecryptFile(const TOpenFile& Plaintext, const TOpenFile& CipherText);

  TCodecMode Mode() const override { return FMode; }
  TSymetricKey* Key() const override { return FKey.get(); }
  bool isUserAborted() const override { return FisUserAborted; }
  void SetUserAborted(bool Value) override { FisUserAborted = Value; }

  void SetOnProgress(TOnProgress Value) { FOnProgress = std::move(Value); }
  void SetOnSetIV(TSetMemStreamProc Value) { FOnSetIV = std::move(Value); }
  // Asked by EncryptFile and DecryptFile before their new output takes its name.
  void SetOutputCheck(TOutputCheck Value) { FOutputCheck = std::move(Value); }
  // Whether the last file operation's output check refused the new output.
  bool isOutputDiscarded() const { return FisOutputDiscarded; }
  // When and how DecryptFile deciphers in ranges on several cores.
  void SetRangedDecryptionTuning(const TRangedDecryptionTuning& Value) { FRangedTuning = Value; }
  bool AdvancedOptions2() const { return FAdvancedOptions2; }
  void SetAdvancedOptions2(bool Value);
  // The stream cipher bound to this engine's block cipher and mode, made on demand.
  std::shared_ptr<IStreamCipher> ParameterizedStreamCipher();

  // IBlockCipherSelectorEx2
  std::shared_ptr<IBlockCipher> GetBlockCipher() const override { return FBlockCipher; }
  std::shared_ptr<IBlockChainingModel> GetChainMode() const override { return FChainMode; }
  TSymetricEncryptionOptionSet GetAdvancedOptions2() const override { return 0; }
  TSetMemStreamProc GetOnSetIV() const override { return FOnSetIV; }

 private:
  // Raises ECodecError with Text.
  [[noreturn]] static void Raise(const char* Text);
  template <typename T>
  void SetAlgorithm(std::shared_ptr<T>& Field, std::shared_ptr<T> Value);
  void CheckAlgorithms(const char* Operation) const;
  bool NeedsSalt();
  void ClearCounters();
  void DropOperation();
  void BurnKey();
  void ReportProgress();
  // Feeds Data through Feed in pieces, each a view of the caller's memory at position 0.
  template <typename Feed>
  void FeedPieces(const void* Data, std::int64_t Count, bool Progress, Feed&& FeedPiece);
  // Feeds the pieces of Next (empty at the end), reporting progress after each.
  template <typename Next, typename Feed>
  void FeedAll(Next&& NextPiece, Feed&& FeedOp);
  template <typename Begin, typename Feed, typename End>
  void TransformStream(TStream& Input, TStream& Output, Begin&& BeginOp, Feed&& FeedOp, End&& EndOp);
  void FinishOperation();
  template <typename Begin, typename Feed, typename End>
  void TransformFile(const TOpenFile& Input, const TOpenFile& Output, const char* Operation, Begin&& BeginOp,
                     Feed&& FeedOp, End&& EndOp);
  // Whether the bound algorithms make the file layout whose CBC blocks can be deciphered in ranges.
  bool HasRangedLayout();
  void DecryptInRanges(const TOpenFile& Plaintext, const TOpenFile& CipherText, std::int64_t Size, unsigned Workers);
  // Runs Write with the new content beside FileName, which replaces the file only when the
  // operation was neither aborted nor refused by the output check. Operation names the caller
  // in messages.
  template <typename Transform>
  void WriteReplacing(const std::u16string& FileName, const char* Operation, Transform&& Write);

  // Key derivation
  void PrepareInit();
  int SeedSizeFor(int PasswordBytes, int& Minimum, int& Maximum);
  void MakeSeed(const std::u16string& Password, const TEncoding& AEncoding, int SeedSize, int Minimum, int Maximum);
  void FitHashToSeed(int Minimum, int Maximum);

  TCodecMode FMode = cmUnitialized;
  std::shared_ptr<IStreamCipher> FStreamCipher;
  std::shared_ptr<IStreamCipher> FParameterizedStreamCipher;
  std::shared_ptr<IBlockCipher> FBlockCipher;
  std::shared_ptr<IBlockChainingModel> FChainMode;
  TOnProgress FOnProgress;
  std::unique_ptr<TSymetricKey> FKey;
  std::unique_ptr<IStreamEncryptor> FEnc;
  std::unique_ptr<IStreamDecryptor> FDec;
  TSimpleHash FPasswordHasher;
  std::int64_t FXtextCount = 0;
  bool FisUserAborted = false;
  TStream* FOutput = nullptr;
  TMemoryStream FBuffer;
  TDesalinationWriteStream FDesalination;
  bool FisSalting = false;
  bool FAdvancedOptions2 = false;
  TSetMemStreamProc FOnSetIV;
  TOutputCheck FOutputCheck;
  bool FisOutputDiscarded = false;
  TRangedDecryptionTuning FRangedTuning;
};
