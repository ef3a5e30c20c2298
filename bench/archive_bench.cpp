// Measures packing (deflate), extracting and copying a large file through the archive routines,
// and prints MiB/s with the peak resident size, which stays far below the file size because
// entries are streamed in bounded chunks.
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "lib/ArchiveBundling.h"
#include "lib/ProgSession.h"
#include "platform/PrivateTempFolder.h"
#include "platform/Utf16.h"

namespace {

constexpr std::size_t MiB = 1 << 20;
constexpr std::size_t FileBytes = 64 * MiB;
constexpr int Repeats = 3;

using Clock = std::chrono::steady_clock;

// Keeps the fastest of the repeats, the one least disturbed by other load. The rate always counts
// FileBytes, so Run must handle the whole sample: 64 MiB in 0.5 s gives 128 MiB/s.
double BestMiBPerSecond(const std::function<void()>& Run) {
  double Best = 0;
  for (int I = 0; I < Repeats; ++I) {
    const auto Start = Clock::now();
    Run();
    const double Seconds = std::chrono::duration<double>(Clock::now() - Start).count();
    Best = std::max(Best, static_cast<double>(FileBytes) / MiB / Seconds);
  }
  return Best;
}

// Text-like data with noise, written in pieces so that making it costs no memory.
void WriteSample(const std::filesystem::path& Path) {
  std::ofstream Out(Path, std::ios::binary);
  std::vector<char> Piece(MiB);
  std::uint32_t X = 12345;
  for (std::size_t Done = 0; Done < FileBytes; Done += Piece.size()) {
    for (std::size_t I = 0; I < Piece.size(); ++I) {
      X = X * 1103515245 + 12345;
      // The top four bits are zero for about one byte in 16, which then becomes noise from bits 20
      // to 27; the others spell the 23-character phrase over and over. X runs on from piece to
      // piece, so the noise differs between them while the phrase starts anew.
      Piece[I] = (X >> 28) == 0 ? static_cast<char>(X >> 20) : "Sealwise archive bench "[I % 23];
    }
    Out.write(Piece.data(), static_cast<std::streamsize>(Piece.size()));
  }
}

// The high-water mark of the whole process so far, in KiB on Linux, so it is read after all the
// measurements.
long PeakResidentKiB() {
  rusage Usage{};
  getrusage(RUSAGE_SELF, &Usage);
  return Usage.ru_maxrss;
}

}  // namespace

int main() {
  InitProgSession();
  const platform::PrivateTempFolder Folder(std::filesystem::current_path());
  // File names are appended to this without a separator, so it has to end in one to name the same
  // files as Folder.Path() / name.
  const std::u16string Dir = Folder.PathText();
  WriteSample(Folder.Path() / "sample.bin");
  const std::u16string Sample = Dir + u"sample.bin";
  const std::u16string Archive = Dir + u"sample.zip";
  std::filesystem::create_directory(Folder.Path() / "out");

  const double Pack = BestMiBPerSecond([&] { AddFileToZip(Archive, {Sample}); });
  // Needs the archive that the packing above has left behind. Its rate too counts the unpacked
  // bytes, so the three figures compare directly.
  const double Extract = BestMiBPerSecond([&] { ExtractFileFromZip(Archive, u"sample.bin", Dir + u"out", u""); });
  const double Copy = BestMiBPerSecond([&] { CopyFileTo(Sample, Dir + u"copy.bin", false); });

  std::printf("file %zu MiB, archive %.1f MiB\n", FileBytes / MiB,
              static_cast<double>(std::filesystem::file_size(Folder.Path() / "sample.zip")) / MiB);
  std::printf("%-28s %9.1f MiB/s\n", "AddFileToZip (deflate)", Pack);
  std::printf("%-28s %9.1f MiB/s\n", "ExtractFileFromZip", Extract);
  std::printf("%-28s %9.1f MiB/s\n", "CopyFileTo", Copy);
  std::printf("peak resident size %ld KiB\n", PeakResidentKiB());
}
