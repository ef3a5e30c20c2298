// Measures the plausibility judgement of decrypted outputs on the machine's installed files, under
// every name (with and without a known type) and on standard output (no name): false alarms on
// the files as they are, and the share caught of wrong-password decryptions (each file's first
// 4 KiB encrypted with one password and decrypted with another by the codec) and of decryptions
// of files that were never encrypted. Folders come from the arguments (default /usr); symbolic
// links are not followed. One thread: the content-type database serialises its look-ups.
#include <algorithm>
#include <array>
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

// Limits only the names printed; the counts beside them cover every alarm.
constexpr std::size_t AlarmsListed = 25;
constexpr std::size_t MissedTypesListed = 8;
// Names that promise arbitrary binary data, measured apart.
constexpr std::array<const char*, 3> ArbitraryBinaryExtensions = {".bin", ".dat", ".img"};

using TBytes = std::vector<std::uint8_t>;

// Gives the first OutputCheckHeadSize bytes, or all of a shorter file, and sets Size to the length
// of the whole file. The result is complete or empty: a file that cannot be opened, or that yields
// fewer bytes than its size promised, gives an empty head.
TBytes ReadHead(const fs::path& Path, std::uintmax_t& Size) {
  std::error_code Error;
  Size = fs::file_size(Path, Error);
  // On an error file_size returns the largest possible value, so the error is tested before Size
  // is used as a length.
  TBytes Head(std::min<std::uintmax_t>(Error ? 0 : Size, OutputCheckHeadSize));
  std::ifstream In(Path, std::ios::binary);
  if (!In.read(reinterpret_cast<char*>(Head.data()), static_cast<std::streamsize>(Head.size()))) Head.clear();
  return Head;
}

// One codec keyed with one password, for many small pieces of memory.
class TKeyedCodec {
 public:
  explicit TKeyedCodec(const std::u16string& Password) { ConfigureFileCodec(FCodec, FLibrary, Password); }

  // Each call is a complete Begin, data, End sequence, so one codec serves any number of pieces
  // one after the other. The output is taken only after End, and copied because the stream ends
  // with the call.
  TBytes Run(bool Encrypt, const TBytes& Input) {
    TMemoryStream Output;
    Encrypt ? FCodec.Begin_EncryptMemory(Output) : FCodec.Begin_DecryptMemory(Output);
    const auto Length = static_cast<std::int64_t>(Input.size());
    Encrypt ? FCodec.EncryptMemory(Input.data(), Length) : FCodec.DecryptMemory(Input.data(), Length);
    Encrypt ? FCodec.End_EncryptMemory() : FCodec.End_DecryptMemory();
    return TBytes(Output.Memory(), Output.Memory() + Output.ContentSize());
  }

 private:
  // Declared before the codec, so it is built first and destroyed last.
  TCryptographicLibrary FLibrary;
  TCodec FCodec;
};

// Files and those of them judged implausible, all and by the kind of name.
struct TTally {
  std::size_t Files = 0;
  std::size_t Hits = 0;
  std::size_t TypedFiles = 0;
  std::size_t TypedHits = 0;

  void Add(const TOutputJudgement& Judgement) {
    const bool Hit = !Judgement.Plausible;
    // A name with a known type counts as typed only if the output was really checked; an exempt
    // one goes into Files alone. An implausible output under a checked, typed name raises all four
    // counters.
    const bool Typed = !Judgement.ExpectedType.empty() && Judgement.Checked;
    ++Files;
    Hits += Hit;
    TypedFiles += Typed;
    TypedHits += Typed && Hit;
  }
};

// scSizeClasses is no class but their number, which sizes the arrays in TResults, so it must stay
// last.
enum TSizeClass { scLarge, scSmall, scTiny, scSizeClasses };  // 256 bytes or more, 16 to 255, under 16

TSizeClass SizeClassOf(std::uintmax_t Size) { return Size >= 256 ? scLarge : Size >= 16 ? scSmall : scTiny; }

// Each judged file raises exactly one of Typed, Untyped and Exempt, so these three add up to
// Files.
struct TResults {
  std::size_t Files = 0;
  std::size_t Typed = 0;
  std::size_t Untyped = 0;
  std::size_t Exempt = 0;
  TTally Alarms;
  TTally StandardOutputAlarms;
  std::array<TTally, scSizeClasses> Wrong{};
  std::array<TTally, scSizeClasses> WrongOnStandardOutput{};
  std::array<TTally, scSizeClasses> NeverEncrypted{};
  TTally ArbitraryBinaryAlarms;  // judged by their content alone
  TTally ArbitraryBinaryWrong;   // the same, of 256 bytes or more
  std::vector<std::string> AlarmNames;
  std::vector<std::string> StandardOutputAlarmNames;
  std::map<std::string, std::size_t> MissedTypes;  // wrong passwords of 256 bytes or more, by name type
};

