/*
 * Keeps four lists of shared algorithm objects (stream ciphers, block ciphers, chaining modes and
 * hashes) and hands them out by identifier. Registries link into a tree through raw parent and
 * child pointers, and a lookup can pass from one registry to its children. The string views hold
 * no text of their own: they refer back to a registry and name one of its lists. One user-defined
 * stream cipher takes its settings from a small settings object and its behaviour from three
 * callbacks. Watchers registered here are raw pointers too, so lifetimes matter throughout.
 */
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "cipher/adapter/StreamCipher.h"
#include "cipher/algorithm/AlgorithmicFeature.h"
#include "cipher/algorithm/BlockCipher.h"
#include "cipher/hash/HashDsc.h"
#include "cipher/modes/BlockChainingModel.h"
#include "cipher/registry/Component.h"
#include "cipher/registry/CryptographicLibraryWatcher.h"

// Declared early because the string views, the callbacks and the settings class name the registry
// before its definition; they need only pointers to it.
class TCryptographicLibrary;

// Values run in pairs, identifier first and display name second, for each of the four lists:
// cStreamId is 0, sStreamName is 1, and cHashName is 7. A new kind also needs another slot in
// FViews.
enum TCryptoLibStringRef { cStreamId, sStreamName, cBlockId, cBlockName, cChainId, cChainName, cHashId, cHashName };

// Read-only string view over one algorithm list of a registry: identifiers or display names.
class TCryptLibStrings {
 public:
  // Lib is kept as a raw pointer, so the view must not outlive its registry.
  TCryptLibStrings(TCryptoLibStringRef Reference, const TCryptographicLibrary* Lib);
  int Count() const;
  std::u16string Strings(int Index) const;
  // Linear, case-insensitive, first match; -1 when absent.
  int IndexOf(const std::u16string& Value) const;
  // The view is read-only: these do nothing.
  void Insert(int, const std::u16string&) {}
  void Delete(int) {}
  void Clear() {}

 private:
  TCryptoLibStringRef FReference;
  const TCryptographicLibrary* FLib;
};

using TOnGenerateKeyFunc = std::function<std::unique_ptr<TSymetricKey>(TCryptographicLibrary* Lib, TStream& Seed)>;
using TOnStart_EncryptFunc = std::function<std::unique_ptr<IStreamEncryptor>(TCryptographicLibrary* Lib,
                                                                             TSymetricKey* Key, TStream& CipherText)>;
using TOnStart_DecryptFunc =
    std::function<std::unique_ptr<IStreamDecryptor>(TCryptographicLibrary* Lib, TSymetricKey* Key, TStream& PlainText)>;

// Settings of the user-defined stream cipher; every change notifies the registry.
class TCustomStreamCipher {
 public:
  // Lib is not owned. The seed size starts at 0 and both names start empty until the setters are
  // called.
  explicit TCustomStreamCipher(TCryptographicLibrary* Lib) : FLib(Lib) {}
  const std::u16string& DisplayName() const { return FDisplayName; }
  void SetDisplayName(const std::u16string& Value);
  const std::u16string& ProgId() const { return FProgId; }
  void SetProgId(const std::u16string& Value);
  TAlgorithmicFeatureSet Features() const { return FFeatures; }
  void SetFeatures(TAlgorithmicFeatureSet Value);
  int SeedByteSize() const { return FSeedByteSize; }
  void SetSeedByteSize(int Value);

 private:
  // One template serves all four setters, whose field types differ: two strings, a feature set and
  // an int.
  template <typename T>
  void Change(T& Field, const T& Value);

  TCryptographicLibrary* FLib;
  std::u16string FDisplayName;
  std::u16string FProgId;
  TAlgorithmicFeatureSet FFeatures;
  int FSeedByteSize = 0;
};

// One entry of a cipher choice list.
class ICipherChoice {
 public:
  // Virtual because choices are handed out as pointers to this interface.
  virtual ~ICipherChoice() = default;
  virtual std::u16string DisplayName() const = 0;
  virtual bool isBlockCipher() const = 0;
  virtual std::u16string StreamCipherId() const = 0;
  virtual std::u16string BlockCipherId() const = 0;
};

// Builds a block cipher from a plain block transform.
using TSimpleBlockCipherClass =
    std::function<std::shared_ptr<IBlockCipher>(const std::u16string& ProgId, const std::u16string& DisplayName,
                                                TAlgorithmicFeatureSet Features, int BlockSizeInBytes)>;

