// The engine's file operations against its memory operations, the size from which ranged
// decryption pays off, the two ways the engine writes a ranged output (every worker by its own
// write calls, or through a mapping of the output) on more and more workers, and the peak
// resident size of sealwise-cli for a small and a large file. Prints MiB/s, each the median of
// runs taken in turns with the spread, and ratios pair by pair.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "ChildLauncher.h"
#include "Samples.h"
#include "cipher/codec/Codec.h"
#include "cipher/codec/RangePlan.h"
#include "cipher/registry/CryptographicLibrary.h"
#include "cipher/stream/MemoryStream.h"
#include "lib/FileCodecSetup.h"
#include "platform/UsableCores.h"
#include "platform/Utf16.h"

namespace {

constexpr std::size_t MiB = 1 << 20;
constexpr std::size_t FileBytes = 256 * MiB;
constexpr int Repeats = 5;

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double Seconds(const std::function<void()>& Run) {
  const auto Start = Clock::now();
  Run();
  return std::chrono::duration<double>(Clock::now() - Start).count();
}

double Rate(std::size_t Bytes, const std::function<void()>& Run) {
  return static_cast<double>(Bytes) / MiB / Seconds(Run);
}

// Two runs taken by turns, so that both see the same load of the machine; Prepare runs untimed
// before each turn. Gives the rates of each.
std::pair<std::vector<double>, std::vector<double>> Pair(
    std::size_t Bytes, const std::function<void()>& First, const std::function<void()>& Second,
    const std::function<void()>& Prepare = [] {}) {
  std::pair<std::vector<double>, std::vector<double>> Rates;
  for (int i = 0; i < Repeats; ++i) {
    Prepare();
    Rates.first.push_back(Rate(Bytes, First));
    Prepare();
    Rates.second.push_back(Rate(Bytes, Second));
  }
  return Rates;
}

void WritePattern(const fs::path& Path, std::size_t Size) {
  std::vector<char> Chunk(MiB);
  std::uint32_t x = 12345;
  for (auto& b : Chunk) b = static_cast<char>((x = x * 1103515245 + 12345) >> 24);
  std::ofstream Out(Path, std::ios::binary);
  for (std::size_t Done = 0; Done < Size; Done += Chunk.size())
    Out.write(Chunk.data(), static_cast<std::streamsize>(std::min(Chunk.size(), Size - Done)));
}

std::vector<std::uint8_t> ReadWhole(const fs::path& Path) {
  std::ifstream In(Path, std::ios::binary);
  std::vector<std::uint8_t> Data(fs::file_size(Path));
  In.read(reinterpret_cast<char*>(Data.data()), static_cast<std::streamsize>(Data.size()));
  return Data;
}

struct TFiles {
  fs::path Dir, Plain, Cipher, Back, Reference;
};

// The codec as the window's file operations set it up.
struct TCodecUnderTest {
  TCodecUnderTest() { ConfigureFileCodec(Codec, Library, u"benchmark password"); }
  TCryptographicLibrary Library;
  TCodec Codec;
};

// The default tuning but for the threshold and the workers; where given, the workers from which
// the output is mapped, on every cipher path.
void Tune(TCodec& Codec, std::int64_t Threshold, unsigned Workers) {
  Codec.SetRangedDecryptionTuning({Threshold, TRangedDecryptionTuning().RangeBytes, Workers});
}
void Tune(TCodec& Codec, std::int64_t Threshold, unsigned Workers, unsigned MappedFrom) {
  Codec.SetRangedDecryptionTuning({Threshold, TRangedDecryptionTuning().RangeBytes, Workers, MappedFrom, false});
}

// (a) the window's path from file to file against the same codec in memory.
void BenchFileAgainstMemory(TCodecUnderTest& Under, const TFiles& Files) {
  TCodec& Codec = Under.Codec;
  const auto PlainName = platform::FromPath(Files.Plain), CipherName = platform::FromPath(Files.Cipher),
             BackName = platform::FromPath(Files.Back);
  TMemoryStream Plain, Cipher, Back;
  const std::vector<std::uint8_t> Data = ReadWhole(Files.Plain);
  Plain.WriteBuffer(Data.data(), static_cast<std::int64_t>(Data.size()));
  // New outputs each time: freeing the old one's blocks is no part of the work.
  const auto NewOutputs = [&] {
    fs::remove(Files.Back);
    fs::remove(Files.Reference);
  };
  const auto EncryptMemory = [&] {
    Plain.SetPosition(0);
    Cipher.SetPosition(0);
    Codec.EncryptStream(Plain, Cipher);
  };
  const auto DecryptMemory = [&] {
    Cipher.SetPosition(0);
    Back.SetPosition(0);
    Codec.DecryptStream(Back, Cipher);
  };
  const auto [EncryptFile, EncryptInMemory] = Pair(
      FileBytes, [&] { Codec.EncryptFile(PlainName, platform::FromPath(Files.Reference)); }, EncryptMemory, NewOutputs);
  std::printf("| (a) encrypt 256 MiB | file %s | memory %s | %s |\n", Text(SpreadOf(EncryptFile)).c_str(),
              Text(SpreadOf(EncryptInMemory)).c_str(), Text(RatioOf(EncryptFile, EncryptInMemory), 2).c_str());
  Codec.DecryptFile(BackName, CipherName);
  const std::vector<std::uint8_t> Expected = ReadWhole(Files.Back);
  for (unsigned Workers : {~0u, 1u, 0u}) {
    if (Workers == ~0u)
      Tune(Codec, std::int64_t{1} << 62, 0);
    else
      Tune(Codec, 0, Workers);
    const auto [File, Memory] = Pair(
        FileBytes, [&] { Codec.DecryptFile(BackName, CipherName); }, DecryptMemory, NewOutputs);
    Codec.DecryptFile(BackName, CipherName);  // the last turn's output is gone: one more to compare
    const std::string How = Workers == ~0u ? "one thread"
                            : Workers      ? "ranges, " + std::to_string(Workers) + " worker"
                                      : "ranges, a worker a core (" + std::to_string(platform::UsableCores()) + ")";
    std::printf("| (a) decrypt 256 MiB, %s | file %s | memory %s | %s |%s\n", How.c_str(), Text(SpreadOf(File)).c_str(),
                Text(SpreadOf(Memory)).c_str(), Text(RatioOf(File, Memory), 2).c_str(),
                ReadWhole(Files.Back) == Expected ? "" : "  !! output differs");
  }
}

// (b) decryption of small files on one thread and in ranges on every core.
void BenchThreshold(TCodecUnderTest& Under, const TFiles& Files) {
  const auto CipherName = platform::FromPath(Files.Cipher), BackName = platform::FromPath(Files.Back);
  for (std::size_t Size : {64 * 1024ul, 256 * 1024ul, MiB, 2 * MiB, 4 * MiB, 8 * MiB, 32 * MiB}) {
    WritePattern(Files.Plain, Size);
    Under.Codec.EncryptFile(platform::FromPath(Files.Plain), CipherName);
    std::vector<double> Rates[2];
    for (int i = 0; i < 4 * Repeats; ++i)
      for (int Ranged = 0; Ranged < 2; ++Ranged) {
        Tune(Under.Codec, Ranged ? 0 : std::int64_t{1} << 62, 0);
        Rates[Ranged].push_back(Rate(Size, [&] { Under.Codec.DecryptFile(BackName, CipherName); }));
      }
    std::printf("| (b) decrypt %zu KiB | ranges %s | one thread %s | %s |\n", Size / 1024,
                Text(SpreadOf(Rates[1])).c_str(), Text(SpreadOf(Rates[0])).c_str(),
                Text(RatioOf(Rates[1], Rates[0]), 2).c_str());
  }
}

// (c) The engine's ranged decryption on 1, 2, 4, ... and all workers, writing by the workers' own
// write calls and through a mapping of the output, by turns.
void BenchWriters(TCodecUnderTest& Under, const TFiles& Files) {
  const auto CipherName = platform::FromPath(Files.Cipher), BackName = platform::FromPath(Files.Back);
  const unsigned Cores = platform::UsableCores();
  std::vector<unsigned> Counts;
  for (unsigned k = 1; k < Cores; k *= 2) Counts.push_back(k);
  Counts.push_back(Cores);
  for (const unsigned Workers : Counts) {
    const auto [Calls, Mapped] = Pair(
        FileBytes,
        [&] {
          Tune(Under.Codec, 0, Workers, 0);
          Under.Codec.DecryptFile(BackName, CipherName);
        },
        [&] {
          Tune(Under.Codec, 0, Workers, 1);
          Under.Codec.DecryptFile(BackName, CipherName);
        },
        [&] { fs::remove(Files.Back); });
    std::printf("| (c) ranged output, %u workers | mapped %s | write calls %s | %s |\n", Workers,
                Text(SpreadOf(Mapped)).c_str(), Text(SpreadOf(Calls)).c_str(), Text(RatioOf(Mapped, Calls), 2).c_str());
    std::fflush(stdout);
  }
}

#ifdef SEALWISE_CLI_PATH
// (d) peak resident size of sealwise-cli encrypting and decrypting a 1 MiB and a 1 GiB file. The
// pattern looks random, so the decryption's judgement loads the content module; the output's name
// promises arbitrary data, under which such bytes pass.
void BenchPeakResidentSize(ChildLauncher& Launcher, const TFiles& Files) {
  std::ofstream(Files.Dir / "password") << "benchmark password\n";
  const fs::path Back = Files.Dir / "back.bin";
  long Peak[2][2] = {};
  const std::size_t Sizes[2] = {MiB, 1024 * MiB};
  for (int i = 0; i < 2; ++i) {
    WritePattern(Files.Plain, Sizes[i]);
    int Command = 0;
    for (const auto& [Name, In, Out] :
         {std::tuple{"encrypt", Files.Plain, Files.Cipher}, std::tuple{"decrypt", Files.Cipher, Back}}) {
      const ChildLauncher::Result Run =
          Launcher.Run({SEALWISE_CLI_PATH, Name, "--password-file", (Files.Dir / "password").string(), "--force",
                        In.string(), Out.string()});
      if (!Run.succeeded) std::printf("!! sealwise-cli %s failed\n", Name);
      Peak[Command++][i] = Run.peakKiB;
    }
  }
  for (int Command = 0; Command < 2; ++Command)
    std::printf("| (d) sealwise-cli %s peak resident size | 1 GiB file %ld KiB | 1 MiB file %ld KiB | %.2f |\n",
                Command ? "decrypt" : "encrypt", Peak[Command][1], Peak[Command][0],
                static_cast<double>(Peak[Command][1]) / static_cast<double>(Peak[Command][0]));
}
#endif

}  // namespace