bool PromisesArbitraryBinary(const fs::path& Path) {
  const std::string Extension = Path.extension().string();
  // Compares the last extension exactly, case included: "disk.img" matches, "DISK.IMG" does not,
  // nor does a file called just ".bin", which has no extension.
  return std::find(ArbitraryBinaryExtensions.begin(), ArbitraryBinaryExtensions.end(), Extension) !=
         ArbitraryBinaryExtensions.end();
}

std::string TypeText(const TOutputJudgement& Judgement) {
  return Judgement.ExpectedType.empty() ? "no type" : platform::ToUtf8(Judgement.ExpectedType);
}

// Judges one file as it is and three decryptions of its head.
class TFileJudge {
 public:
  void Judge(const fs::path& Path, TResults& Results) {
    std::uintmax_t Size = 0;
    const TBytes Head = ReadHead(Path, Size);
    // Empty and unreadable files appear in no count at all.
    if (Head.empty()) return;
    const std::u16string Name = platform::FromPath(Path.filename());
    // The class follows the length of the whole file, although only its head is judged.
    const TSizeClass Class = SizeClassOf(Size);
    ++Results.Files;

    const TOutputJudgement AsItIs = JudgeOutput(Head, Name);
    // The empty name stands for standard output, where the content alone has to decide.
    const TOutputJudgement Anonymous = JudgeOutput(Head, u"");
    (!AsItIs.Checked ? Results.Exempt : AsItIs.ExpectedType.empty() ? Results.Untyped : Results.Typed) += 1;
    Results.Alarms.Add(AsItIs);
    Results.StandardOutputAlarms.Add(Anonymous);
    if (!AsItIs.Plausible) Results.AlarmNames.push_back(Path.string() + "  (" + TypeText(AsItIs) + ")");
    if (!Anonymous.Plausible) Results.StandardOutputAlarmNames.push_back(Path.string());

    // The head decrypts to as many bytes as the whole file would give there.
    const TBytes Garbage = FWrongDecryptor.Run(false, FEncryptor.Run(true, Head));
    const TOutputJudgement Wrong = JudgeOutput(Garbage, Name);
    const TOutputJudgement WrongAnonymous = JudgeOutput(Garbage, u"");
    Results.Wrong[Class].Add(Wrong);
    Results.WrongOnStandardOutput[Class].Add(WrongAnonymous);
    // A plausible verdict on garbage is a miss. Names without a known type are gathered under "no
    // type".
    if (Class == scLarge && Wrong.Plausible) ++Results.MissedTypes[TypeText(Wrong)];
    // The plain head goes straight into the decryption, as if someone had picked a file that was
    // never encrypted.
    Results.NeverEncrypted[Class].Add(JudgeOutput(FWrongDecryptor.Run(false, Head), Name));

    // Reuses the nameless judgements from above, since under their own names such files may hold
    // any bytes.
    if (PromisesArbitraryBinary(Path)) {
      Results.ArbitraryBinaryAlarms.Add(Anonymous);
      if (Class == scLarge) Results.ArbitraryBinaryWrong.Add(WrongAnonymous);
    }
  }

 private:
  // The two passwords must differ, or the "wrong" decryption would give back the original head.
  // Both codecs are keyed once and serve all files.
  TKeyedCodec FEncryptor{u"Richtiges Kennwort 1"};
  TKeyedCodec FWrongDecryptor{u"falsch"};
};

// Lists the files before any is judged. A root that cannot be opened adds nothing, and a file
// reached through two overlapping roots is listed twice.
std::vector<fs::path> RegularFiles(const std::vector<fs::path>& Roots) {
  std::vector<fs::path> Files;
  for (const fs::path& Root : Roots) {
    std::error_code Error;
    for (fs::recursive_directory_iterator It(Root, fs::directory_options::skip_permission_denied, Error), End;
         It != End; It.increment(Error)) {
      // is_regular_file follows a link to its target, so links have to be ruled out separately.
      if (!Error && It->is_regular_file(Error) && !It->is_symlink(Error)) Files.push_back(It->path());
    }
  }
  return Files;
}

TResults JudgeAll(const std::vector<fs::path>& Files) {
  TFileJudge Judge;
  TResults Results;
  for (const fs::path& File : Files) Judge.Judge(File, Results);
  // Sorting makes the names that get printed independent of the order in which the folders were
  // read.
  std::sort(Results.AlarmNames.begin(), Results.AlarmNames.end());
  std::sort(Results.StandardOutputAlarmNames.begin(), Results.StandardOutputAlarmNames.end());
  return Results;
}

