/*
 * Words the in-use error itself and leaves other codes to the platform.
 */
#include "cli/FileErrorText.h"

#include "platform/FileHandle.h"

std::string FileErrorText(int Error) {
  return platform::IsInUseError(Error) ? "in use by another operation" : platform::FileErrorText(Error);
}
