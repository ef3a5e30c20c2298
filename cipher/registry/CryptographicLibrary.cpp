/*
 * Keeps the registry of stream ciphers, block ciphers, chaining modes and hashes, fills it with
 * the built-in entries and finds entries by ProgId or offers them as choice lists. Registries form
 * a tree: lookups and choice lists go down from a registry to its children, while change notices
 * climb from it to its parents. The string views hold no copies but read the lists on each call.
 * One further stream cipher is driven by settings and callbacks. Once destruction starts, lookups
 * and choice lists come back empty, so watchers called then get nothing from a registry that is
 * going.
 */
#include "cipher/registry/CryptographicLibrary.h"

#include <algorithm>
#include <string>
#include <utility>

#include "cipher/adapter/BlockCipherSelector.h"
#include "cipher/adapter/StreamToBlockAdapter.h"
#include "cipher/algorithm/CodecError.h"
#include "cipher/algorithm/TextCompare.h"
#include "cipher/hash/HashDescriptor.h"
#include "cipher/modes/CBC.h"
#include "cipher/modes/CFB8Bit.h"
#include "cipher/registry/UnimplementedAlgorithms.h"
#include "cipher/twofish/TwoFish.h"

namespace {

// Used in the destructor, where each step must run even if an earlier one threw.
template <typename Step>
void IgnoringFailure(Step&& Run) noexcept {
  try {
    Run();
  } catch (...) {
  }
}

// Longest climb of a change notice, counted in registries and including the one that changed.
constexpr int NotifyLimit = 100;
// Ends the walk up from a new parent even if the chain above it loops: at most the parent and 20
// registries above it are looked at.
constexpr int MaxCycleWalk = 21;

// References come in pairs per list, ProgIds at even values and display names at odd ones: 3 means
// the display names of list 3 / 2 = 1, the block ciphers.
bool IsIdView(TCryptoLibStringRef Reference) { return Reference % 2 == 0; }

void AppendFeatureSuffixes(std::u16string& Name, TAlgorithmicFeatureSet Features) {
  if (Features.Contains(afStar)) Name += u" *";
  if (Features.Contains(afNotImplementedYet)) Name += u" (not implemented yet!)";
}

// Replaces the first "%d" of Name with Value.
void FormatNumber(std::u16string& Name, int Value) {
  const auto At = Name.find(u"%d");
  if (At == std::u16string::npos) return;
  const std::string Digits = std::to_string(Value);
  Name.replace(At, 2, std::u16string(Digits.begin(), Digits.end()));
}

// Appends Algorithm unless List already holds one of its ProgId.
template <typename T>
void AddNewProgId(std::vector<std::shared_ptr<T>>& List, const std::shared_ptr<T>& Algorithm) {
  if (std::ranges::none_of(List, [&](const auto& Known) { return SameText(Known->ProgId(), Algorithm->ProgId()); }))
    List.push_back(Algorithm);
}

// Stricter than AddNewProgId: an equal display name is enough to count as present, so a choice
// list holds no display name twice.
template <typename T>
bool HasAlgorithm(const std::vector<std::shared_ptr<T>>& List, const ICryptoGraphicAlgorithm& Candidate) {
  return std::ranges::any_of(List, [&](const std::shared_ptr<T>& Entry) {
    return SameText(Entry->ProgId(), Candidate.ProgId()) || SameText(Entry->DisplayName(), Candidate.DisplayName());
  });
}

// One entry of a cipher choice list; as a selector it offers its block cipher and no mode.
class TCipherChoice : public ICipherChoice, public IBlockCipherSelector {
 public:
  // The stream cipher is bound to this object, which answers as its selector, so the block cipher
  // must be in place before the body runs. FisBlockCipher reads FBlockCipher, not the moved-from
  // parameter, which works because FBlockCipher is declared earlier.
  TCipherChoice(std::shared_ptr<IStreamCipher> StreamCipher, std::shared_ptr<IBlockCipher> BlockCipher)
      : FBlockCipher(std::move(BlockCipher)),
        FStreamCipher(std::move(StreamCipher)),
        FisBlockCipher(FBlockCipher != nullptr) {
    FParamStreamCipher = FStreamCipher->BindToSelection(this);
    // Ciphers that bind to nothing return null and are used as they are.
    if (!FParamStreamCipher) FParamStreamCipher = FStreamCipher;
    FDisplayName = TCryptographicLibrary::ComputeCipherDisplayName(FParamStreamCipher.get(), FBlockCipher.get());
  }

