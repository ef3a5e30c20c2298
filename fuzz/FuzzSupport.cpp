/*
 * Gives the fuzz targets their common ground: a folder to work in, a dialog service that answers
 * by itself, whole-file reading and writing, and a check that aborts. Writing a file goes through
 * that same check, so a target does not run on with an input file that was not written.
 */
#include "FuzzSupport.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>

#include "lib/MessageDialogService.h"
#include "platform/PrivateTempFolder.h"

namespace fuzzsupport {
namespace {

class TSilentDialogs : public IMessageDialogService {
 public:
  void MessageDialog(const std::u16string&, TMsgDlgType, TMsgDlgButtons, TMsgDlgBtn DefaultButton,
                     const TDialogCloseProc& CloseProc) override {
    // The default button decides the result: mbYes gives mrYes, mbNo gives mrNo and anything else
    // mrOk. A dialog without a callback needs no answer.
    if (CloseProc)
      CloseProc(DefaultButton == TMsgDlgBtn::mbYes ? mrYes : DefaultButton == TMsgDlgBtn::mbNo ? mrNo : mrOk);
  }
};

}  // namespace

const std::filesystem::path& WorkFolder() {
  // Created on the first call and shared by all later ones, so every input of a run works in the
  // same folder.
  static const platform::PrivateTempFolder Folder;
  return Folder.Path();
}

void SilenceDialogs() { SetMessageDialogService(std::make_shared<TSilentDialogs>()); }

void Require(bool Condition, const char* What) {
  if (Condition) return;
  std::fprintf(stderr, "fuzz check failed: %s\n", What);
  std::abort();
}

std::string ReadWholeFile(const std::filesystem::path& Path) {
  std::ifstream In(Path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(In), {});
}

void WriteWholeFile(const std::filesystem::path& Path, std::string_view Bytes) {
  std::ofstream Out(Path, std::ios::binary | std::ios::trunc);
  Out.write(Bytes.data(), static_cast<std::streamsize>(Bytes.size()));
  // The stream keeps an earlier failure, so this one test after the flush also catches a file that
  // did not open or a short write.
  Require(static_cast<bool>(Out.flush()), "the input file is written");
}

std::u16string Utf16LeText(std::string_view Bytes) {
  std::u16string Text;
  for (std::size_t I = 0; I + 1 < Bytes.size(); I += 2) {
    // The low byte comes first: 0x41 0x00 gives U+0041. Without the casts to an unsigned byte, a
    // value from 0x80 up could be sign-extended and spoil the other half.
    Text.push_back(
        static_cast<char16_t>(static_cast<std::uint8_t>(Bytes[I]) | static_cast<std::uint8_t>(Bytes[I + 1]) << 8));
  }
  return Text;
}

}  // namespace fuzzsupport