// An empty group gives 0 instead of a division by zero. For 3 alarms in 60,000 files
// PerTenThousand gives 0.5.
double Percent(std::size_t Part, std::size_t Whole) { return Whole ? 100.0 * Part / Whole : 0; }
double PerTenThousand(std::size_t Part, std::size_t Whole) { return Whole ? 10000.0 * Part / Whole : 0; }

// The two shares have different bases: with 200 files, 150 caught, and 90 of 100 typed ones
// caught, it prints 75% and 90%.
void PrintCaught(const char* What, const TTally& Tally) {
  std::printf("  %-22s %7zu files: caught %6.2f%% of all names, %6.2f%% of %zu typed\n", What, Tally.Files,
              Percent(Tally.Hits, Tally.Files), Percent(Tally.TypedHits, Tally.TypedFiles), Tally.TypedFiles);
}

void PrintClasses(const char* Heading, const std::array<TTally, scSizeClasses>& Tallies) {
  std::printf("%s\n", Heading);
  PrintCaught("256 bytes or more", Tallies[scLarge]);
  PrintCaught("16 to 255 bytes", Tallies[scSmall]);
  PrintCaught("under 16 bytes", Tallies[scTiny]);
}

void Print(const TResults& Results, double Seconds) {
  std::printf("installed files: %zu (typed names %zu, untyped %zu, exempt %zu)\n", Results.Files, Results.Typed,
              Results.Untyped, Results.Exempt);
  // The second number in the brackets is all alarms less the typed ones.
  std::printf("false alarms: %zu = %.2f per 10,000 files (typed names %zu, untyped %zu)\n", Results.Alarms.Hits,
              PerTenThousand(Results.Alarms.Hits, Results.Files), Results.Alarms.TypedHits,
              Results.Alarms.Hits - Results.Alarms.TypedHits);
  for (std::size_t I = 0; I < std::min(Results.AlarmNames.size(), AlarmsListed); ++I)
    std::printf("  %s\n", Results.AlarmNames[I].c_str());
  std::printf("false alarms on standard output (no name): %zu = %.2f per 10,000 files\n",
              Results.StandardOutputAlarms.Hits, PerTenThousand(Results.StandardOutputAlarms.Hits, Results.Files));
  for (std::size_t I = 0; I < std::min(Results.StandardOutputAlarmNames.size(), AlarmsListed); ++I)
    std::printf("  %s\n", Results.StandardOutputAlarmNames[I].c_str());
  PrintClasses("wrong-password decryptions:", Results.Wrong);
  PrintClasses("wrong-password decryptions on standard output (no name):", Results.WrongOnStandardOutput);
  PrintClasses("decryptions of files that were never encrypted:", Results.NeverEncrypted);
  // The two halves have different bases: false alarms count files of every size, wrong passwords
  // only those of 256 bytes or more.
  std::printf(
      "names promising arbitrary binary data (.bin .dat .img), judged by content alone: %zu files, %zu "
      "false alarms = %.2f per 10,000; wrong passwords caught %.2f%% of %zu (256 bytes or more)\n",
      Results.ArbitraryBinaryAlarms.Files, Results.ArbitraryBinaryAlarms.Hits,
      PerTenThousand(Results.ArbitraryBinaryAlarms.Hits, Results.ArbitraryBinaryAlarms.Files),
      Percent(Results.ArbitraryBinaryWrong.Hits, Results.ArbitraryBinaryWrong.Files),
      Results.ArbitraryBinaryWrong.Files);
  std::vector<std::pair<std::size_t, std::string>> Missed;
  for (const auto& [Type, Count] : Results.MissedTypes) Missed.emplace_back(Count, Type);
  // Sorting through reverse iterators puts the largest count first, and equal counts in reverse
  // order of the type: 3 for one type and 7 for another print as 7, then 3.
  std::sort(Missed.rbegin(), Missed.rend());
  std::printf("types most often missed (wrong passwords, 256 bytes or more):");
  for (std::size_t I = 0; I < std::min(Missed.size(), MissedTypesListed); ++I)
    std::printf(" %s %zu;", Missed[I].second.c_str(), Missed[I].first);
  std::printf("\ntime: %.1f s for %zu files (five judgements and three codec runs each)\n", Seconds, Results.Files);
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<fs::path> Roots;
  for (int I = 1; I < argc; ++I) Roots.emplace_back(argv[I]);
  // Folders given as arguments replace the default rather than add to it.
  if (Roots.empty()) Roots = {"/usr"};
  // The clock starts before the folders are walked, so the printed time includes the search for
  // files.
  const auto Start = std::chrono::steady_clock::now();
  const TResults Results = JudgeAll(RegularFiles(Roots));
  Print(Results, std::chrono::duration<double>(std::chrono::steady_clock::now() - Start).count());
  return 0;
}