  std::u16string DisplayName() const override { return FDisplayName; }
  bool isBlockCipher() const override { return FisBlockCipher; }
  std::u16string StreamCipherId() const override { return FStreamCipher->ProgId(); }
  std::u16string BlockCipherId() const override { return FBlockCipher ? FBlockCipher->ProgId() : std::u16string(); }
  std::shared_ptr<IBlockCipher> GetBlockCipher() const override { return FBlockCipher; }
  std::shared_ptr<IBlockChainingModel> GetChainMode() const override { return nullptr; }
  const IStreamCipher& ParamStreamCipher() const { return *FParamStreamCipher; }

 private:
  std::shared_ptr<IBlockCipher> FBlockCipher;
  std::shared_ptr<IStreamCipher> FStreamCipher;
  // May refer back to this object as its selector, so it must not be used after the choice is
  // gone.
  std::shared_ptr<IStreamCipher> FParamStreamCipher;
  std::u16string FDisplayName;
  bool FisBlockCipher;
};

}  // namespace

// The user-defined stream cipher: its answers come from the registry's settings and callbacks.
class TCustomStreamCipherObj : public IStreamCipher {
 public:
  // Both pointers are borrowed from the registry, so this object may be used only while the
  // registry lives, even if a caller still holds a shared_ptr to it.
  TCustomStreamCipherObj(TCryptographicLibrary* Lib, const TCustomStreamCipher* Prstnt) : FLib(Lib), FPrstnt(Prstnt) {}

  std::u16string DisplayName() const override { return FPrstnt->DisplayName(); }
  std::u16string ProgId() const override { return FPrstnt->ProgId(); }
  TAlgorithmicFeatureSet Features() const override { return FPrstnt->Features(); }
  std::u16string DefinitionURL() const override { return {}; }
  std::u16string WikipediaReference() const override { return {}; }
  int SeedByteSize() const override { return FPrstnt->SeedByteSize(); }
  std::unique_ptr<TSymetricKey> GenerateKey(TStream& Seed) override;
  std::unique_ptr<TSymetricKey> LoadKeyFromStream(TStream*) override { return nullptr; }
  std::shared_ptr<IStreamCipher> BindToSelection(const IBlockCipherSelector*) override { return nullptr; }
  std::unique_ptr<IStreamEncryptor> Start_Encrypt(TSymetricKey* Key, TStream& CipherText) override;
  std::unique_ptr<IStreamDecryptor> Start_Decrypt(TSymetricKey* Key, TStream& PlainText) override;

 private:
  TCryptographicLibrary* FLib;
  const TCustomStreamCipher* FPrstnt;
};

// ---- TCryptLibStrings ----

TCryptLibStrings::TCryptLibStrings(TCryptoLibStringRef Reference, const TCryptographicLibrary* Lib)
    : FReference(Reference), FLib(Lib) {}

int TCryptLibStrings::Count() const { return FLib != nullptr ? FLib->EntryCount(FReference) : 0; }

std::u16string TCryptLibStrings::Strings(int Index) const {
  const ICryptoGraphicAlgorithm* Entry = FLib != nullptr ? FLib->Entry(FReference, Index) : nullptr;
  if (Entry == nullptr) return {};
  return IsIdView(FReference) ? Entry->ProgId() : Entry->DisplayName();
}

// The position found is also the position in the registry's own list, which Lookup and Register
// rely on.
int TCryptLibStrings::IndexOf(const std::u16string& Value) const {
  const int Total = Count();
  for (int i = 0; i < Total; ++i)
    if (SameText(Strings(i), Value)) return i;
  return -1;
}

// ---- TCustomStreamCipher ----

template <typename T>
void TCustomStreamCipher::Change(T& Field, const T& Value) {
  // Setting an equal value tells nobody. Otherwise the field changes before the notice, so
  // watchers already read the new value.
  if (Field == Value) return;
  Field = Value;
  FLib->ProgIdsChanged(NotifyLimit);
}

void TCustomStreamCipher::SetDisplayName(const std::u16string& Value) { Change(FDisplayName, Value); }
void TCustomStreamCipher::SetProgId(const std::u16string& Value) { Change(FProgId, Value); }
void TCustomStreamCipher::SetFeatures(TAlgorithmicFeatureSet Value) { Change(FFeatures, Value); }
void TCustomStreamCipher::SetSeedByteSize(int Value) { Change(FSeedByteSize, Value); }