// Arguments pick parts by letter ("a c"); none runs all.
int main(int argc, char** argv) {
  const auto Runs = [&](const char* Part) {
    if (argc == 1) return true;
    for (int i = 1; i < argc; ++i)
      if (std::strcmp(argv[i], Part) == 0) return true;
    return false;
  };
#ifdef SEALWISE_CLI_PATH
  ChildLauncher Launcher;  // first, while this process is still small
#endif
  const fs::path Dir = fs::temp_directory_path() / ("sealwise-file-path-bench-" + std::to_string(getpid()));
  fs::create_directories(Dir);
  const TFiles Files{Dir, Dir / "plain", Dir / "cipher", Dir / "back", Dir / "reference"};
  std::printf("usable cores: %u\n\n| measurement | ours, MiB/s | reference, MiB/s | ratio |\n|---|---|---|---|\n",
              platform::UsableCores());
  {
    TCodecUnderTest Under;
    WritePattern(Files.Plain, FileBytes);
    Under.Codec.EncryptFile(platform::FromPath(Files.Plain), platform::FromPath(Files.Cipher));
    if (Runs("a")) BenchFileAgainstMemory(Under, Files);
    if (Runs("c")) BenchWriters(Under, Files);
    if (Runs("b")) BenchThreshold(Under, Files);
  }
#ifdef SEALWISE_CLI_PATH
  if (Runs("d")) BenchPeakResidentSize(Launcher, Files);
#endif
  fs::remove_all(Dir);
}
