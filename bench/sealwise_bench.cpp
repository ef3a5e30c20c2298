// Measures the Twofish core (each code path the machine has), the codec component and the
// command-line tool against libgcrypt's Twofish-CBC and a serial file tool on it, the codec's
// file path against its memory path, small files with the process start, and decryption on more
// and more cores against cp, in one run on the same data. Every figure is the median of runs taken
// in turns with its reference, with the spread, printed as rows of a Markdown table.
// "--gcry-disable-hwf NAME" turns off one of libgcrypt's hardware features (e.g. intel-avx2)
// before it starts, to measure against another of its code paths; "--only LETTERS" runs only the
// sections named (a to f, s small files, m cores); "--runs N" repeats each figure N times (at
// least 5); "--quick" takes smaller files, for a run of well under a minute.
#include <gcrypt.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "ChildLauncher.h"
#include "Samples.h"
#include "cipher/codec/Codec.h"
#include "cipher/registry/CryptographicLibrary.h"
#include "cipher/stream/MemoryStream.h"
#include "cipher/twofish/TwofishCore.h"
#include "cipher/twofish/TwofishPath.h"
#include "lib/FileCodecSetup.h"
#include "platform/UsableCores.h"
#include "platform/Utf16.h"

namespace {

constexpr std::size_t MiB = 1 << 20;
std::size_t CodecBytes = 64 * MiB;
std::size_t FileBytes = 256 * MiB;
int Repeats = 5;
bool Quick = false;

using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

double MiBPerSecond(std::size_t bytes, const std::function<void()>& run) {
  const auto start = Clock::now();
  run();
  return static_cast<double>(bytes) / MiB / std::chrono::duration<double>(Clock::now() - start).count();
}

using Rate = std::function<double()>;  // one run, in MiB/s

Rate Timed(std::size_t bytes, std::function<void()> run) {
  return [bytes, run = std::move(run)] { return MiBPerSecond(bytes, run); };
}

// A file run into a new output each time: freeing the old one's blocks is no part of the work.
Rate IntoNewFile(const fs::path& output, std::function<void()> run) {
  return [output, run = std::move(run)] {
    fs::remove(output);
    return MiBPerSecond(FileBytes, run);
  };
}

std::string SizeName(std::size_t bytes) {
  return bytes >= MiB ? std::to_string(bytes / MiB) + " MiB" : std::to_string(bytes / 1024) + " KiB";
}

// Runs ours and the reference by turns, so that both see the same machine load; prints the medians
// with their spread and the ratio, pair by pair.
void Compare(const std::string& what, const char* referenceName, const Rate& ours, const Rate& reference) {
  std::vector<double> a, b;
  for (int i = 0; i < Repeats; ++i) {
    a.push_back(ours());
    b.push_back(reference());
  }
  std::printf("| %s | %s | %s %s | %s |\n", what.c_str(), Text(SpreadOf(a)).c_str(), referenceName,
              Text(SpreadOf(b)).c_str(), Text(RatioOf(a, b), 2).c_str());
  std::fflush(stdout);
}

std::vector<std::uint8_t> Pattern(std::size_t size) {
  std::vector<std::uint8_t> data(size);
  std::uint32_t x = 12345;
  for (auto& b : data) b = static_cast<std::uint8_t>((x = x * 1103515245 + 12345) >> 24);
  return data;
}

class Gcry {
 public:
  explicit Gcry(int mode) {
    gcry_cipher_open(&FHandle, GCRY_CIPHER_TWOFISH, mode, 0);
    const std::vector<std::uint8_t> key(32, 0x42);
    gcry_cipher_setkey(FHandle, key.data(), key.size());
  }
  ~Gcry() { gcry_cipher_close(FHandle); }
  void Encrypt(std::vector<std::uint8_t>& data) { Run(data, true); }
  void Decrypt(std::vector<std::uint8_t>& data) { Run(data, false); }