std::unique_ptr<TSymetricKey> TCustomStreamCipherObj::GenerateKey(TStream& Seed) {
  // Without a callback the result is null, as in the two start methods below; callers must check
  // it.
  return FLib->FOnGenerateKeyFunc ? FLib->FOnGenerateKeyFunc(FLib, Seed) : nullptr;
}

std::unique_ptr<IStreamEncryptor> TCustomStreamCipherObj::Start_Encrypt(TSymetricKey* Key, TStream& CipherText) {
  return FLib->FOnStart_EncryptFunc ? FLib->FOnStart_EncryptFunc(FLib, Key, CipherText) : nullptr;
}

std::unique_ptr<IStreamDecryptor> TCustomStreamCipherObj::Start_Decrypt(TSymetricKey* Key, TStream& PlainText) {
  return FLib->FOnStart_DecryptFunc ? FLib->FOnStart_DecryptFunc(FLib, Key, PlainText) : nullptr;
}

// ---- TCryptographicLibrary ----

TCryptographicLibrary::TCryptographicLibrary(TComponent* AOwner) : TComponent(AOwner) {
  // The views may be made before the lists are filled because they read them only when asked.
  for (int Kind = cStreamId; Kind <= cHashName; ++Kind)
    FViews[Kind] = std::make_unique<TCryptLibStrings>(static_cast<TCryptoLibStringRef>(Kind), this);
  // Made before FCustomCipherIntf, which keeps a pointer to it, and freed after it in the
  // destructor.
  FCustomStreamCipher = std::make_unique<TCustomStreamCipher>(this);
  FCustomCipherIntf = std::make_shared<TCustomStreamCipherObj>(this, FCustomStreamCipher.get());
  AddBuiltInStreamCiphers();
  AddBuiltInBlockCiphers();
  AddBuiltInHashes();
  AddBuiltInChainModes();
}

// Watchers and watching components may fail while the registry goes; that must neither stop the
// destruction nor escape from it.
TCryptographicLibrary::~TCryptographicLibrary() {
  FisDestroying = true;
  IgnoringFailure([this] { ProgIdsChanged(NotifyLimit); });
  // The parent must drop this registry before the members below go, because its lookups and choice
  // lists walk into its children and read FCustomStreamCipher there.
  IgnoringFailure([this] { SetParentLibrary(nullptr); });
  for (auto& View : FViews) View.reset();
  FCustomCipherIntf.reset();
  FCustomStreamCipher.reset();
  // Runs here and not only in the base destructor, so that children and other subscribers are told
  // while this object is still a registry; the children then clear FParentLibrary.
  IgnoringFailure([this] { NotifyDestruction(); });
  FChildLibraries.clear();
}

void TCryptographicLibrary::AddBuiltInStreamCiphers() {
  FStreamCiphers.push_back(std::make_shared<TStreamToBlock_Adapter>());
  FStreamCiphers.push_back(
      MakeUnimplementedStreamCipher(u"native.base64", u"Base64", {afOpenSourceSoftware, afConverter}));
  FStreamCiphers.push_back(MakeUnimplementedStreamCipher(u"native.RSA", u"RSA public key encryption system",
                                                         {afOpenSourceSoftware, afAsymetric}));
  FStreamCiphers.push_back(MakeUnimplementedStreamCipher(
      u"native.XXTEA.Large.Littleend", u"XXTEA (large block; little-endien)", {afOpenSourceSoftware}));
}

void TCryptographicLibrary::AddBuiltInBlockCiphers() {
  // The ProgId gets its number here, such as native.AES-256, but the display name keeps its %d,
  // which ComputeCipherDisplayName fills with the key size because of afDisplayNameOnKeySize.
  for (int KeySize : {128, 192, 256}) {
    std::u16string ProgId = u"native.AES-%d";
    FormatNumber(ProgId, KeySize);
    FBlockCiphers.push_back(MakeUnimplementedBlockCipher(
        ProgId, u"AES-%d", {afStar, afOpenSourceSoftware, afDisplayNameOnKeySize}, 128, KeySize));
  }
  // The last two numbers are block size and key size in bits. The DES family counts the parity
  // bits: 64 for one key, 128 and 192 for two and three.
  FBlockCiphers.push_back(
      MakeUnimplementedBlockCipher(u"native.DES", u"DES", {afCryptographicallyWeak, afOpenSourceSoftware}, 64, 64));
  FBlockCiphers.push_back(
      MakeUnimplementedBlockCipher(u"native.3DES.2", u"3DES (Keying option 2)", {afOpenSourceSoftware}, 64, 128));
  FBlockCiphers.push_back(
      MakeUnimplementedBlockCipher(u"native.3DES.1", u"3DES (Keying option 1)", {afOpenSourceSoftware}, 64, 192));
  FBlockCiphers.push_back(
      MakeUnimplementedBlockCipher(u"native.Blowfish", u"Blowfish", {afOpenSourceSoftware}, 64, 448));
  FBlockCiphers.push_back(std::make_shared<TTwoFish>());
}

