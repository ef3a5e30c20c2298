/*
 * Chooses the wording for an error number: a German text where the table has one, otherwise the
 * platform's message. The same choice serves plain numbers, error codes and, once installed as a
 * hook, the platform layer's file errors.
 */
#include "lib/SystemErrorText.h"

#include <cerrno>

#include "lib/CryptoConsts.h"
#include "platform/ExclusiveFile.h"
#include "platform/Utf16.h"

namespace {

std::u16string_view GermanText(int Error) {
  switch (Error) {
    case ENOENT:
    case ENOTDIR:
      return SErrorNotFound;
    case EACCES:
    case EPERM:
      return SErrorAccessDenied;
    case ENOSPC:
#ifdef EDQUOT  // a quota is the disk's end too; Windows has no number of its own for it
    case EDQUOT:
#endif
      return SErrorDiskFull;
    case EROFS:
      return SErrorReadOnly;
    case EISDIR:
      return SErrorIsFolder;
    case ENODEV:
      return SErrorNotAFile;
    case ENAMETOOLONG:
      return SErrorNameTooLong;
    case EBUSY:
    case ETXTBSY:
      return SErrorBusy;
    default:
      // An empty view tells SystemErrorText that there is no German wording.
      return {};
  }
}

}  // namespace

std::string SystemErrorText(int Error) {
  const std::u16string_view German = GermanText(Error);
  return German.empty() ? platform::SystemErrorMessage(Error) : platform::ToUtf8(German);
}

std::string SystemErrorText(const std::error_code& Error) {
  // Only these two categories carry system error numbers; a value of another category could match
  // an errno by chance, so its own message is used.
  const bool ErrorNumber = Error.category() == std::generic_category() || Error.category() == std::system_category();
  return ErrorNumber ? SystemErrorText(Error.value()) : Error.message();
}

void UseGermanSystemErrorTexts() {
  platform::SetFileErrorWording([](int Error) { return SystemErrorText(Error); });
}
