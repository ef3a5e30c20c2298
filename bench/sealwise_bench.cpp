// Measures the Twofish core, the codec component and the command-line tool against libgcrypt's
// Twofish-CBC, in one run on the same data, and prints MiB/s with their ratios.
#include <gcrypt.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "ChildLauncher.h"
#include "cipher/Codec.h"
#include "cipher/CryptographicLibrary.h"
#include "cipher/MemoryStream.h"
#include "cipher/TwofishCore.h"

namespace {

constexpr std::size_t MiB = 1 << 20;
constexpr std::size_t CodecBytes = 64 * MiB;
constexpr std::size_t FileBytes = 256 * MiB;
constexpr int Repeats = 3;

using Clock = std::chrono::steady_clock;

// Best throughput of a few runs, in MiB/s.
double MiBPerSecond(std::size_t bytes, const std::function<void()>& run) {
  double best = 0;
  for (int i = 0; i < Repeats; ++i) {
    const auto start = Clock::now();
    run();
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    best = std::max(best, static_cast<double>(bytes) / MiB / seconds);
  }
  return best;
}

void Report(const char* what, double ours, double reference, const char* referenceName) {
  std::printf("%-34s %9.1f MiB/s   %-22s %9.1f MiB/s   ratio %.2f\n", what, ours, referenceName, reference,
              ours / reference);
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
  TSubKeys k;
  TSBox s;
  const std::vector<std::uint8_t> key(32, 0x42);
  TwofishExpandKey(key, k, s);
  const std::size_t blocks = data.size() / 16;
  Gcry ecb(GCRY_CIPHER_MODE_ECB), cbc(GCRY_CIPHER_MODE_CBC);

  const double blockEnc = MiBPerSecond(data.size(), [&] {
    for (std::size_t i = 0; i < blocks; ++i) TwofishEncryptBlock(k, s, &data[16 * i], &data[16 * i]);
  });
  const double blockDec = MiBPerSecond(data.size(), [&] {
    for (std::size_t i = 0; i < blocks; ++i) TwofishDecryptBlock(k, s, &data[16 * i], &data[16 * i]);
  });
  Report("(a) block function, encrypt", blockEnc, MiBPerSecond(data.size(), [&] { ecb.Encrypt(data); }),
         "gcry ECB encrypt");
  Report("(a) block function, decrypt", blockDec, MiBPerSecond(data.size(), [&] { ecb.Decrypt(data); }),
         "gcry ECB decrypt");

  std::uint8_t cv[16] = {};
  Report("(a) CBC core, encrypt",
         MiBPerSecond(data.size(), [&] { TwofishEncryptCBC(k, s, cv, data.data(), data.data(), blocks); }),
         MiBPerSecond(data.size(), [&] { cbc.Encrypt(data); }), "gcry CBC encrypt");
  Report("(a) CBC core, decrypt",
         MiBPerSecond(data.size(), [&] { TwofishDecryptCBC(k, s, cv, data.data(), data.data(), blocks); }),
         MiBPerSecond(data.size(), [&] { cbc.Decrypt(data); }), "gcry CBC decrypt");
}

struct CodecFigures {
  double encrypt = 0, decrypt = 0;
};

void Configure(TCodec& codec, TCryptographicLibrary& lib) {
  codec.SetCryptoLibrary(&lib);
  codec.SetStreamCipherId(u"native.StreamToBlock");
  codec.SetBlockCipherId(u"native.Twofish");
  codec.SetChainModeId(u"native.CBC");
  codec.Reset();
  codec.SetPassword(u"benchmark password");
}

CodecFigures BenchCodec(std::vector<std::uint8_t>& data) {
  TCryptographicLibrary lib;
  TCodec codec;
  Configure(codec, lib);
  TMemoryStream plain, cipher, back;
  plain.Write(data.data(), static_cast<std::int64_t>(data.size()));
  // Like gcry's in-place runs, the output is overwritten where it stands after the first run.
  const auto rewind = [](TMemoryStream& in, TMemoryStream& out) {
    in.SetPosition(0);
    out.SetPosition(0);
  };
  CodecFigures ours;
  ours.encrypt = MiBPerSecond(data.size(), [&] {
    rewind(plain, cipher);
    codec.EncryptStream(plain, cipher);
  });
  ours.decrypt = MiBPerSecond(data.size(), [&] {
    rewind(cipher, back);
    codec.DecryptStream(back, cipher);
  });
  if (back.Size() != plain.Size() || !std::equal(data.begin(), data.end(), back.Memory()))
    std::printf("!! codec round trip differs\n");

  Gcry cbc(GCRY_CIPHER_MODE_CBC);
  Report("(b) TCodec 64 MiB, encrypt", ours.encrypt, MiBPerSecond(data.size(), [&] { cbc.Encrypt(data); }),
         "gcry CBC encrypt");
  Report("(b) TCodec 64 MiB, decrypt", ours.decrypt, MiBPerSecond(data.size(), [&] { cbc.Decrypt(data); }),
         "gcry CBC decrypt");
  return ours;
}

#ifdef SEALWISE_CLI_PATH

namespace fs = std::filesystem;

void WriteFile(const fs::path& path, std::size_t size) {
  const std::vector<std::uint8_t> chunk = Pattern(MiB);
  std::ofstream out(path, std::ios::binary);
  for (std::size_t done = 0; done < size; done += chunk.size())
    out.write(reinterpret_cast<const char*>(chunk.data()), static_cast<std::streamsize>(std::min(chunk.size(), size - done)));
}

ChildLauncher::Result Cli(ChildLauncher& launcher, const char* command, const fs::path& dir, const fs::path& in,
                          const fs::path& out) {
  const ChildLauncher::Result run = launcher.Run(
      {SEALWISE_CLI_PATH, command, "--password-file", (dir / "password").string(), "--force", in.string(), out.string()});
  if (!run.succeeded) std::printf("!! sealwise-cli %s failed\n", command);
  return run;
}

void BenchCli(ChildLauncher& launcher, const CodecFigures& inMemory) {
  const fs::path dir = fs::temp_directory_path() / ("sealwise-bench-" + std::to_string(getpid()));
  fs::create_directories(dir);
  std::ofstream(dir / "password") << "benchmark password\n";
  const fs::path plain = dir / "plain.bin", cipher = dir / "cipher.bin", back = dir / "back.bin";

  WriteFile(plain, FileBytes);
  Cli(launcher, "encrypt", dir, plain, cipher);  // warms the page cache for both files
  double encrypt = 0, decrypt = 0;
  for (int i = 0; i < Repeats; ++i) {
    encrypt = std::max(encrypt, FileBytes / MiB / Cli(launcher, "encrypt", dir, plain, cipher).seconds);
    decrypt = std::max(decrypt, FileBytes / MiB / Cli(launcher, "decrypt", dir, cipher, back).seconds);
  }
  Report("(c) sealwise-cli 256 MiB, encrypt", encrypt, inMemory.encrypt, "TCodec in memory");
  Report("(c) sealwise-cli 256 MiB, decrypt", decrypt, inMemory.decrypt, "TCodec in memory");
  fs::remove(plain);
  fs::remove(cipher);
  fs::remove(back);

  long peak[2] = {};
  const std::size_t sizes[2] = {MiB, 1024 * MiB};
  for (int i = 0; i < 2; ++i) {
    WriteFile(plain, sizes[i]);
    const long encryptKiB = Cli(launcher, "encrypt", dir, plain, cipher).peakKiB;
    peak[i] = std::max(encryptKiB, Cli(launcher, "decrypt", dir, cipher, back).peakKiB);
  }
  std::printf("(d) sealwise-cli peak RSS: 1 MiB file %ld KiB, 1 GiB file %ld KiB, ratio %.2f\n", peak[0], peak[1],
              static_cast<double>(peak[1]) / static_cast<double>(peak[0]));
  fs::remove_all(dir);
}

#endif

}  // namespace

int main() {
#ifdef SEALWISE_CLI_PATH
  ChildLauncher launcher;  // first, while this process is still small
#endif
  if (!gcry_check_version(nullptr)) return 1;
  gcry_control(GCRYCTL_INITIALIZATION_FINISHED, 0);
  std::vector<std::uint8_t> data = Pattern(CodecBytes);
  BenchCore(data);
  data = Pattern(CodecBytes);
  const CodecFigures inMemory = BenchCodec(data);
#ifdef SEALWISE_CLI_PATH
  BenchCli(launcher, inMemory);
#else
  (void)inMemory;
  std::printf("(c), (d): sealwise-cli was not built\n");
#endif
}