void TCryptographicLibrary::AddBuiltInHashes() {
  FHashes.push_back(std::make_shared<THashDescriptor>(
      u"native.hash.SHA-1", u"SHA-1", TAlgorithmicFeatureSet{afCryptographicallyWeak, afOpenSourceSoftware}, 160, 512,
      u"https://csrc.nist.gov/publications/detail/fips/180/1/archive/1995-04-17", u"SHA1"));
  struct TPending {
    const char16_t* ProgId;
    const char16_t* DisplayName;
    TAlgorithmicFeatureSet Features;
    int DigestSize;
    int UpdateSize;
  };
  const TAlgorithmicFeatureSet Pending{afOpenSourceSoftware, afNotImplementedYet};
  const TAlgorithmicFeatureSet WeakPending{afCryptographicallyWeak, afOpenSourceSoftware, afNotImplementedYet};
  // These entries only describe their hash. The sizes are digest and input block in bits, so
  // SHA-512/224 has 224 and still 1024.
  for (const TPending& Hash : {TPending{u"native.hash.SHA-224", u"SHA-224", Pending, 224, 512},
                               TPending{u"native.hash.SHA-256", u"SHA-256", Pending, 256, 512},
                               TPending{u"native.hash.SHA-384", u"SHA-384", Pending, 384, 1024},
                               TPending{u"native.hash.SHA-512", u"SHA-512", Pending, 512, 1024},
                               TPending{u"native.hash.SHA-512/224", u"SHA-512/224", Pending, 224, 1024},
                               TPending{u"native.hash.SHA-512/256", u"SHA-512/256", Pending, 256, 1024},
                               TPending{u"native.hash.MD5", u"MD5", WeakPending, 128, 512}})
    FHashes.push_back(std::make_shared<THashDescriptor>(Hash.ProgId, Hash.DisplayName, Hash.Features, Hash.DigestSize,
                                                        Hash.UpdateSize, u"", u""));
}

void TCryptographicLibrary::AddBuiltInChainModes() {
  // The flags tell the engine how to drive a mode: ECB takes no IV, while CFB, OFB and CTR make a
  // key stream that the engine XORs with the input. CBC and the 8-bit CFB bring their own flags.
  const TAlgorithmicFeatureSet Open{afOpenSourceSoftware};
  FChainModes.push_back(MakeUnimplementedChainMode(u"native.ECB", u"ECB (with block padding)", Open, {ChainNoIV}));
  FChainModes.push_back(std::make_shared<TCBC>());
  FChainModes.push_back(MakeUnimplementedChainMode(u"native.CFB", u"CFB", Open, {ChainKeyStream, ChainAutoXor}));
  FChainModes.push_back(MakeUnimplementedChainMode(u"native.OFB", u"OFB", Open, {ChainKeyStream, ChainAutoXor}));
  FChainModes.push_back(MakeUnimplementedChainMode(u"native.CTR", u"CTR", Open, {ChainKeyStream, ChainAutoXor}));
  FChainModes.push_back(std::make_shared<TCFB_8Bit>());
  FChainModes.push_back(MakeUnimplementedChainMode(u"native.PCBC", u"PCBC", Open, {}));
}

const TCryptLibStrings& TCryptographicLibrary::View(TCryptoLibStringRef Reference) const {
  if (!FViews[Reference]) FViews[Reference] = std::make_unique<TCryptLibStrings>(Reference, this);
  return *FViews[Reference];
}

int TCryptographicLibrary::EntryCount(TCryptoLibStringRef Reference) const {
  // Halving merges the id view and the name view of a list into one case: 4 and 5 both give 2, the
  // chaining modes.
  switch (Reference / 2) {
    case 0:
      return static_cast<int>(FStreamCiphers.size());
    case 1:
      return static_cast<int>(FBlockCiphers.size());
    case 2:
      return static_cast<int>(FChainModes.size());
    default:
      return static_cast<int>(FHashes.size());
  }
}

