// Measures the Twofish core (each code path the machine has), the codec component and the
// command-line tool against libgcrypt's Twofish-CBC and a serial file tool on it, and the codec's
// file path against its memory path, in one run on the same data, and prints MiB/s with their
// ratios. "--gcry-disable-hwf NAME" turns off one of libgcrypt's hardware features (e.g.
// intel-avx2) before it starts, to measure against another of its code paths; "--only LETTERS"
// runs only the sections named (a to f).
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
#include <vector>

#include "ChildLauncher.h"
#include "cipher/codec/Codec.h"
#include "cipher/registry/CryptographicLibrary.h"
#include "cipher/stream/MemoryStream.h"
#include "cipher/twofish/TwofishCore.h"
#include "cipher/twofish/TwofishPath.h"
#include "lib/FileCodecSetup.h"
#include "platform/Utf16.h"

namespace {

constexpr std::size_t MiB = 1 << 20;
constexpr std::size_t CodecBytes = 64 * MiB;
constexpr std::size_t FileBytes = 256 * MiB;
constexpr int Repeats = 5;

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

struct Figures {
  double ours = 0, reference = 0;
};

// Runs ours and the reference by turns, so that both see the same machine load; keeps the best
// of each and prints them with their ratio.
Figures Compare(const char* what, const char* referenceName, const Rate& ours, const Rate& reference) {
  Figures best;
  for (int i = 0; i < Repeats; ++i) {
    best.ours = std::max(best.ours, ours());
    best.reference = std::max(best.reference, reference());
  }
  std::printf("%-34s %9.1f MiB/s   %-22s %9.1f MiB/s   ratio %.2f\n", what, best.ours, referenceName, best.reference,
              best.ours / best.reference);
  return best;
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
    Compare(("(a) CBC core " + name + ", encrypt").c_str(), "gcry CBC encrypt",
            Timed(n, [&] { runs.Encrypt(t, cv, data.data(), data.data(), blocks); }),
            Timed(n, [&] { cbc.Encrypt(data); }));
    Compare(("(a) CBC core " + name + ", decrypt").c_str(), "gcry CBC decrypt",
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
  Compare("(b) TCodec 64 MiB, encrypt", "gcry CBC encrypt", codec.Encrypt(),
          Timed(data.size(), [&] { cbc.Encrypt(data); }));
  Compare("(b) TCodec 64 MiB, decrypt", "gcry CBC decrypt", codec.Decrypt(),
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
  Compare("(e) TCodec files 256 MiB, encrypt", "TCodec in memory", codec.EncryptFile(plain, cipher), codec.Encrypt());
  Compare("(e) TCodec files 256 MiB, decrypt", "TCodec in memory", codec.DecryptFile(cipher, back), codec.Decrypt());
  if (!SameContent(plain, back)) std::printf("!! codec file round trip differs\n");
  fs::remove_all(dir);
}

// What the command line names: the sections to run, libgcrypt's hardware feature to turn off.
struct Options {
  std::string sections = "abcdef";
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
    Compare("(c) sealwise-cli 256 MiB, encrypt", "TCodec in memory", CliRate(launcher, "encrypt", dir, plain, cipher),
            codec.Encrypt());
    Compare("(c) sealwise-cli 256 MiB, decrypt", "TCodec in memory", CliRate(launcher, "decrypt", dir, cipher, back),
            codec.Decrypt());
  }
  if (options.Runs('f')) {
    const fs::path gcryOut = dir / "gcry.bin";
    Compare("(f) sealwise-cli 256 MiB, encrypt", "gcry file tool", CliRate(launcher, "encrypt", dir, plain, cipher),
            GcryToolRate(launcher, options, "encrypt", plain, gcryOut));
    Compare("(f) sealwise-cli 256 MiB, decrypt", "gcry file tool", CliRate(launcher, "decrypt", dir, cipher, back),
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
    std::printf("(d) sealwise-cli peak RSS: 1 MiB file %ld KiB, 1 GiB file %ld KiB, ratio %.2f\n", peak[0], peak[1],
                static_cast<double>(peak[1]) / static_cast<double>(peak[0]));
  }
  fs::remove_all(dir);
}

#endif

bool ParseOptions(int argc, char** argv, Options& options) {
  for (int i = 1; i + 1 < argc; i += 2) {
    if (std::strcmp(argv[i], "--gcry-disable-hwf") == 0)
      options.disabledHwf = argv[i + 1];
    else if (std::strcmp(argv[i], "--only") == 0)
      options.sections = argv[i + 1];
    else
      return false;
  }
  return argc % 2 == 1;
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
    std::fprintf(stderr, "usage: %s [--gcry-disable-hwf NAME] [--only LETTERS]\n", argv[0]);
    return 2;
  }
  if (!ConfigureGcry(options) || !gcry_check_version(nullptr)) return 1;
  gcry_control(GCRYCTL_INITIALIZATION_FINISHED, 0);
  std::printf("Twofish path %s (best here %s)\n", TwofishPathName(TwofishActivePath()),
              TwofishPathName(TwofishBestPath()));
  std::vector<std::uint8_t> data = Pattern(CodecBytes);
  if (options.Runs('a')) BenchCore(data);
  data = Pattern(CodecBytes);
  CodecBench codec(data);
  if (options.Runs('b')) BenchCodec(codec, data);
  if (options.Runs('e')) BenchCodecFiles(codec);
#ifdef SEALWISE_CLI_PATH
  if (options.Runs('c') || options.Runs('d') || options.Runs('f')) BenchCli(launcher, codec, options);
#else
  std::printf("(c), (d), (f): sealwise-cli was not built\n");
#endif
}