 private:
  void Run(std::vector<std::uint8_t>& data, bool encrypt) {
    const std::uint8_t iv[16] = {};
    gcry_cipher_setiv(FHandle, iv, sizeof iv);
    if (encrypt)
      gcry_cipher_encrypt(FHandle, data.data(), data.size(), nullptr, 0);
    else
      gcry_cipher_decrypt(FHandle, data.data(), data.size(), nullptr, 0);
  }
  gcry_cipher_hd_t FHandle{};
};

void BenchCore(std::vector<std::uint8_t>& data) {
  TTwofishSchedule t;
  const std::vector<std::uint8_t> key(32, 0x42);
  TwofishExpandKey(key, t);
  const std::size_t blocks = data.size() / 16;
  Gcry ecb(GCRY_CIPHER_MODE_ECB), cbc(GCRY_CIPHER_MODE_CBC);

  const std::size_t n = data.size();
  Compare("(a) block function, encrypt", "gcry ECB encrypt",
          Timed(n,
                [&] {
                  for (std::size_t i = 0; i < blocks; ++i) TwofishEncryptBlock(t, &data[16 * i], &data[16 * i]);
                }),
          Timed(n, [&] { ecb.Encrypt(data); }));
  Compare("(a) block function, decrypt", "gcry ECB decrypt",
          Timed(n,
                [&] {
                  for (std::size_t i = 0; i < blocks; ++i) TwofishDecryptBlock(t, &data[16 * i], &data[16 * i]);
                }),
          Timed(n, [&] { ecb.Decrypt(data); }));
  std::uint8_t cv[16] = {};
  for (TTwofishPath path : TwofishSupportedPaths()) {
    const TTwofishCBCRuns runs = TwofishCBCOn(path);
    const std::string name = TwofishPathName(path);
    Compare("(a) CBC core " + name + ", encrypt", "gcry CBC encrypt",
            Timed(n, [&] { runs.Encrypt(t, cv, data.data(), data.data(), blocks); }),
            Timed(n, [&] { cbc.Encrypt(data); }));
    Compare("(a) CBC core " + name + ", decrypt", "gcry CBC decrypt",
            Timed(n, [&] { runs.Decrypt(t, cv, data.data(), data.data(), blocks); }),
            Timed(n, [&] { cbc.Decrypt(data); }));
  }
}

// The codec component on memory streams, set up as the program's file operations do.
class CodecBench {
 public:
  explicit CodecBench(const std::vector<std::uint8_t>& data) {
    ConfigureFileCodec(FCodec, FLib, u"benchmark password");
    FPlain.Write(data.data(), static_cast<std::int64_t>(data.size()));
  }
  // Like gcry's in-place runs, the output is overwritten where it stands after the first run.
  Rate Encrypt() {
    return Timed(static_cast<std::size_t>(FPlain.Size()), [this] {
      FPlain.SetPosition(0);
      FCipher.SetPosition(0);
      FCodec.EncryptStream(FPlain, FCipher);
    });
  }
  Rate Decrypt() {
    return Timed(static_cast<std::size_t>(FPlain.Size()), [this] {
      FCipher.SetPosition(0);
      FBack.SetPosition(0);
      FCodec.DecryptStream(FBack, FCipher);
    });
  }
  // From file to file, as the window's file operations run it.
  Rate EncryptFile(const fs::path& plain, const fs::path& cipher) {
    return IntoNewFile(
        cipher, [this, plain, cipher] { FCodec.EncryptFile(platform::FromPath(plain), platform::FromPath(cipher)); });
  }
  Rate DecryptFile(const fs::path& cipher, const fs::path& back) {
    return IntoNewFile(
        back, [this, cipher, back] { FCodec.DecryptFile(platform::FromPath(back), platform::FromPath(cipher)); });
  }
  bool RoundTripHolds() {
    return FBack.Size() == FPlain.Size() &&
           std::equal(FPlain.Memory(), FPlain.Memory() + FPlain.Size(), FBack.Memory());
  }