const ICryptoGraphicAlgorithm* TCryptographicLibrary::Entry(TCryptoLibStringRef Reference, int Index) const {
  if (Index < 0 || Index >= EntryCount(Reference)) return nullptr;
  const auto i = static_cast<std::size_t>(Index);
  switch (Reference / 2) {
    case 0:
      return FStreamCiphers[i].get();
    case 1:
      return FBlockCiphers[i].get();
    case 2:
      return FChainModes[i].get();
    default:
      return FHashes[i].get();
  }
}

// Searches this registry first and then its children, depth first in the order they were attached,
// so an entry here hides one below with the same ProgId. IdView must be the id view of List,
// because the index found in one is used in the other. ChildLookup is the public lookup of the
// same kind, so a child applies its own special cases.
template <typename T>
std::shared_ptr<T> TCryptographicLibrary::Lookup(
    const std::vector<std::shared_ptr<T>>& List, TCryptoLibStringRef IdView, const std::u16string& ProgIdx,
    std::shared_ptr<T> (TCryptographicLibrary::*ChildLookup)(const std::u16string&) const) const {
  if (FisDestroying) return nullptr;
  if (const int Index = View(IdView).IndexOf(ProgIdx); Index >= 0) return List[static_cast<std::size_t>(Index)];
  for (const TCryptographicLibrary* Child : FChildLibraries)
    if (auto Found = (Child->*ChildLookup)(ProgIdx)) return Found;
  return nullptr;
}

std::shared_ptr<IStreamCipher> TCryptographicLibrary::StreamCipherIntfc(const std::u16string& ProgIdx) const {
  // Tested before FCustomStreamCipher is touched, which the destructor has freed by the time of
  // its last notices.
  if (FisDestroying) return nullptr;
  // The user-defined cipher wins over a listed one, but only on an exact match; an empty ProgId
  // turns it off.
  if (!FCustomStreamCipher->ProgId().empty() && FCustomStreamCipher->ProgId() == ProgIdx) return FCustomCipherIntf;
  return Lookup(FStreamCiphers, cStreamId, ProgIdx, &TCryptographicLibrary::StreamCipherIntfc);
}

std::shared_ptr<IBlockCipher> TCryptographicLibrary::BlockCipherIntfc(const std::u16string& ProgIdx) const {
  return Lookup(FBlockCiphers, cBlockId, ProgIdx, &TCryptographicLibrary::BlockCipherIntfc);
}

std::shared_ptr<IBlockChainingModel> TCryptographicLibrary::BlockChainingModelIntfc(
    const std::u16string& ProgIdx) const {
  return Lookup(FChainModes, cChainId, ProgIdx, &TCryptographicLibrary::BlockChainingModelIntfc);
}

std::shared_ptr<IHashDsc> TCryptographicLibrary::HashIntfc(const std::u16string& ProgIdx) const {
  return Lookup(FHashes, cHashId, ProgIdx, &TCryptographicLibrary::HashIntfc);
}

template <typename T>
void TCryptographicLibrary::Register(std::vector<std::shared_ptr<T>>& List, TCryptoLibStringRef IdView,
                                     const std::shared_ptr<T>& Registrant) {
  if (!Registrant || std::ranges::find(List, Registrant) != List.end()) return;
  // A different object with a known ProgId replaces the old entry and moves to the end, so the
  // list gains no second entry with that id.
  if (const int Index = View(IdView).IndexOf(Registrant->ProgId()); Index >= 0) List.erase(List.begin() + Index);
  List.push_back(Registrant);
  ProgIdsChanged(NotifyLimit);
}

template <typename T>
void TCryptographicLibrary::Deregister(std::vector<std::shared_ptr<T>>& List, const std::shared_ptr<T>& Registrant) {
  // Only this very object is removed, not another with its ProgId; the notice goes out even if
  // nothing was found.
  std::erase(List, Registrant);
  ProgIdsChanged(NotifyLimit);
}

