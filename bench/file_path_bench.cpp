// The engine's file operations against its memory operations, the size from which ranged
// decryption pays off, three ways of writing the ranged output (one writer behind the workers,
// every worker writing its own ranges, a mapped output), and the peak resident size of
// sealwise-cli for a small and a large file. Prints MiB/s (best of a few runs) and ratios.
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "ChildLauncher.h"
#include "cipher/codec/Codec.h"
#include "cipher/codec/RangePlan.h"
#include "cipher/registry/CryptographicLibrary.h"
#include "cipher/stream/MemoryStream.h"
#include "cipher/twofish/TwofishCore.h"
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

// Best rate of a few runs in MiB/s; Prepare runs untimed before each.
double BestRate(
    std::size_t Bytes, const std::function<void()>& Run, const std::function<void()>& Prepare = [] {}) {
  double Best = 0;
  for (int i = 0; i < Repeats; ++i) {
    Prepare();
    Best = std::max(Best, static_cast<double>(Bytes) / MiB / Seconds(Run));
  }
  return Best;
}

// The best rates of two runs taken by turns, so that both see the same load of the machine;
// Prepare runs untimed before each turn.
std::pair<double, double> BestPair(
    std::size_t Bytes, const std::function<void()>& First, const std::function<void()>& Second,
    const std::function<void()>& Prepare = [] {}) {
  std::pair<double, double> Best;
  for (int i = 0; i < Repeats; ++i) {
    Prepare();
    Best.first = std::max(Best.first, static_cast<double>(Bytes) / MiB / Seconds(First));
    Best.second = std::max(Best.second, static_cast<double>(Bytes) / MiB / Seconds(Second));
  }
  return Best;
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

bool SameContent(const fs::path& A, const fs::path& B) { return ReadWhole(A) == ReadWhole(B); }

struct TFiles {
  fs::path Dir, Plain, Cipher, Back, Reference;
};

// The codec as the window's file operations set it up.
struct TCodecUnderTest {
  TCodecUnderTest() { ConfigureFileCodec(Codec, Library, u"benchmark password"); }
  TCryptographicLibrary Library;
  TCodec Codec;
};

void Tune(TCodec& Codec, std::int64_t Threshold, unsigned Workers) {
  Codec.SetRangedDecryptionTuning({Threshold, TRangedDecryptionTuning().RangeBytes, Workers});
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
  const auto [EncryptFile, EncryptInMemory] = BestPair(
      FileBytes, [&] { Codec.EncryptFile(PlainName, platform::FromPath(Files.Reference)); }, EncryptMemory, NewOutputs);
  std::printf("(a) encrypt 256 MiB  file %8.1f MiB/s   memory %8.1f MiB/s   ratio %.2f\n", EncryptFile, EncryptInMemory,
              EncryptFile / EncryptInMemory);
  Codec.DecryptFile(BackName, CipherName);
  const std::vector<std::uint8_t> Expected = ReadWhole(Files.Back);
  for (unsigned Workers : {~0u, 1u, 0u}) {
    if (Workers == ~0u)
      Tune(Codec, std::int64_t{1} << 62, 0);
    else
      Tune(Codec, 0, Workers);
    const auto [File, Memory] = BestPair(
        FileBytes, [&] { Codec.DecryptFile(BackName, CipherName); }, DecryptMemory, NewOutputs);
    const std::string How = Workers == ~0u
                                ? "one thread"
                                : "ranges, " + std::to_string(Workers ? Workers : platform::UsableCores()) + " workers";
    std::printf("(a) decrypt 256 MiB  file %8.1f MiB/s   memory %8.1f MiB/s   ratio %.2f   (%s)%s\n", File, Memory,
                File / Memory, How.c_str(), ReadWhole(Files.Back) == Expected ? "" : "  !! output differs");
  }
}

// (b) decryption of small files on one thread and in ranges on every core.
void BenchThreshold(TCodecUnderTest& Under, const TFiles& Files) {
  const auto CipherName = platform::FromPath(Files.Cipher), BackName = platform::FromPath(Files.Back);
  for (std::size_t Size : {64 * 1024ul, 256 * 1024ul, MiB, 2 * MiB, 4 * MiB, 8 * MiB, 32 * MiB}) {
    WritePattern(Files.Plain, Size);
    Under.Codec.EncryptFile(platform::FromPath(Files.Plain), CipherName);
    double Rate[2];
    for (int Ranged = 0; Ranged < 2; ++Ranged) {
      Tune(Under.Codec, Ranged ? 0 : std::int64_t{1} << 62, 0);
      Rate[Ranged] = 0;
      for (int i = 0; i < 4 * Repeats; ++i)
        Rate[Ranged] = std::max(Rate[Ranged], static_cast<double>(Size) / MiB /
                                                  Seconds([&] { Under.Codec.DecryptFile(BackName, CipherName); }));
    }
    std::printf("(b) decrypt %6zu KiB  one thread %8.1f MiB/s   ranges %8.1f MiB/s   ratio %.2f\n", Size / 1024,
                Rate[0], Rate[1], Rate[1] / Rate[0]);
  }
}

// (c) Twofish-CBC decryption of one file on every core, writing in three ways. The workers take
// ranges of RangeBytes in order; each range starts from the ciphertext block before it.
class TWriterBench {
 public:
  static constexpr std::size_t RangeBytes = MiB;

  TWriterBench(const fs::path& Input, const fs::path& Output) : FInput(Input), FOutput(Output) {
    const std::vector<std::uint8_t> Key(16, 0x42);
    TwofishExpandKey(Key, FSchedule);
    FBytes = fs::file_size(Input) / 16 * 16;
    FRanges = (FBytes + RangeBytes - 1) / RangeBytes;
    FWorkers = platform::UsableCores();
  }

  // Every worker writes its own ranges with pwrite.
  void SeveralWriters() {
    Run([&](int Out) {
      return [Out](std::size_t, const std::uint8_t* Data, std::size_t Count, std::size_t At) {
        (void)!pwrite(Out, Data, Count, static_cast<off_t>(At));
      };
    });
  }

  // One writer thread writes the ranges in order, as a write-behind stream would.
  void OneWriter() {
    std::mutex Lock;
    std::condition_variable Changed;
    std::vector<std::vector<std::uint8_t>> Done(FRanges);
    std::size_t Window = 2 * FWorkers;  // ranges held at most: memory stays bounded
    std::size_t NextToWrite = 0;
    Run([&](int Out) {
      return [&, Out](std::size_t Range, const std::uint8_t* Data, std::size_t Count, std::size_t At) {
        std::unique_lock<std::mutex> Guard(Lock);
        Changed.wait(Guard, [&] { return Range < NextToWrite + Window; });
        Done[Range].assign(Data, Data + Count);
        Changed.notify_all();
        if (Range != NextToWrite) return;
        // The worker holding the next range writes everything that is ready in order.
        while (NextToWrite < FRanges && !Done[NextToWrite].empty()) {
          std::vector<std::uint8_t> Ready = std::move(Done[NextToWrite]);
          Guard.unlock();
          (void)!pwrite(Out, Ready.data(), Ready.size(), static_cast<off_t>(At));
          At += Ready.size();
          Guard.lock();
          ++NextToWrite;
          Changed.notify_all();
        }
      };
    });
  }

  // The output is mapped; each worker reads its ciphertext straight into it and deciphers in place.
  void MappedOutput() {
    const int In = open(FInput.c_str(), O_RDONLY);
    const int Out = open(FOutput.c_str(), O_RDWR | O_CREAT | O_TRUNC, 0600);
    (void)!ftruncate(Out, static_cast<off_t>(FBytes));
    auto* Map = static_cast<std::uint8_t*>(mmap(nullptr, FBytes, PROT_READ | PROT_WRITE, MAP_SHARED, Out, 0));
    std::atomic<std::size_t> Next{0};
    std::vector<std::thread> Threads;
    for (unsigned w = 0; w < FWorkers; ++w)
      Threads.emplace_back([&] {
        for (std::size_t Range; (Range = Next++) < FRanges;) {
          const std::size_t At = Range * RangeBytes, Count = std::min(RangeBytes, FBytes - At);
          std::uint8_t Cv[16] = {};
          if (At > 0) (void)!pread(In, Cv, 16, static_cast<off_t>(At - 16));
          (void)!pread(In, Map + At, Count, static_cast<off_t>(At));
          TwofishDecryptCBC(FSchedule, Cv, Map + At, Map + At, Count / 16);
        }
      });
    for (auto& Thread : Threads) Thread.join();
    munmap(Map, FBytes);
    close(Out);
    close(In);
  }

  std::size_t Bytes() const { return FBytes; }

 private:
  using TSink = std::function<void(std::size_t Range, const std::uint8_t* Data, std::size_t Count, std::size_t At)>;

  void Run(const std::function<TSink(int Out)>& MakeSink) {
    const int In = open(FInput.c_str(), O_RDONLY);
    const int Out = open(FOutput.c_str(), O_RDWR | O_CREAT | O_TRUNC, 0600);
    const TSink Sink = MakeSink(Out);
    std::atomic<std::size_t> Next{0};
    std::vector<std::thread> Threads;
    for (unsigned w = 0; w < FWorkers; ++w)
      Threads.emplace_back([&] {
        std::vector<std::uint8_t> Buffer(RangeBytes + 16);
        for (std::size_t Range; (Range = Next++) < FRanges;) {
          const std::size_t At = Range * RangeBytes, Count = std::min(RangeBytes, FBytes - At);
          std::fill_n(Buffer.begin(), 16, 0);
          if (At > 0)
            (void)!pread(In, Buffer.data(), Count + 16, static_cast<off_t>(At - 16));
          else
            (void)!pread(In, Buffer.data() + 16, Count, 0);
          TwofishDecryptCBC(FSchedule, Buffer.data(), Buffer.data() + 16, Buffer.data() + 16, Count / 16);
          Sink(Range, Buffer.data() + 16, Count, At);
        }
      });
    for (auto& Thread : Threads) Thread.join();
    close(Out);
    close(In);
  }

  fs::path FInput, FOutput;
  TTwofishSchedule FSchedule{};
  std::size_t FBytes = 0, FRanges = 0;
  unsigned FWorkers = 1;
};

void BenchWriters(const TFiles& Files) {
  WritePattern(Files.Cipher, FileBytes);
  TWriterBench Bench(Files.Cipher, Files.Back);
  const auto NewOutput = [&] { fs::remove(Files.Back); };
  const double Several = BestRate(
      Bench.Bytes(), [&] { Bench.SeveralWriters(); }, NewOutput);
  fs::copy_file(Files.Back, Files.Reference, fs::copy_options::overwrite_existing);
  const double One = BestRate(
      Bench.Bytes(), [&] { Bench.OneWriter(); }, NewOutput);
  const bool OneSame = SameContent(Files.Back, Files.Reference);
  const double Mapped = BestRate(
      Bench.Bytes(), [&] { Bench.MappedOutput(); }, NewOutput);
  const bool MappedSame = SameContent(Files.Back, Files.Reference);
  std::printf(
      "(c) ranged output, %u workers: several writers %8.1f MiB/s   one writer %8.1f MiB/s%s   mapped %8.1f MiB/s%s\n",
      platform::UsableCores(), Several, One, OneSame ? "" : " !!", Mapped, MappedSame ? "" : " !!");
}

#ifdef SEALWISE_CLI_PATH
// (d) peak resident size of sealwise-cli encrypting and decrypting a 1 MiB and a 1 GiB file.
void BenchPeakResidentSize(ChildLauncher& Launcher, const TFiles& Files) {
  std::ofstream(Files.Dir / "password") << "benchmark password\n";
  long Peak[2][2] = {};
  const std::size_t Sizes[2] = {MiB, 1024 * MiB};
  for (int i = 0; i < 2; ++i) {
    WritePattern(Files.Plain, Sizes[i]);
    int Command = 0;
    for (const auto& [Name, In, Out] :
         {std::tuple{"encrypt", Files.Plain, Files.Cipher}, std::tuple{"decrypt", Files.Cipher, Files.Back}}) {
      const ChildLauncher::Result Run =
          Launcher.Run({SEALWISE_CLI_PATH, Name, "--password-file", (Files.Dir / "password").string(), "--force",
                        In.string(), Out.string()});
      if (!Run.succeeded) std::printf("!! sealwise-cli %s failed\n", Name);
      Peak[Command++][i] = Run.peakKiB;
    }
  }
  for (int Command = 0; Command < 2; ++Command)
    std::printf("(d) sealwise-cli %s peak RSS: 1 MiB file %ld KiB, 1 GiB file %ld KiB, ratio %.2f\n",
                Command ? "decrypt" : "encrypt", Peak[Command][0], Peak[Command][1],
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
  std::printf("usable cores: %u\n", platform::UsableCores());
  {
    TCodecUnderTest Under;
    WritePattern(Files.Plain, FileBytes);
    Under.Codec.EncryptFile(platform::FromPath(Files.Plain), platform::FromPath(Files.Cipher));
    if (Runs("a")) BenchFileAgainstMemory(Under, Files);
    if (Runs("b")) BenchThreshold(Under, Files);
  }
  if (Runs("c")) BenchWriters(Files);
#ifdef SEALWISE_CLI_PATH
  if (Runs("d")) BenchPeakResidentSize(Launcher, Files);
#endif
  fs::remove_all(Dir);
}