 private:
  TCryptographicLibrary FLib;
  TCodec FCodec;
  TMemoryStream FPlain, FCipher, FBack;
};

void BenchCodec(CodecBench& codec, std::vector<std::uint8_t>& data) {
  Gcry cbc(GCRY_CIPHER_MODE_CBC);
  const std::string size = SizeName(data.size());
  Compare("(b) TCodec " + size + " in memory, encrypt", "gcry CBC", codec.Encrypt(),
          Timed(data.size(), [&] { cbc.Encrypt(data); }));
  Compare("(b) TCodec " + size + " in memory, decrypt", "gcry CBC", codec.Decrypt(),
          Timed(data.size(), [&] { cbc.Decrypt(data); }));
  if (!codec.RoundTripHolds()) std::printf("!! codec round trip differs\n");
}

void WriteFile(const fs::path& path, std::size_t size) {
  const std::vector<std::uint8_t> chunk = Pattern(MiB);
  std::ofstream out(path, std::ios::binary);
  for (std::size_t done = 0; done < size; done += chunk.size())
    out.write(reinterpret_cast<const char*>(chunk.data()),
              static_cast<std::streamsize>(std::min(chunk.size(), size - done)));
}

bool SameContent(const fs::path& a, const fs::path& b) {
  std::ifstream in[2] = {std::ifstream(a, std::ios::binary), std::ifstream(b, std::ios::binary)};
  std::vector<char> chunk[2] = {std::vector<char>(MiB), std::vector<char>(MiB)};
  for (;;) {
    for (int i = 0; i < 2; ++i) in[i].read(chunk[i].data(), static_cast<std::streamsize>(MiB));
    if (in[0].gcount() != in[1].gcount() ||
        !std::equal(chunk[0].begin(), chunk[0].begin() + in[0].gcount(), chunk[1].begin()))
      return false;
    if (in[0].gcount() == 0) return true;
  }
}

fs::path BenchFolder(const char* name) {
  const fs::path dir =
      fs::temp_directory_path() / ("sealwise-bench-" + std::string(name) + "-" + std::to_string(getpid()));
  fs::create_directories(dir);
  return dir;
}

// The window's path: the codec component from file to file, against itself in memory.
void BenchCodecFiles(CodecBench& codec) {
  const fs::path dir = BenchFolder("files");
  const fs::path plain = dir / "plain.bin", cipher = dir / "cipher.bin", back = dir / "back.bin";
  WriteFile(plain, FileBytes);
  codec.EncryptFile(plain, cipher)();  // warms the page cache for both files
  const std::string size = SizeName(FileBytes);
  Compare("(e) TCodec files " + size + ", encrypt", "TCodec in memory", codec.EncryptFile(plain, cipher),
          codec.Encrypt());
  Compare("(e) TCodec files " + size + ", decrypt", "TCodec in memory", codec.DecryptFile(cipher, back),
          codec.Decrypt());
  if (!SameContent(plain, back)) std::printf("!! codec file round trip differs\n");
  fs::remove_all(dir);
}

// What the command line names: the sections to run, libgcrypt's hardware feature to turn off.
struct Options {
  std::string sections = "abcdefsm";
  std::string disabledHwf;
  bool Runs(char section) const { return sections.find(section) != std::string::npos; }
};

#ifdef SEALWISE_CLI_PATH

ChildLauncher::Result Launch(ChildLauncher& launcher, const std::vector<std::string>& argv) {
  const ChildLauncher::Result run = launcher.Run(argv);
  if (!run.succeeded) std::printf("!! %s %s failed\n", argv[0].c_str(), argv[1].c_str());
  return run;
}

ChildLauncher::Result Cli(ChildLauncher& launcher, const char* command, const fs::path& dir, const fs::path& in,
                          const fs::path& out) {
  return Launch(launcher, {SEALWISE_CLI_PATH, command, "--password-file", (dir / "password").string(), "--force",
                           in.string(), out.string()});
}

// A new output each time: freeing the old one's blocks is no part of the work.
Rate ChildRate(const fs::path& out, std::function<ChildLauncher::Result()> run) {
  return [out, run = std::move(run)] {
    fs::remove(out);
    return FileBytes / MiB / run().seconds;
  };
}

Rate CliRate(ChildLauncher& launcher, const char* command, const fs::path& dir, const fs::path& in,
             const fs::path& out) {
  return ChildRate(out, [&launcher, command, dir, in, out] { return Cli(launcher, command, dir, in, out); });
}

Rate GcryToolRate(ChildLauncher& launcher, const Options& options, const char* command, const fs::path& in,
                  const fs::path& out) {
  std::vector<std::string> argv = {GCRY_FILE_TOOL_PATH, command, in.string(), out.string()};
  if (!options.disabledHwf.empty()) argv.insert(argv.end(), {"--gcry-disable-hwf", options.disabledHwf});
  return ChildRate(out, [&launcher, argv] { return Launch(launcher, argv); });
}

void BenchCli(ChildLauncher& launcher, CodecBench& codec, const Options& options) {
  const fs::path dir = BenchFolder("cli");
  std::ofstream(dir / "password") << "benchmark password\n";
  const fs::path plain = dir / "plain.bin", cipher = dir / "cipher.bin", back = dir / "back.bin";

  WriteFile(plain, FileBytes);
  Cli(launcher, "encrypt", dir, plain, cipher);  // warms the page cache for both files
  if (options.Runs('c')) {
    Compare("(c) sealwise-cli " + SizeName(FileBytes) + ", encrypt", "TCodec in memory",
            CliRate(launcher, "encrypt", dir, plain, cipher), codec.Encrypt());
    Compare("(c) sealwise-cli " + SizeName(FileBytes) + ", decrypt", "TCodec in memory",
            CliRate(launcher, "decrypt", dir, cipher, back), codec.Decrypt());
  }
  if (options.Runs('f')) {
    const fs::path gcryOut = dir / "gcry.bin";
    Compare("(f) sealwise-cli " + SizeName(FileBytes) + ", encrypt", "gcry file tool",
            CliRate(launcher, "encrypt", dir, plain, cipher),
            GcryToolRate(launcher, options, "encrypt", plain, gcryOut));
    Compare("(f) sealwise-cli " + SizeName(FileBytes) + ", decrypt", "gcry file tool",
            CliRate(launcher, "decrypt", dir, cipher, back),
            GcryToolRate(launcher, options, "decrypt", cipher, gcryOut));
    if (!SameContent(plain, back)) std::printf("!! sealwise-cli round trip differs\n");
  }
  fs::remove(plain);
  fs::remove(cipher);
  fs::remove(back);

  if (options.Runs('d')) {
    long peak[2] = {};
    const std::size_t sizes[2] = {MiB, 1024 * MiB};
    for (int i = 0; i < 2; ++i) {
      WriteFile(plain, sizes[i]);
      const long encryptKiB = Cli(launcher, "encrypt", dir, plain, cipher).peakKiB;
      peak[i] = std::max(encryptKiB, Cli(launcher, "decrypt", dir, cipher, back).peakKiB);
    }
    std::printf("| (d) sealwise-cli peak resident size, 1 GiB file | %ld KiB | 1 MiB file %ld KiB | %.2f |\n", peak[1],
                peak[0], static_cast<double>(peak[1]) / static_cast<double>(peak[0]));
  }
  fs::remove_all(dir);
}

// The machine's own files under Roots one after the other, repeated when they hold fewer bytes, as
// real data of Size bytes.
void WriteMachineFile(const fs::path& path, const std::vector<fs::path>& roots, std::size_t size) {
  std::ofstream out(path, std::ios::binary);
  std::vector<char> chunk(MiB);
  for (std::size_t done = 0; done < size;) {
    const std::size_t before = done;
    std::error_code error;
    for (const fs::path& root : roots)
      for (auto it = fs::recursive_directory_iterator(root, fs::directory_options::skip_permission_denied, error);
           it != fs::recursive_directory_iterator() && done < size; it.increment(error)) {
        if (!it->is_regular_file(error) || it->is_symlink(error)) continue;
        std::ifstream in(it->path(), std::ios::binary);
        while (done < size) {
          in.read(chunk.data(), static_cast<std::streamsize>(std::min(chunk.size(), size - done)));
          if (in.gcount() <= 0) break;
          out.write(chunk.data(), in.gcount());
          done += static_cast<std::size_t>(in.gcount());
        }
      }
    if (done == before) return;  // nothing readable
  }
}

// The folders that the file commands are timed in: memory (tmpfs), where writing costs no disk
// and an output's syncs are free, and, but in the quick mode, a disk folder.
std::vector<std::pair<std::string, fs::path>> BenchFolders() {
  std::vector<std::pair<std::string, fs::path>> folders;
  if (fs::is_directory("/dev/shm")) folders.emplace_back("tmpfs", "/dev/shm");
  const char* disk = std::getenv("SEALWISE_BENCH_DISK");
  if (!Quick) folders.emplace_back("disk", disk != nullptr ? disk : "/var/tmp");
  return folders;
}

// (s) Small files from the process's start to its end: sealwise-cli against the serial file tool,
// text of the machine's licences, the decryption judged as the window judges it.
void BenchSmallFiles(ChildLauncher& launcher, const Options& options) {
  std::printf(
      "\n| small file, whole process | sealwise-cli, ms | gcry file tool, ms | ratio of times |\n|---|---|---|---|\n");
  for (const auto& [kind, folder] : BenchFolders()) {
    const fs::path dir = folder / ("sealwise-bench-small-" + std::to_string(getpid()));
    fs::create_directories(dir);
    std::ofstream(dir / "password") << "benchmark password\n";
    const fs::path plain = dir / "plain.txt", cipher = dir / "cipher.txt", back = dir / "back.txt",
                   gcryOut = dir / "gcry.txt";
    for (const std::size_t size : {std::size_t{1024}, 64 * std::size_t{1024}, MiB}) {
      WriteMachineFile(plain, {"/usr/share/common-licenses"}, size);
      Cli(launcher, "encrypt", dir, plain, cipher);
      for (const auto& [command, in, out] :
           {std::tuple{"encrypt", plain, cipher}, std::tuple{"decrypt", cipher, back}}) {
        std::vector<double> ours, reference;
        for (int i = 0; i < 4 * Repeats; ++i) {
          fs::remove(out);
          ours.push_back(1000 * Cli(launcher, command, dir, in, out).seconds);
          fs::remove(gcryOut);
          std::vector<std::string> argv = {GCRY_FILE_TOOL_PATH, command, in.string(), gcryOut.string()};
          if (!options.disabledHwf.empty()) argv.insert(argv.end(), {"--gcry-disable-hwf", options.disabledHwf});
          reference.push_back(1000 * Launch(launcher, argv).seconds);
        }
        std::printf("| (s) %s %s %s | %s | %s | %s |\n", kind.c_str(), command, SizeName(size).c_str(),
                    Text(SpreadOf(ours), 2).c_str(), Text(SpreadOf(reference), 2).c_str(),
                    Text(RatioOf(ours, reference), 2).c_str());
        std::fflush(stdout);
      }
    }
    fs::remove_all(dir);
  }
}

// (m) Decryption by sealwise-cli on the first 1, 2, 4, ... and all cores against cp of the same
// file, in memory (tmpfs) and in a disk folder; each count also against the best of the smaller.
void BenchCores(ChildLauncher& launcher) {
  const unsigned cores = platform::UsableCores();
  std::vector<unsigned> counts;
  for (unsigned k = 1; k < cores; k *= 2) counts.push_back(k);
  counts.push_back(cores);
  const std::vector<std::size_t> sizes = Quick ? std::vector{64 * MiB} : std::vector{256 * MiB, 2048 * MiB};
  std::printf(
      "\n| decryption on more cores | sealwise-cli, MiB/s | cp, MiB/s | ratio to cp | of the best fewer cores |\n"
      "|---|---|---|---|---|\n");
  for (const auto& [kind, folder] : BenchFolders())
    for (const std::size_t size : sizes) {
      const fs::path dir = folder / ("sealwise-bench-cores-" + std::to_string(getpid()));
      fs::create_directories(dir);
      std::ofstream(dir / "password") << "benchmark password\n";
      const fs::path plain = dir / "plain.bin", cipher = dir / "cipher.bin", back = dir / "back.bin";
      WriteMachineFile(plain, {"/usr/lib", "/usr/share"}, size);
      Cli(launcher, "encrypt", dir, plain, cipher);
      fs::remove(plain);
      std::vector<std::vector<double>> rates(counts.size());
      std::vector<double> copies;
      const double mebibytes = static_cast<double>(size) / MiB;
      for (int i = 0; i < Repeats; ++i) {
        for (std::size_t c = 0; c < counts.size(); ++c) {
          fs::remove(back);
          rates[c].push_back(mebibytes / Launch(launcher, {"taskset", "-c", "0-" + std::to_string(counts[c] - 1),
                                                           SEALWISE_CLI_PATH, "decrypt", "--password-file",
                                                           (dir / "password").string(), cipher.string(), back.string()})
                                             .seconds);
        }
        fs::remove(back);
        copies.push_back(mebibytes / Launch(launcher, {"cp", cipher.string(), back.string()}).seconds);
      }
      const Spread copy = SpreadOf(copies);
      double bestFewer = 0;
      for (std::size_t c = 0; c < counts.size(); ++c) {
        const Spread rate = SpreadOf(rates[c]);
        std::printf("| (m) %s %s, %u core%s | %s | %s | %.2f | %s |\n", kind.c_str(), SizeName(size).c_str(), counts[c],
                    counts[c] == 1 ? "" : "s", Text(rate).c_str(), Text(copy).c_str(), rate.median / copy.median,
                    c == 0 ? "" : std::to_string(rate.median / bestFewer).substr(0, 4).c_str());
        bestFewer = std::max(bestFewer, rate.median);
      }
      std::fflush(stdout);
      fs::remove_all(dir);
    }
}

#endif

bool ParseOptions(int argc, char** argv, Options& options) {
  for (int i = 1; i < argc; ++i) {
    const bool valued = i + 1 < argc;
    if (std::strcmp(argv[i], "--quick") == 0) {
      Quick = true;
      CodecBytes = 16 * MiB;
      FileBytes = 64 * MiB;
    } else if (valued && std::strcmp(argv[i], "--gcry-disable-hwf") == 0) {
      options.disabledHwf = argv[++i];
    } else if (valued && std::strcmp(argv[i], "--only") == 0) {
      options.sections = argv[++i];
    } else if (valued && std::strcmp(argv[i], "--runs") == 0) {
      Repeats = std::max(5, std::atoi(argv[++i]));
    } else {
      return false;
    }
  }
  return true;
}

// Turns off the named hardware feature of libgcrypt; must run before libgcrypt is initialised.
bool ConfigureGcry(const Options& options) {
  if (options.disabledHwf.empty()) return true;
  if (gcry_control(GCRYCTL_DISABLE_HWF, options.disabledHwf.c_str(), nullptr) != 0) {
    std::fprintf(stderr, "libgcrypt does not know the hardware feature %s\n", options.disabledHwf.c_str());
    return false;
  }
  std::printf("libgcrypt without %s\n", options.disabledHwf.c_str());
  return true;
}

}  // namespace