void TCryptographicLibrary::RegisterStreamCipher(const std::shared_ptr<IStreamCipher>& Registrant) {
  Register(FStreamCiphers, cStreamId, Registrant);
}
void TCryptographicLibrary::DeregisterStreamCipher(const std::shared_ptr<IStreamCipher>& Registrant) {
  Deregister(FStreamCiphers, Registrant);
}
void TCryptographicLibrary::RegisterBlockCipher(const std::shared_ptr<IBlockCipher>& Registrant) {
  Register(FBlockCiphers, cBlockId, Registrant);
}
void TCryptographicLibrary::DeregisterBlockCipher(const std::shared_ptr<IBlockCipher>& Registrant) {
  Deregister(FBlockCiphers, Registrant);
}
void TCryptographicLibrary::RegisterBlockChainingModel(const std::shared_ptr<IBlockChainingModel>& Registrant) {
  Register(FChainModes, cChainId, Registrant);
}
void TCryptographicLibrary::DeregisterBlockChainingModel(const std::shared_ptr<IBlockChainingModel>& Registrant) {
  Deregister(FChainModes, Registrant);
}
void TCryptographicLibrary::RegisterHash(const std::shared_ptr<IHashDsc>& Registrant) {
  Register(FHashes, cHashId, Registrant);
}
void TCryptographicLibrary::DeregisterHash(const std::shared_ptr<IHashDsc>& Registrant) {
  Deregister(FHashes, Registrant);
}

// Watchers are borrowed, so one must be removed before it is destroyed. One registered twice is
// called twice, and a single removal takes out both entries.
void TCryptographicLibrary::RegisterWatcher(ICryptographicLibraryWatcher* Registrant) {
  if (Registrant != nullptr) FWatchers.push_back(Registrant);
}

void TCryptographicLibrary::DegisterWatcher(ICryptographicLibraryWatcher* Registrant) {
  std::erase(FWatchers, Registrant);
}

// Calls this registry's watchers and then climbs to the parent with one step less. Outside
// destruction a watcher's exception goes to the caller, and the remaining watchers and parents
// hear nothing.
void TCryptographicLibrary::ProgIdsChanged(int StackLimit) {
  if (StackLimit <= 0) return;
  // A copy is walked because a watcher may add or remove watchers while it runs; the search in the
  // live list skips those removed meanwhile.
  const std::vector<ICryptographicLibraryWatcher*> Watchers = FWatchers;
  for (ICryptographicLibraryWatcher* Watcher : Watchers) {
    if (std::ranges::find(FWatchers, Watcher) == FWatchers.end()) continue;
    // Every watcher hears of the destruction, also after another one failed.
    if (FisDestroying) {
      IgnoringFailure([Watcher] { Watcher->IdentifiersChanged(); });
    } else {
      Watcher->IdentifiersChanged();
    }
  }
  if (FParentLibrary != nullptr) FParentLibrary->ProgIdsChanged(StackLimit - 1);
}

std::u16string TCryptographicLibrary::RegisterSimpleBlockTransform(const TSimpleBlockCipherClass& Cls,
                                                                   const std::u16string& ProgId1,
                                                                   const std::u16string& DisplayName1,
                                                                   TAlgorithmicFeatureSet Features1,
                                                                   int BlockSizeInBytes1) {
  // Cls is a factory. An existing block cipher with this ProgId is replaced; a null result
  // registers nothing, yet ProgId1 is still returned.
  RegisterBlockCipher(Cls(ProgId1, DisplayName1, Features1, BlockSizeInBytes1));
  return ProgId1;
}

// ---- display names ----

std::u16string TCryptographicLibrary::ComputeCipherDisplayName(const IStreamCipher* SCipher,
                                                               const IBlockCipher* BCipher) {
  std::u16string Name = SCipher != nullptr ? SCipher->DisplayName() : std::u16string();
  // An empty name stays empty, without brackets or suffixes; this also covers a null SCipher,
  // which is dereferenced below.
  if (Name.empty()) return Name;
  // Brackets mark a block cipher run through the adapter, and then the block cipher supplies
  // number and suffixes. The name "X-%d" with a key size of 256, afDisplayNameOnKeySize and afStar
  // becomes "[X-256 *]"; without afDisplayNameOnKeySize the block size fills the gap.
  const bool Bracketed = SCipher->Features().Contains(afBlockAdapter) && BCipher != nullptr;
  if (Bracketed) {
    const int Size = BCipher->Features().Contains(afDisplayNameOnKeySize) ? BCipher->KeySize() : BCipher->BlockSize();
    if (Size > 0) FormatNumber(Name, Size);
  }
  AppendFeatureSuffixes(Name, Bracketed ? BCipher->Features() : SCipher->Features());
  return Bracketed ? u"[" + Name + u"]" : Name;
}

std::u16string TCryptographicLibrary::ComputeChainDisplayName(const IBlockChainingModel* Chain) {
  if (Chain == nullptr) return {};
  std::u16string Name = Chain->DisplayName();
  AppendFeatureSuffixes(Name, Chain->Features());
  return Name;
}

