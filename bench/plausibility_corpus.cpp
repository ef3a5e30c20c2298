// Measures the plausibility judgement of decrypted outputs on the machine's installed files:
// false alarms on the files as they are, and the share of wrong-password decryptions caught.
// Each file's first 4 KiB are encrypted with one password and decrypted with another by the
// codec; the result is judged under the file's own name. Directories come from the arguments
// (default /usr/share /usr/lib /usr/include); symbolic links are not followed.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <system_error>
#include <vector>

#include "cipher/codec/Codec.h"
#include "cipher/codec/OutputCheck.h"
#include "cipher/registry/CryptographicLibrary.h"
#include "cipher/stream/MemoryStream.h"
#include "lib/FileCodecSetup.h"
#include "lib/content/OutputPlausibility.h"
#include "platform/Utf16.h"

namespace fs = std::filesystem;

namespace {

constexpr std::size_t CaughtMinimumSize = 256;
constexpr std::size_t AlarmsListed = 25;

using TBytes = std::vector<std::uint8_t>;

TBytes ReadHead(const fs::path& Path, std::uintmax_t& Size) {
  std::error_code Error;
  Size = fs::file_size(Path, Error);
  TBytes Head(std::min<std::uintmax_t>(Error ? 0 : Size, OutputCheckHeadSize));
  std::ifstream In(Path, std::ios::binary);
  if (!In.read(reinterpret_cast<char*>(Head.data()), static_cast<std::streamsize>(Head.size()))) Head.clear();
  return Head;
}

// One codec keyed with one password, for many small pieces of memory.
class TKeyedCodec {
 public:
  explicit TKeyedCodec(const std::u16string& Password) { ConfigureFileCodec(FCodec, FLibrary, Password); }

  TBytes Run(bool Encrypt, const TBytes& Input) {
    TMemoryStream Output;
    Encrypt ? FCodec.Begin_EncryptMemory(Output) : FCodec.Begin_DecryptMemory(Output);
    const auto Length = static_cast<std::int64_t>(Input.size());
    Encrypt ? FCodec.EncryptMemory(Input.data(), Length) : FCodec.DecryptMemory(Input.data(), Length);
    Encrypt ? FCodec.End_EncryptMemory() : FCodec.End_DecryptMemory();
    return TBytes(Output.Memory(), Output.Memory() + Output.ContentSize());
  }

 private:
  TCryptographicLibrary FLibrary;
  TCodec FCodec;
};

struct TTally {
  std::size_t Files = 0;
  std::size_t Checked = 0;
  std::size_t Hits = 0;

  void Add(const TOutputJudgement& Judgement, bool Hit) {
    ++Files;
    Checked += Judgement.Checked;
    Hits += Hit;
  }
};

double Percent(std::size_t Part, std::size_t Whole) { return Whole ? 100.0 * Part / Whole : 0; }

void PrintCaught(const char* What, const TTally& Tally) {
  std::printf("%-34s %7zu files, %7zu of typed names; caught %7zu = %6.2f%% of typed, %6.2f%% of all\n", What,
              Tally.Files, Tally.Checked, Tally.Hits, Percent(Tally.Hits, Tally.Checked),
              Percent(Tally.Hits, Tally.Files));
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<fs::path> Roots;
  for (int I = 1; I < argc; ++I) Roots.emplace_back(argv[I]);
  if (Roots.empty()) Roots = {"/usr/share", "/usr/lib", "/usr/include"};

  TKeyedCodec Encryptor(u"Richtiges Kennwort 1");
  TKeyedCodec WrongDecryptor(u"falsch");
  TTally Real;
  TTally WrongSmall;
  TTally WrongLarge;
  std::vector<std::string> Alarms;
  std::map<std::u16string, std::size_t> MissedTypes;
  const auto Start = std::chrono::steady_clock::now();
  for (const fs::path& Root : Roots) {
    std::error_code Error;
    for (fs::recursive_directory_iterator It(Root, fs::directory_options::skip_permission_denied, Error), End;
         It != End; It.increment(Error)) {
      if (Error || !It->is_regular_file(Error) || It->is_symlink(Error)) continue;
      std::uintmax_t Size = 0;
      const TBytes Head = ReadHead(It->path(), Size);
      if (Head.empty()) continue;
      const std::u16string Name = platform::FromPath(It->path().filename());
      const TOutputJudgement AsItIs = JudgeOutput(Head, Name);
      Real.Add(AsItIs, !AsItIs.Plausible);
      if (!AsItIs.Plausible)
        Alarms.push_back(It->path().string() + "  (" + platform::ToUtf8(AsItIs.ExpectedType) + ")");

      // The head decrypts to as many bytes as the whole file would give there.
      const TBytes Garbage = WrongDecryptor.Run(false, Encryptor.Run(true, Head));
      const TOutputJudgement Wrong = JudgeOutput(Garbage, Name);
      (Size >= CaughtMinimumSize ? WrongLarge : WrongSmall).Add(Wrong, !Wrong.Plausible);
      if (Size >= CaughtMinimumSize && Wrong.Checked && Wrong.Plausible) ++MissedTypes[Wrong.ExpectedType];
    }
  }
  const double Seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - Start).count();

  std::printf("installed files judged as they are: %zu (%zu with a typed name)\n", Real.Files, Real.Checked);
  std::printf("false alarms: %zu = %.2f per 10,000 files\n", Real.Hits,
              10000.0 * Real.Hits / std::max<std::size_t>(Real.Files, 1));
  for (std::size_t I = 0; I < std::min(Alarms.size(), AlarmsListed); ++I) std::printf("  %s\n", Alarms[I].c_str());
  std::printf("wrong-password decryptions:\n");
  PrintCaught("  files of 256 bytes or more", WrongLarge);
  PrintCaught("  files under 256 bytes", WrongSmall);
  std::vector<std::pair<std::size_t, std::u16string>> Missed;
  for (const auto& [Type, Count] : MissedTypes) Missed.emplace_back(Count, Type);
  std::sort(Missed.rbegin(), Missed.rend());
  std::printf("types most often missed (256 bytes or more):");
  for (std::size_t I = 0; I < std::min<std::size_t>(Missed.size(), 8); ++I)
    std::printf(" %s %zu;", platform::ToUtf8(Missed[I].second).c_str(), Missed[I].first);
  std::printf("\n");
  std::printf("time: %.1f s for %zu files (two judgements and two codec runs each)\n", Seconds, Real.Files);
  return 0;
}
