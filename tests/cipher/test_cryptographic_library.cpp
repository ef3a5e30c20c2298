/*
 * Checks the registry that maps identifiers to cipher, chain mode and hash objects: its ordered
 * lists, its lookups, the names it composes for display and the tree that parent libraries form.
 * Lookups run down this tree, so a parent finds what its children hold, while change notifications
 * run up to the parent's watchers. Watchers and parents are passed as plain pointers, so the order
 * of detaching and destroying matters, and several tests destroy a library while others still
 * refer to it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "cipher/adapter/StreamToBlockAdapter.h"
#include "cipher/algorithm/CodecError.h"
#include "cipher/registry/CryptographicLibrary.h"
#include "cipher/twofish/TwoFish.h"
#include "platform/Utf16.h"

namespace {

// A notification carries no detail of what changed, so the number of calls is all a test can
// check.
struct CountingWatcher : ICryptographicLibraryWatcher {
  void IdentifiersChanged() override { ++Calls; }
  int Calls = 0;
};

// Copies a view in its own order, so that one comparison covers content, order and length.
std::vector<std::u16string> Items(const TCryptLibStrings& View) {
  std::vector<std::u16string> Result;
  for (int i = 0; i < View.Count(); ++i) Result.push_back(View.Strings(i));
  return Result;
}

TEST(CryptographicLibrary, ListsTheBuiltInAlgorithmsInOrder) {
  TCryptographicLibrary Library;
  EXPECT_EQ(Items(Library.StreamCiphers_ByProgId()),
            (std::vector<std::u16string>{u"native.StreamToBlock", u"native.base64", u"native.RSA",
                                         u"native.XXTEA.Large.Littleend"}));
  // Positions matter beyond this test: the cipher choices checked further down follow the same
  // order, with AES-128 at 0 and Twofish at 7.
  EXPECT_EQ(Items(Library.BlockCiphers_ByProgId()),
            (std::vector<std::u16string>{u"native.AES-128", u"native.AES-192", u"native.AES-256", u"native.DES",
                                         u"native.3DES.2", u"native.3DES.1", u"native.Blowfish", u"native.Twofish"}));
  EXPECT_EQ(Items(Library.ChainModes_ByDisplayName()),
            (std::vector<std::u16string>{u"ECB (with block padding)", u"CBC", u"CFB", u"OFB", u"CTR", u"CFB 8-bit",
                                         u"PCBC"}));
  EXPECT_EQ(Library.Hashs_ByProgId().Count(), 8);
  EXPECT_EQ(Library.Hashs_ByDisplayName().Strings(0), u"SHA-1");
  EXPECT_EQ(Library.StreamCiphers_ByDisplayName().Strings(0), u"Block mode");
  EXPECT_EQ(Library.BlockCiphers_ByDisplayName().IndexOf(u"aes-%D"), 0);
}

TEST(CryptographicLibrary, TheSystemsAlgorithmsAnswerAsSpecified) {
  TCryptographicLibrary Library;
  const auto Adapter = Library.StreamCipherIntfc(u"native.StreamToBlock");
  const auto Twofish = Library.BlockCipherIntfc(u"native.Twofish");
  const auto Cbc = Library.BlockChainingModelIntfc(u"native.CBC");
  const auto Sha1 = Library.HashIntfc(u"native.hash.SHA-1");
  // Stops the test here if a lookup failed, because the lines below dereference all four pointers.
  ASSERT_TRUE(Adapter && Twofish && Cbc && Sha1);
  EXPECT_EQ(Adapter->Features().Value(), 0x2881);
  EXPECT_EQ(Adapter->SeedByteSize(), -1);
  EXPECT_EQ(Twofish->Features().Value(), 0x0080);
  EXPECT_EQ(Cbc->Features().Value(), 0x0081);
  EXPECT_EQ(Cbc->WikipediaReference(), u"Cipher_block_chaining#Cipher-block_chaining_.28CBC.29");
  EXPECT_EQ(Sha1->Features().Value(), 0x0082);
  EXPECT_EQ(Sha1->WikipediaReference(), u"SHA1");
  // Counted in bits: SHA-1 gives 20 bytes, and 20 * 8 = 160.
  EXPECT_EQ(Sha1->DigestSize(), 160);
  EXPECT_EQ(Library.GetBlockCipherDisplayNames(u"native.twofish"), u"Twofish");
  EXPECT_EQ(Library.GetHashDisplayNames(u"native.hash.none"), u"");
}

TEST(CryptographicLibrary, LookupIgnoresCaseButNotBlanks) {
  TCryptographicLibrary Library;
  const auto Twofish = Library.BlockCipherIntfc(u"native.Twofish");
  EXPECT_EQ(Library.BlockCipherIntfc(u"native.twofish"), Twofish);
  EXPECT_EQ(Library.BlockCipherIntfc(u"NATIVE.TWOFISH"), Twofish);
  EXPECT_EQ(Library.BlockCipherIntfc(u"native.Twofish "), nullptr);
}

TEST(CryptographicLibrary, UnknownIdentifiersFindNothingAndChangeNothing) {
  TCryptographicLibrary Library;
  CountingWatcher Watcher;
  // Attached to show that a failed lookup sends no notification.
  Library.RegisterWatcher(&Watcher);
  EXPECT_EQ(Library.StreamCipherIntfc(u"native.None"), nullptr);
  EXPECT_EQ(Library.BlockCipherIntfc(u"native.None"), nullptr);
  EXPECT_EQ(Library.BlockChainingModelIntfc(u"native.None"), nullptr);
  EXPECT_EQ(Library.HashIntfc(u"native.None"), nullptr);
  EXPECT_EQ(Library.BlockCiphers_ByProgId().Count(), 8);
  EXPECT_EQ(Watcher.Calls, 0);
  Library.DegisterWatcher(&Watcher);
}

TEST(CryptographicLibrary, ReRegisteringAnIdentifierReplacesTheEntryAtTheEnd) {
  TCryptographicLibrary Library;
  CountingWatcher Watcher;
  Library.RegisterWatcher(&Watcher);
  // This pointer keeps the original object alive after it is replaced, so that it can be
  // registered again at the end.
  const auto Old = Library.BlockCipherIntfc(u"native.Twofish");
  const auto New = std::make_shared<TTwoFish>();
  // Replacing an entry counts as one change, not as a removal and an addition. The second call
  // brings the same object and changes nothing, so the watcher is called once in all.
  Library.RegisterBlockCipher(New);
  Library.RegisterBlockCipher(New);
  EXPECT_EQ(Watcher.Calls, 1);
  EXPECT_EQ(Library.BlockCipherIntfc(u"native.Twofish"), New);
  EXPECT_EQ(Library.BlockCiphers_ByProgId().Count(), 8);
  EXPECT_EQ(Library.BlockCiphers_ByProgId().IndexOf(u"native.Twofish"), 7);
  Library.RegisterBlockCipher(Library.BlockCipherIntfc(u"native.DES"));
  EXPECT_EQ(Watcher.Calls, 1) << "an object already listed stays where it is";
  Library.DeregisterBlockCipher(New);
  EXPECT_EQ(Library.BlockCipherIntfc(u"native.Twofish"), nullptr);
  EXPECT_EQ(Watcher.Calls, 2);
  Library.DegisterWatcher(&Watcher);
  // This does change the registry, but the watcher has been removed, so its count stays at 2.
  Library.RegisterBlockCipher(Old);
  EXPECT_EQ(Watcher.Calls, 2);
}

TEST(CryptographicLibrary, CustomStreamCipherWinsOnlyWhenSpelledExactly) {
  TCryptographicLibrary Library;
  CountingWatcher Watcher;
  Library.RegisterWatcher(&Watcher);
  // The setters notify only when the value changes. A new identifier, the same one again and a new
  // display name therefore give 2 calls, not 3.
  Library.CustomCipher().SetProgId(u"native.StreamToBlock");
  Library.CustomCipher().SetProgId(u"native.StreamToBlock");
  Library.CustomCipher().SetDisplayName(u"Eigenes");
  EXPECT_EQ(Watcher.Calls, 2);
  const auto Custom = Library.StreamCipherIntfc(u"native.StreamToBlock");
  ASSERT_NE(Custom, nullptr);
  EXPECT_EQ(Custom->DisplayName(), u"Eigenes");
  // The lower-case spelling misses the custom cipher's exact match and falls through to the lookup
  // that ignores case, which finds the built-in adapter.
  const auto BuiltIn = Library.StreamCipherIntfc(u"native.streamtoblock");
  ASSERT_NE(BuiltIn, nullptr);
  EXPECT_NE(dynamic_cast<TStreamToBlock_Adapter*>(BuiltIn.get()), nullptr);
  Library.DegisterWatcher(&Watcher);
}

// The layout whose blocks a file's decryption may take in ranges: CBC over an implemented block
// cipher of 16-byte blocks.
TEST(CryptographicLibrary, TheAdapterHasTheRangedLayoutWithTwofishInCbcAlone) {
  TCryptographicLibrary Library;
  // Each false row differs from the first in one part only: the chain mode in the second and
  // third, the block cipher in the fourth. This shows that both parts are needed.
  const struct {
    const char16_t *BlockCipher, *ChainMode;
    bool Ranged;
  } Cases[] = {
      {u"native.Twofish", u"native.CBC", true},
      {u"native.Twofish", u"native.CFB-8bit", false},
      {u"native.Twofish", u"native.CFB", false},
      {u"native.AES-128", u"native.CBC", false},
  };
  for (const auto& Case : Cases) {
    const TStreamToBlock_Adapter Bound(Library.BlockCipherIntfc(Case.BlockCipher),
                                       Library.BlockChainingModelIntfc(Case.ChainMode), 0, {});
    EXPECT_EQ(Bound.HasRangedLayout(), Case.Ranged) << platform::ToUtf8(Case.ChainMode);
  }
  EXPECT_FALSE(Library.StreamCipherIntfc(u"native.StreamToBlock")->HasRangedLayout());
}

TEST(CryptographicLibrary, ParentsFindTheAlgorithmsOfTheirChildren) {
  TCryptographicLibrary Parent, Child;
  const auto Extra = std::make_shared<TTwoFish>();
  // Both built-in Twofish objects have to go first. Otherwise the parent would find its own, and
  // the test would not show that the search reaches the child.
  Child.DeregisterBlockCipher(Child.BlockCipherIntfc(u"native.Twofish"));
  Parent.DeregisterBlockCipher(Parent.BlockCipherIntfc(u"native.Twofish"));
  Child.RegisterBlockCipher(Extra);
  Child.SetParentLibrary(&Parent);
  EXPECT_EQ(Parent.BlockCipherIntfc(u"native.Twofish"), Extra);
  EXPECT_EQ(Child.ParentLibrary(), &Parent);
  Child.SetParentLibrary(nullptr);
  EXPECT_EQ(Parent.BlockCipherIntfc(u"native.Twofish"), nullptr);
}

TEST(CryptographicLibrary, ChangesReachTheParentsWatchers) {
  TCryptographicLibrary Parent;
  CountingWatcher Watcher;
  Parent.RegisterWatcher(&Watcher);
  {
    TCryptographicLibrary Child;
    Child.SetParentLibrary(&Parent);
    // Attaching a child counts as a change for the parent, since more identifiers can now be found
    // through it.
    EXPECT_EQ(Watcher.Calls, 1);
    Child.DeregisterHash(Child.HashIntfc(u"native.hash.MD5"));
    EXPECT_EQ(Watcher.Calls, 2);
  }
  EXPECT_GE(Watcher.Calls, 3) << "a destroyed child detaches itself";
  // An unknown identifier is not found early, so the search also has to get past the place where
  // the destroyed child was attached.
  EXPECT_EQ(Parent.HashIntfc(u"native.hash.none"), nullptr);
  Parent.DegisterWatcher(&Watcher);
}

TEST(CryptographicLibrary, TreesAreAtMostTenLinksDeep) {
  std::vector<std::unique_ptr<TCryptographicLibrary>> Chain;
  // Twelve libraries: the loop below joins numbers 0 to 10 by ten links, the most allowed, and
  // number 11 is left over to try an eleventh.
  for (int i = 0; i < 12; ++i) Chain.push_back(std::make_unique<TCryptographicLibrary>());
  for (int i = 1; i <= 10; ++i)
    Chain[static_cast<std::size_t>(i)]->SetParentLibrary(Chain[static_cast<std::size_t>(i) - 1].get());
  try {
    Chain[11]->SetParentLibrary(Chain[10].get());
    FAIL();
  } catch (const ECodecError& Error) {
    EXPECT_STREQ(Error.what(), "TCryptographicLibrarys cannot chain more than 10 deep.");
  }
  // The refusal comes before any link is made, so the library can still be used on its own.
  EXPECT_EQ(Chain[11]->ParentLibrary(), nullptr);
  // Putting a one-link tree on top of the chain is as deep.
  Chain[11]->SetParentLibrary(nullptr);
  TCryptographicLibrary Top;
  // Depth is measured through the whole tree, not just upwards: number 0 has no parent yet, but
  // ten links hang below it.
  EXPECT_THROW(Chain[0]->SetParentLibrary(&Top), ECodecError);
  EXPECT_EQ(Chain[0]->ParentLibrary(), nullptr);
  // Destroys from the bottom up, each child before its parent, instead of relying on the order in
  // which the vector would destroy its elements.
  for (auto It = Chain.rbegin(); It != Chain.rend(); ++It) It->reset();
}

TEST(CryptographicLibrary, CyclesAreRefusedAndLeaveTheParent) {
  TCryptographicLibrary Grandparent, Parent, Child;
  Parent.SetParentLibrary(&Grandparent);
  Child.SetParentLibrary(&Parent);
  // Child lies two links below and Parent one, so the check has to follow the proposed parent's
  // ancestors all the way up. The library as its own parent is tried after the loop.
  for (TCryptographicLibrary* Below : {&Child, &Parent}) {
    try {
      Grandparent.SetParentLibrary(Below);
      FAIL();
    } catch (const ECodecError& Error) {
      EXPECT_STREQ(Error.what(), "Circular TCryptographicLibrary chaining is prohibited.");
    }
  }
  EXPECT_THROW(Grandparent.SetParentLibrary(&Grandparent), ECodecError);
  EXPECT_EQ(Grandparent.ParentLibrary(), nullptr);
  // The refused links left the tree usable: a lookup still ends, and both spellings give the same
  // object.
  EXPECT_EQ(Grandparent.BlockCipherIntfc(u"native.Twofish"), Grandparent.BlockCipherIntfc(u"native.twofish"));
  Child.SetParentLibrary(nullptr);
  Parent.SetParentLibrary(nullptr);
}

TEST(CryptographicLibrary, LookupsFindNothingOnceDestructionHasBegun) {
  // Calls back into the library from within the notification. On reset() that happens while the
  // library's destructor is running.
  struct LookingWatcher : ICryptographicLibraryWatcher {
    void IdentifiersChanged() override {
      Found = Library->BlockCipherIntfc(u"native.Twofish") != nullptr || !Library->GetCipherChoices().empty();
    }
    TCryptographicLibrary* Library = nullptr;
    // Starts as true, so the test also fails if the notification never arrives.
    bool Found = true;
  } Watcher;
  auto Library = std::make_unique<TCryptographicLibrary>();
  Watcher.Library = Library.get();
  Library->RegisterWatcher(&Watcher);
  Library.reset();
  EXPECT_FALSE(Watcher.Found);
}

// A watcher that fails as the registry goes neither stops its destruction nor escapes from it.
TEST(CryptographicLibrary, DestructionGoesOnPastFailingWatchers) {
  struct FailingWatcher : CountingWatcher {
    void IdentifiersChanged() override {
      // Counts before throwing, so Calls shows that a watcher was reached even though it failed.
      CountingWatcher::IdentifiersChanged();
      throw std::runtime_error("watcher failed");
    }
  } First, Second, OfParent;
  TCryptographicLibrary Parent;
  auto Child = std::make_unique<TCryptographicLibrary>();
  Child->SetParentLibrary(&Parent);
  Child->RegisterWatcher(&First);
  Child->RegisterWatcher(&Second);
  Parent.RegisterWatcher(&OfParent);
  // Three watchers throw during this one call: the child's two, and the parent's, which hears of
  // the child's end. The second is reached although the first has failed.
  EXPECT_NO_THROW(Child.reset());
  EXPECT_EQ(First.Calls, 1);
  EXPECT_EQ(Second.Calls, 1);
  EXPECT_GE(OfParent.Calls, 1);
  // Removed while Parent is still alive, so that Parent's own destruction no longer calls a
  // watcher that throws.
  Parent.DegisterWatcher(&OfParent);
  EXPECT_EQ(Parent.BlockCipherIntfc(u"native.Twofish"), Parent.BlockCipherIntfc(u"native.twofish"));
}

TEST(CryptographicLibrary, DisplayNamesAreComposed) {
  TCryptographicLibrary Library;
  const auto Twofish = Library.BlockCipherIntfc(u"native.Twofish");
  const auto Aes = Library.BlockCipherIntfc(u"native.AES-192");
  const TStreamToBlock_Adapter Bound(Twofish, nullptr, 0, {});
  // An adapter bound to a block cipher shows that cipher's name in brackets. Without one, as
  // further down, its own name appears followed by an asterisk.
  EXPECT_EQ(TCryptographicLibrary::ComputeCipherDisplayName(&Bound, Twofish.get()), u"[Twofish]");
  const auto Adapter = Library.StreamCipherIntfc(u"native.StreamToBlock");
  EXPECT_EQ(TCryptographicLibrary::ComputeCipherDisplayName(
                std::make_shared<TStreamToBlock_Adapter>(Aes, nullptr, 0, TSetMemStreamProc{}).get(), Aes.get()),
            u"[AES-192 * (not implemented yet!)]");
  EXPECT_EQ(TCryptographicLibrary::ComputeCipherDisplayName(Adapter.get(), nullptr), u"Block mode *");
  // Without a stream cipher the name is empty, even though a block cipher is given.
  EXPECT_EQ(TCryptographicLibrary::ComputeCipherDisplayName(nullptr, Twofish.get()), u"");
  EXPECT_EQ(TCryptographicLibrary::ComputeChainDisplayName(Library.BlockChainingModelIntfc(u"native.CBC").get()),
            u"CBC *");
  EXPECT_EQ(TCryptographicLibrary::ComputeChainDisplayName(nullptr), u"");
  EXPECT_EQ(TCryptographicLibrary::ComputeHashDisplayName(Library.HashIntfc(u"native.hash.SHA-1").get()), u"SHA-1");
}

TEST(CryptographicLibrary, CipherChoicesPairTheAdapterWithEveryBlockCipher) {
  TCryptographicLibrary Library;
  std::vector<std::u16string> Names;
  for (const auto& Choice : Library.GetCipherChoices()) Names.push_back(Choice->DisplayName());
  // Eight block ciphers paired with the adapter and one more stream cipher make at least 9 names.
  // The assertion ends the test before a shorter list could be indexed past its end.
  ASSERT_GE(Names.size(), 9u);
  EXPECT_EQ(Names[0], u"[AES-128 * (not implemented yet!)]");
  // The adapter is the first stream cipher and is expanded into one choice for each block cipher,
  // at 0 to 7. The next stream cipher, Base64, follows at 8 as a single choice.
  EXPECT_EQ(Names[7], u"[Twofish]");
  EXPECT_EQ(Names[8], u"Base64 (not implemented yet!)");
  EXPECT_EQ(Library.GetChainChoices().size(), 7u);
  EXPECT_EQ(Library.GetHashChoices().size(), 8u);
}

}  // namespace