// The algorithm registry: finds algorithm objects by identifier, here and in child registries.
class TCryptographicLibrary : public TComponent {
 public:
  // Limit for the whole tree, so a check on a new link has to count the levels above the parent as
  // well as those below the child.
  static constexpr int MaxDepth = 10;

  explicit TCryptographicLibrary(TComponent* AOwner = nullptr);
  ~TCryptographicLibrary() override;

  // The result shares ownership with the list, so an algorithm already fetched stays alive after
  // it is deregistered.
  std::shared_ptr<IStreamCipher> StreamCipherIntfc(const std::u16string& ProgIdx) const;
  std::shared_ptr<IBlockCipher> BlockCipherIntfc(const std::u16string& ProgIdx) const;
  std::shared_ptr<IBlockChainingModel> BlockChainingModelIntfc(const std::u16string& ProgIdx) const;
  std::shared_ptr<IHashDsc> HashIntfc(const std::u16string& ProgIdx) const;

  void RegisterStreamCipher(const std::shared_ptr<IStreamCipher>& Registrant);
  void DeregisterStreamCipher(const std::shared_ptr<IStreamCipher>& Registrant);
  void RegisterBlockCipher(const std::shared_ptr<IBlockCipher>& Registrant);
  void DeregisterBlockCipher(const std::shared_ptr<IBlockCipher>& Registrant);
  void RegisterBlockChainingModel(const std::shared_ptr<IBlockChainingModel>& Registrant);
  void DeregisterBlockChainingModel(const std::shared_ptr<IBlockChainingModel>& Registrant);
  void RegisterHash(const std::shared_ptr<IHashDsc>& Registrant);
  void DeregisterHash(const std::shared_ptr<IHashDsc>& Registrant);
  // The pointer is stored without ownership. A watcher must be deregistered before it is
  // destroyed, or a later notification would reach a dead object.
  void RegisterWatcher(ICryptographicLibraryWatcher* Registrant);
  void DegisterWatcher(ICryptographicLibraryWatcher* Registrant);
  // StackLimit is a number the caller supplies to bound the notification, since registries refer
  // to each other in both directions.
  void ProgIdsChanged(int StackLimit);
  // Cls is a factory that receives the identifier, display name, features and block size. The
  // block size is in bytes here.
  std::u16string RegisterSimpleBlockTransform(const TSimpleBlockCipherClass& Cls, const std::u16string& ProgId1,
                                              const std::u16string& DisplayName1, TAlgorithmicFeatureSet Features1,
                                              int BlockSizeInBytes1);

  std::vector<std::shared_ptr<ICipherChoice>> GetCipherChoices() const;
  std::vector<std::shared_ptr<IBlockChainingModel>> GetChainChoices() const;
  std::vector<std::shared_ptr<IHashDsc>> GetHashChoices() const;

  static std::u16string ComputeCipherDisplayName(const IStreamCipher* SCipher, const IBlockCipher* BCipher);
  static std::u16string ComputeChainDisplayName(const IBlockChainingModel* Chain);
  static std::u16string ComputeHashDisplayName(const IHashDsc* Hash);

  std::u16string GetStreamCipherDisplayNames(const std::u16string& ProgIdx) const;
  std::u16string GetBlockCipherDisplayNames(const std::u16string& ProgIdx) const;
  std::u16string GetChainModesDisplayNames(const std::u16string& ProgIdx) const;
  std::u16string GetHashDisplayNames(const std::u16string& ProgIdx) const;

  TCryptographicLibrary* ParentLibrary() const { return FParentLibrary; }
  // Raises ECodecError when the tree would be deeper than MaxDepth or circular.
  void SetParentLibrary(TCryptographicLibrary* Value);
  // Dereferences the owning pointer without a test, so the settings object must exist for as long
  // as callers can reach the registry.
  TCustomStreamCipher& CustomCipher() { return *FCustomStreamCipher; }
  // The three callback setters only replace the stored function. Unlike a change to the settings
  // object, they notify nobody. Calling an empty std::function throws std::bad_function_call.
  void SetOnCustomCipherGenerateKey(TOnGenerateKeyFunc Value) { FOnGenerateKeyFunc = std::move(Value); }
  void SetOnCustomCipherStart_Encrypt(TOnStart_EncryptFunc Value) { FOnStart_EncryptFunc = std::move(Value); }
  void SetOnCustomCipherStart_Decrypt(TOnStart_DecryptFunc Value) { FOnStart_DecryptFunc = std::move(Value); }

