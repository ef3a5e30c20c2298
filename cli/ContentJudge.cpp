/*
 * Finds the content module, looks up its function and calls it through a pointer kept for the life
 * of the process. The preload and the judgement both go through Judge, so they share one loading.
 */
#include "cli/ContentJudge.h"

#include <filesystem>
#include <string>
#include <system_error>

#include "cli/CliErrors.h"
#include "cli/ContentJudgeEntry.h"
#include "platform/LoadableModule.h"
#include "platform/Utf16.h"

namespace {

// Beside the executable in the build tree; where the installation puts it from there otherwise.
TContentJudgeEntry LoadJudge() {
  const std::filesystem::path Folder = platform::ExecutableFolder();
  const std::filesystem::path Installed = Folder / SEALWISE_CONTENT_MODULE_FOLDER / SEALWISE_CONTENT_MODULE_NAME;
  std::string Error = platform::Utf8FromPath(Installed) + " is missing";
  for (const std::filesystem::path& File : {Folder / SEALWISE_CONTENT_MODULE_NAME, Installed}) {
    // The first file that exists decides. If it cannot be used, the search ends there and Error
    // tells why, rather than saying that the installed one is missing.
    if (!std::filesystem::exists(File)) continue;
    if (void* Function = platform::ModuleFunction(File, ContentJudgeSymbol, Error))
      return reinterpret_cast<TContentJudgeEntry>(Function);
    break;
  }
  throw TCliError("the check of the decrypted content is not available: " + Error, "--no-check decrypts without it");
}

// Loaded once, by whichever thread asks first; the others wait for it.
TContentJudgeEntry Judge() {
  // When LoadJudge throws, the static stays uninitialised and the next call tries again; thus an
  // error swallowed by the preload reaches the judgement.
  static const TContentJudgeEntry Entry = LoadJudge();
  return Entry;
}

}  // namespace

TOutputJudgement JudgeOutputOnDemand(std::span<const std::uint8_t> Head, std::u16string_view OutputName) {
  TOutputJudgement Result;
  Judge()(Head.data(), Head.size(), OutputName.data(), OutputName.size(), &Result);
  return Result;
}

TContentJudgePreload::TContentJudgePreload() {
  // If no thread can be started, the judgement simply loads the module itself.
  try {
    FLoading = std::thread([] {
      try {
        Judge();
      } catch (const std::exception&) {
      }
    });
  } catch (const std::system_error&) {
  }
}

TContentJudgePreload::~TContentJudgePreload() {
  // Destroying a thread that is still joinable would end the program.
  if (FLoading.joinable()) FLoading.join();
}
