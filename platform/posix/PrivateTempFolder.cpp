#include "platform/PrivateTempFolder.h"

#include <cerrno>
#include <cstdlib>
#include <string>
#include <system_error>

#include "platform/Utf16.h"

namespace platform {

PrivateTempFolder::PrivateTempFolder() : PrivateTempFolder(std::filesystem::temp_directory_path()) {}

PrivateTempFolder::PrivateTempFolder(const std::filesystem::path& Parent) {
  // mkdtemp picks an unpredictable name, creates the folder exclusively and gives it mode 0700.
  std::string Template = (Parent / "sealwise-XXXXXX").string();
  if (mkdtemp(Template.data()) == nullptr) {
    throw std::system_error(errno, std::generic_category(), "mkdtemp " + Template);
  }
  FPath = Template;
}

PrivateTempFolder::~PrivateTempFolder() {
  std::error_code Ignored;
  std::filesystem::remove_all(FPath, Ignored);
}

std::u16string PrivateTempFolder::PathText() const { return FromPath(FPath) + u'/'; }

}  // namespace platform