  // These eight accessors differ only in the kind they pass to View. The reference they return
  // belongs to the registry and must not be kept beyond its life.
  const TCryptLibStrings& StreamCiphers_ByProgId() const { return View(cStreamId); }
  const TCryptLibStrings& StreamCiphers_ByDisplayName() const { return View(sStreamName); }
  const TCryptLibStrings& BlockCiphers_ByProgId() const { return View(cBlockId); }
  const TCryptLibStrings& BlockCiphers_ByDisplayName() const { return View(cBlockName); }
  const TCryptLibStrings& ChainModes_ByProgId() const { return View(cChainId); }
  const TCryptLibStrings& ChainModes_ByDisplayName() const { return View(cChainName); }
  const TCryptLibStrings& Hashs_ByProgId() const { return View(cHashId); }
  const TCryptLibStrings& Hashs_ByDisplayName() const { return View(cHashName); }

  // The algorithm list behind a view kind.
  const ICryptoGraphicAlgorithm* Entry(TCryptoLibStringRef Reference, int Index) const;
  int EntryCount(TCryptoLibStringRef Reference) const;

 protected:
  // Hook from the component base class; the parent and child links are raw pointers, so a
  // component being removed must not remain in them.
  void Notification(TComponent* AComponent, TOperation Operation) override;
  // During a base class constructor a virtual call runs the base version, so an override of these
  // four takes effect only on calls made once the derived object is being constructed.
  virtual void AddBuiltInStreamCiphers();
  virtual void AddBuiltInBlockCiphers();
  virtual void AddBuiltInHashes();
  virtual void AddBuiltInChainModes();

 private:
  // Gives this class access to the private callbacks and settings below.
  friend class TCustomStreamCipherObj;

  const TCryptLibStrings& View(TCryptoLibStringRef Reference) const;
  template <typename T>
  void Register(std::vector<std::shared_ptr<T>>& List, TCryptoLibStringRef IdView,
                const std::shared_ptr<T>& Registrant);
  template <typename T>
  void Deregister(std::vector<std::shared_ptr<T>>& List, const std::shared_ptr<T>& Registrant);
  // ChildLookup has the signature of the public Intfc methods. Passing the matching one lets a
  // single template continue the search in a child registry with the right result type, for
  // example HashIntfc for IHashDsc.
  template <typename T>
  std::shared_ptr<T> Lookup(const std::vector<std::shared_ptr<T>>& List, TCryptoLibStringRef IdView,
                            const std::u16string& ProgIdx,
                            std::shared_ptr<T> (TCryptographicLibrary::*ChildLookup)(const std::u16string&)
                                const) const;
  // Longest downward chain of children, counted from Limit; capped above MaxDepth.
  int Height(int Limit) const;
  int Ancestors() const;
  void CollectStreamCiphers(std::vector<std::shared_ptr<IStreamCipher>>& Into) const;
  void CollectBlockCiphers(std::vector<std::shared_ptr<IBlockCipher>>& Into) const;
  // List is a pointer to member rather than a vector, so the same field can be read from this
  // registry and from each child in turn.
  template <typename T>
  void CollectChoices(std::vector<std::shared_ptr<T>>& Into,
                      std::vector<std::shared_ptr<T>> TCryptographicLibrary::*List) const;
  void CheckParent(TCryptographicLibrary* Value) const;
  void LeaveParent();

  std::vector<std::shared_ptr<IStreamCipher>> FStreamCiphers;
  std::vector<std::shared_ptr<IBlockCipher>> FBlockCiphers;
  std::vector<std::shared_ptr<IBlockChainingModel>> FChainModes;
  std::vector<std::shared_ptr<IHashDsc>> FHashes;
  // Mutable so that the const accessors can fill a slot. There is one slot for each value of
  // TCryptoLibStringRef.
  mutable std::unique_ptr<TCryptLibStrings> FViews[8];
  std::unique_ptr<TCustomStreamCipher> FCustomStreamCipher;
  std::shared_ptr<IStreamCipher> FCustomCipherIntf;
  // Not owned; see RegisterWatcher.
  std::vector<ICryptographicLibraryWatcher*> FWatchers;
  TOnGenerateKeyFunc FOnGenerateKeyFunc;
  TOnStart_EncryptFunc FOnStart_EncryptFunc;
  TOnStart_DecryptFunc FOnStart_DecryptFunc;
  bool FisDestroying = false;
  // A link is stored twice, here and in the parent's FChildLibraries. Both sides must change
  // together, or one registry keeps a stale pointer to the other.
  TCryptographicLibrary* FParentLibrary = nullptr;
  std::vector<TCryptographicLibrary*> FChildLibraries;
};