int main(int argc, char** argv) {
#ifdef SEALWISE_CLI_PATH
  ChildLauncher launcher;  // first, while this process is still small
#endif
  Options options;
  if (!ParseOptions(argc, argv, options)) {
    std::fprintf(stderr, "usage: %s [--quick] [--runs N] [--gcry-disable-hwf NAME] [--only LETTERS]\n", argv[0]);
    return 2;
  }
  if (!ConfigureGcry(options) || !gcry_check_version(nullptr)) return 1;
  gcry_control(GCRYCTL_INITIALIZATION_FINISHED, 0);
  std::printf("Twofish path %s (best here %s), %d runs a figure\n\n", TwofishPathName(TwofishActivePath()),
              TwofishPathName(TwofishBestPath()), Repeats);
  std::printf("| measurement | ours, MiB/s | reference, MiB/s | ratio |\n|---|---|---|---|\n");
  std::vector<std::uint8_t> data = Pattern(CodecBytes);
  if (options.Runs('a')) BenchCore(data);
  data = Pattern(CodecBytes);
  CodecBench codec(data);
  if (options.Runs('b')) BenchCodec(codec, data);
  if (options.Runs('e')) BenchCodecFiles(codec);
#ifdef SEALWISE_CLI_PATH
  if (options.Runs('c') || options.Runs('d') || options.Runs('f')) BenchCli(launcher, codec, options);
  if (options.Runs('s')) BenchSmallFiles(launcher, options);
  if (options.Runs('m')) BenchCores(launcher);
#else
  std::printf("(c), (d), (f), (s), (m): sealwise-cli was not built\n");
#endif
}
