// Every copy of a password on its way to the key is wiped before its memory goes back: the memory
// of every block this program frees is searched for the password.
#include <gtest/gtest.h>
#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <new>
#include <string>

#include "lib/ArchiveFlows.h"
#include "lib/FileOperations.h"
#include "lib/SecretText.h"
#include "platform/PrivateTempFolder.h"
#include "platform/Utf16.h"
#include "support/FileBytes.h"
#include "support/ScriptedMessageDialogService.h"

namespace {

// Sixteen characters or fewer: the key is the password's own UTF-16 bytes.
constexpr char16_t Marker[] = u"Mk7#Qz9!Lp2&";
constexpr std::size_t MarkerBytes = sizeof Marker - sizeof(char16_t);

std::atomic<int> FreedWithMarker{0};

std::size_t UsableSize(void* Block) {
#ifdef _WIN32
  return ::_msize(Block);
#else
  return ::malloc_usable_size(Block);
#endif
}

void Inspect(void* Block) {
  if (Block == nullptr) return;
  const auto* Bytes = static_cast<const unsigned char*>(Block);
  const auto* Wanted = reinterpret_cast<const unsigned char*>(Marker);
  if (std::search(Bytes, Bytes + UsableSize(Block), Wanted, Wanted + MarkerBytes) != Bytes + UsableSize(Block))
    ++FreedWithMarker;
}

}  // namespace

void* operator new(std::size_t Size) {
  if (void* Block = std::malloc(Size == 0 ? 1 : Size)) return Block;
  throw std::bad_alloc();
}
void operator delete(void* Block) noexcept {
  Inspect(Block);
  std::free(Block);
}
void operator delete(void* Block, std::size_t) noexcept {
  Inspect(Block);
  std::free(Block);
}

namespace {

TEST(SecretText, TheProbeSeesAnUnwipedCopy) {
  const int Before = FreedWithMarker;
  { const std::u16string Plain(Marker + std::u16string(2000, u' ')); }
  EXPECT_EQ(FreedWithMarker - Before, 1);
}

TEST(SecretText, CopiesAreWipedWhenReplacedMovedOrGone) {
  static char16_t Long[2000];  // beyond the reserved room
  std::fill(std::begin(Long), std::end(Long), u' ');
  std::copy(std::begin(Marker), std::end(Marker) - 1, Long);
  const int Before = FreedWithMarker;
  {
    TSecretText First(std::u16string_view(Long, std::size(Long)));
    TSecretText Second = std::move(First);
    EXPECT_TRUE(First.Empty());
    TSecretText Third;
    Third = std::move(Second);
    Third = u"ein anderes";
    Third = Marker;
    First.AssignUtf8("Mk7#Qz9!Lp2&");
  }
  EXPECT_EQ(FreedWithMarker - Before, 0);
}

// The window's road: the fields' passwords as the archive flows get them, into an encryption and a
// decryption of a file; nothing of the password is left in freed memory.
TEST(SecretText, TheRoadFromTheFieldsToTheKeyLeavesNoCopy) {
  const platform::PrivateTempFolder Folder;
  filebytes::WriteFile(Folder.Path() / "plain.txt", std::string(100000, 'x'));
  const std::u16string Plain = platform::FromPath(Folder.Path() / "plain.txt");
  const std::u16string Encrypted = platform::FromPath(Folder.Path() / "plain.crypt.txt");
  const int Before = FreedWithMarker;
  {
    ScopedScriptedDialogs Dialogs;
    TArchiveFlowFields Fields;
    Fields.EditCryptPassword = Marker;
    Fields.EditDecryptPassword = Marker;
    ASSERT_TRUE(EncryptFile(Plain, Encrypted, Fields.EditCryptPassword.Text()));
    ASSERT_TRUE(DecryptFile(platform::FromPath(Folder.Path() / "back.txt"), Encrypted,
                            Fields.EditDecryptPassword.Text(), true));
  }
  EXPECT_EQ(FreedWithMarker - Before, 0);
}

}  // namespace