std::u16string TCryptographicLibrary::ComputeHashDisplayName(const IHashDsc* Hash) {
  if (Hash == nullptr) return {};
  std::u16string Name = Hash->DisplayName();
  FormatNumber(Name, Hash->UpdateSize());
  AppendFeatureSuffixes(Name, Hash->Features());
  return Name;
}

namespace {

template <typename T>
std::u16string DisplayNameOf(const std::shared_ptr<T>& Algorithm) {
  return Algorithm ? Algorithm->DisplayName() : std::u16string();
}

}  // namespace

std::u16string TCryptographicLibrary::GetStreamCipherDisplayNames(const std::u16string& ProgIdx) const {
  return DisplayNameOf(StreamCipherIntfc(ProgIdx));
}
std::u16string TCryptographicLibrary::GetBlockCipherDisplayNames(const std::u16string& ProgIdx) const {
  return DisplayNameOf(BlockCipherIntfc(ProgIdx));
}
std::u16string TCryptographicLibrary::GetChainModesDisplayNames(const std::u16string& ProgIdx) const {
  return DisplayNameOf(BlockChainingModelIntfc(ProgIdx));
}
std::u16string TCryptographicLibrary::GetHashDisplayNames(const std::u16string& ProgIdx) const {
  return DisplayNameOf(HashIntfc(ProgIdx));
}

// ---- choice lists ----

void TCryptographicLibrary::CollectStreamCiphers(std::vector<std::shared_ptr<IStreamCipher>>& Into) const {
  // The order of collection sets precedence: the user-defined cipher, then this registry's, then
  // the children's, as in StreamCipherIntfc. AddNewProgId keeps the first of each ProgId.
  if (!FCustomStreamCipher->ProgId().empty()) AddNewProgId(Into, FCustomCipherIntf);
  for (const auto& Cipher : FStreamCiphers) AddNewProgId(Into, Cipher);
  for (const TCryptographicLibrary* Child : FChildLibraries) Child->CollectStreamCiphers(Into);
}

void TCryptographicLibrary::CollectBlockCiphers(std::vector<std::shared_ptr<IBlockCipher>>& Into) const {
  for (const auto& Cipher : FBlockCiphers) AddNewProgId(Into, Cipher);
  for (const TCryptographicLibrary* Child : FChildLibraries) Child->CollectBlockCiphers(Into);
}

std::vector<std::shared_ptr<ICipherChoice>> TCryptographicLibrary::GetCipherChoices() const {
  std::vector<std::shared_ptr<ICipherChoice>> Result;
  if (FisDestroying) return Result;
  std::vector<std::shared_ptr<IStreamCipher>> StreamCiphers;
  std::vector<std::shared_ptr<IBlockCipher>> BlockCiphers;
  CollectStreamCiphers(StreamCiphers);
  CollectBlockCiphers(BlockCiphers);
  // Choices are compared by computed display name, so of two alike the earlier stays. The run-time
  // test asks the bound cipher, which may answer for the block cipher it was bound to.
  auto Offer = [&](const std::shared_ptr<IStreamCipher>& StreamCipher, std::shared_ptr<IBlockCipher> BlockCipher) {
    auto Choice = std::make_shared<TCipherChoice>(StreamCipher, std::move(BlockCipher));
    const bool Known = std::ranges::any_of(
        Result, [&](const auto& Other) { return SameText(Other->DisplayName(), Choice->DisplayName()); });
    if (!Known && !Choice->ParamStreamCipher().Features().Contains(afForRunTimeOnly)) Result.push_back(Choice);
  };
  for (const auto& StreamCipher : StreamCiphers) {
    // An adapter gives one choice per block cipher and any other stream cipher just one: an
    // adapter with eight block ciphers and three others make 1 * 8 + 3 = 11 before filtering.
    if (!StreamCipher->Features().Contains(afBlockAdapter)) {
      Offer(StreamCipher, nullptr);
      continue;
    }
    for (const auto& BlockCipher : BlockCiphers) Offer(StreamCipher, BlockCipher);
  }
  return Result;
}

// List is a member pointer, so each child is searched in its own list of the same kind. An entry
// marked afForRunTimeOnly is not collected and so does not hide a child's entry with the same
// ProgId.
template <typename T>
void TCryptographicLibrary::CollectChoices(std::vector<std::shared_ptr<T>>& Into,
                                           std::vector<std::shared_ptr<T>> TCryptographicLibrary::*List) const {
  for (const auto& Entry : this->*List)
    if (!HasAlgorithm(Into, *Entry) && !Entry->Features().Contains(afForRunTimeOnly)) Into.push_back(Entry);
  for (const TCryptographicLibrary* Child : FChildLibraries) Child->CollectChoices(Into, List);
}

std::vector<std::shared_ptr<IBlockChainingModel>> TCryptographicLibrary::GetChainChoices() const {
  std::vector<std::shared_ptr<IBlockChainingModel>> Result;
  if (!FisDestroying) CollectChoices(Result, &TCryptographicLibrary::FChainModes);
  return Result;
}

std::vector<std::shared_ptr<IHashDsc>> TCryptographicLibrary::GetHashChoices() const {
  std::vector<std::shared_ptr<IHashDsc>> Result;
  if (!FisDestroying) CollectChoices(Result, &TCryptographicLibrary::FHashes);
  return Result;
}

// ---- trees of registries ----

int TCryptographicLibrary::Height(int Limit) const {
  // Limit counts the levels already descended, so the recursion ends even on a looped tree;
  // MaxDepth + 1 stands for too deep. A registry without children has height 0, one with
  // grandchildren but nothing deeper has 2.
  if (Limit > MaxDepth) return MaxDepth + 1;
  int Result = 0;
  for (const TCryptographicLibrary* Child : FChildLibraries) Result = std::max(Result, 1 + Child->Height(Limit + 1));
  return std::min(Result, MaxDepth + 1);
}

int TCryptographicLibrary::Ancestors() const {
  int Result = 0;
  for (const TCryptographicLibrary* Parent = FParentLibrary; Parent != nullptr && Result <= MaxDepth;
       Parent = Parent->FParentLibrary)
    ++Result;
  return Result;
}

void TCryptographicLibrary::CheckParent(TCryptographicLibrary* Value) const {
  // The joined tree is as high as Value's own or this one hung below it, plus the levels above
  // Value. With height 1 for Value, 2 here and 3 ancestors, that is max(1, 3) + 3 = 6.
  if (std::max(Value->Height(0), Height(0) + 1) + Value->Ancestors() > MaxDepth)
    throw ECodecError("TCryptographicLibrarys cannot chain more than " + std::to_string(MaxDepth) + " deep.");
  const TCryptographicLibrary* Walk = Value;
  // Meeting this registry means Value is it or lies below it; meeting Value again means the chain
  // above already loops.
  for (int Step = 0; Walk != nullptr && Step < MaxCycleWalk; ++Step, Walk = Walk->FParentLibrary)
    if (Walk == this || (Step > 0 && Walk == Value))
      throw ECodecError("Circular TCryptographicLibrary chaining is prohibited.");
}

void TCryptographicLibrary::LeaveParent() {
  // The link is cleared on both sides before the notice, so the old parent's watchers no longer
  // find this registry's entries through it.
  TCryptographicLibrary* Old = std::exchange(FParentLibrary, nullptr);
  if (Old == nullptr) return;
  Old->RemoveFreeNotification(this);
  std::erase(Old->FChildLibraries, this);
  Old->ProgIdsChanged(NotifyLimit);
}

void TCryptographicLibrary::SetParentLibrary(TCryptographicLibrary* Value) {
  if (Value == FParentLibrary) return;
  // Checked before leaving, so a refused parent leaves the old link in place.
  if (Value != nullptr) CheckParent(Value);
  LeaveParent();
  if (Value == nullptr) return;
  FParentLibrary = Value;
  // Subscribes both ways, so whichever registry is destroyed first, the other clears its link in
  // Notification.
  Value->FreeNotification(this);
  if (std::ranges::find(Value->FChildLibraries, this) == Value->FChildLibraries.end())
    Value->FChildLibraries.push_back(this);
  Value->ProgIdsChanged(NotifyLimit);
}

void TCryptographicLibrary::Notification(TComponent* AComponent, TOperation Operation) {
  TComponent::Notification(AComponent, Operation);
  if (Operation != TOperation::opRemove || AComponent == nullptr) return;
  // Only addresses are compared, since the component is being destroyed. It may have been the
  // parent or a child, so both roles are checked.
  if (AComponent == FParentLibrary) FParentLibrary = nullptr;
  std::erase_if(FChildLibraries, [&](const TCryptographicLibrary* Child) { return Child == AComponent; });
}
