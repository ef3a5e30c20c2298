/*
 * Patches a finished ZIP archive in place so that its entries are flagged as having UTF-8 names.
 * The end record gives the offset and entry count of the central directory; each central header
 * then leads to its local header and to the next central one. Only flag bytes are rewritten and
 * nothing moves, so the walk can write as it goes. An unexpected signature ends it with an
 * exception, and entries marked before that stay marked.
 */
#include "lib/ZipNameFlags.h"

#include <cstdint>
#include <string>
#include <vector>

#include "cipher/stream/Stream.h"
#include "cipher/stream/StreamError.h"
#include "lib/CryptoConsts.h"
#include "lib/MessageFormat.h"
#include "platform/Utf16.h"

namespace {

constexpr std::uint32_t LocalHeaderSignature = 0x04034b50;
constexpr std::uint32_t CentralHeaderSignature = 0x02014b50;
constexpr std::uint32_t EndOfCentralDirSignature = 0x06054b50;
constexpr std::uint32_t Zip64EndOfCentralDirSignature = 0x06064b50;
constexpr std::uint32_t Zip64LocatorSignature = 0x07064b50;
constexpr std::uint16_t Zip64ExtraId = 0x0001;
constexpr std::uint16_t Utf8NameFlag = 0x0800;
constexpr std::size_t EndOfCentralDirSize = 22;
constexpr std::size_t Zip64LocatorSize = 20;
constexpr std::size_t CentralHeaderSize = 46;
// In a 32-bit size or offset field this value says that the real one stands in the zip64 data.
constexpr std::uint32_t Saturated32 = 0xFFFFFFFF;

// Starts at the last, highest byte: 50 4B 03 04 becomes 0x04034B50. Count may be 8 at most, or the
// upper bytes are shifted out.
std::uint64_t LittleEndian(const std::uint8_t* Bytes, int Count) {
  std::uint64_t Value = 0;
  for (int I = Count - 1; I >= 0; --I) Value = Value << 8 | Bytes[I];
  return Value;
}

class TArchivePatcher {
 public:
  TArchivePatcher(TStream& Archive, const std::filesystem::path& FileName)
      : FFileName(FileName), FFile(Archive), FSize(static_cast<std::uint64_t>(Archive.Size())) {}

  void MarkAll() {
    const auto [Offset, Count] = CentralDirectory();
    std::uint64_t At = Offset;
    for (std::uint64_t I = 0; I < Count; ++I) At = MarkCentralEntry(At);
  }

 private:
  [[noreturn]] void Fail() const {
    throw EFCreateError(platform::ToUtf8(
        FormatMessage(SFileNotWritten, {platform::FromPath(FFileName), u"Unerwarteter Aufbau des Archivs."})));
  }

  std::vector<std::uint8_t> Read(std::uint64_t Offset, std::size_t Count) {
    // The first test keeps FSize - Offset from wrapping below zero; offsets come from the archive
    // and may point anywhere.
    if (Offset > FSize || Count > FSize - Offset) Fail();
    std::vector<std::uint8_t> Bytes(Count);
    FFile.SetPosition(static_cast<std::int64_t>(Offset));
    FFile.ReadBuffer(Bytes.data(), static_cast<std::int64_t>(Count));
    return Bytes;
  }

  void SetFlag(std::uint64_t FlagOffset) {
    auto Flags = Read(FlagOffset, 2);
    // The field is stored low byte first, so 0x0800 is 0x08 in the second byte. The other flags
    // are kept.
    Flags[1] |= Utf8NameFlag >> 8;
    FFile.SetPosition(static_cast<std::int64_t>(FlagOffset));
    FFile.WriteBuffer(Flags.data(), 2);
  }

  // Offset and entry count of the central directory (we write no archive comment).
  std::pair<std::uint64_t, std::uint64_t> CentralDirectory() {
    if (FSize < EndOfCentralDirSize) Fail();
    const std::uint64_t EndAt = FSize - EndOfCentralDirSize;
    const auto End = Read(EndAt, EndOfCentralDirSize);
    if (LittleEndian(End.data(), 4) != EndOfCentralDirSignature) Fail();
    std::uint64_t Count = LittleEndian(End.data() + 10, 2);
    std::uint64_t Offset = LittleEndian(End.data() + 16, 4);
    // An archive of 70000 entries cannot state its count in 16 bits and holds 0xFFFF instead. The
    // locator directly before the end record then leads to the zip64 end record, which carries
    // both values in 64 bits.
    if (Count == 0xFFFF || Offset == Saturated32) {
      if (EndAt < Zip64LocatorSize) Fail();
      const auto Locator = Read(EndAt - Zip64LocatorSize, Zip64LocatorSize);
      if (LittleEndian(Locator.data(), 4) != Zip64LocatorSignature) Fail();
      const auto End64 = Read(LittleEndian(Locator.data() + 8, 8), 56);
      if (LittleEndian(End64.data(), 4) != Zip64EndOfCentralDirSignature) Fail();
      Count = LittleEndian(End64.data() + 32, 8);
      Offset = LittleEndian(End64.data() + 48, 8);
    }
    return {Offset, Count};
  }

  // Marks one central header and its local header; returns the offset of the next central header.
  std::uint64_t MarkCentralEntry(std::uint64_t At) {
    const auto Header = Read(At, CentralHeaderSize);
    if (LittleEndian(Header.data(), 4) != CentralHeaderSignature) Fail();
    const std::size_t NameSize = LittleEndian(Header.data() + 28, 2);
    const std::size_t ExtraSize = LittleEndian(Header.data() + 30, 2);
    const std::size_t CommentSize = LittleEndian(Header.data() + 32, 2);
    const auto Extra = Read(At + CentralHeaderSize + NameSize, ExtraSize);
    const std::uint64_t Local = LocalHeaderOffset(Header, Extra);
    // The flags are at offset 8 here but at 6 in the local header, which lacks the field for the
    // creating version.
    SetFlag(At + 8);
    if (LittleEndian(Read(Local, 4).data(), 4) != LocalHeaderSignature) Fail();
    SetFlag(Local + 6);
    // A header at 100 with a name of 8 bytes, 24 extra bytes and no comment puts the next one at
    // 100 + 46 + 8 + 24 = 178.
    return At + CentralHeaderSize + NameSize + ExtraSize + CommentSize;
  }

  // The local header offset, from the zip64 extra field when the header's own field is saturated.
  std::uint64_t LocalHeaderOffset(const std::vector<std::uint8_t>& Header, const std::vector<std::uint8_t>& Extra) {
    const std::uint64_t Offset = LittleEndian(Header.data() + 42, 4);
    if (Offset != Saturated32) return Offset;
    // Extra data are a chain of blocks, each with a 2-byte id, a 2-byte size and its data; blocks
    // with other ids are stepped over.
    for (std::size_t Field = 0; Field + 4 <= Extra.size();) {
      const std::uint64_t Id = LittleEndian(Extra.data() + Field, 2);
      const std::size_t Size = LittleEndian(Extra.data() + Field + 2, 2);
      if (Id == Zip64ExtraId) {
        // Present in this order, each only when its header field is saturated.
        std::size_t Skip = 0;
        if (LittleEndian(Header.data() + 24, 4) == Saturated32) Skip += 8;  // uncompressed size
        if (LittleEndian(Header.data() + 20, 4) == Saturated32) Skip += 8;  // compressed size
        // With both sizes saturated Skip is 16 and the block needs 24 bytes. The second test
        // catches a block whose size reaches past the extra data.
        if (Skip + 8 > Size || Field + 4 + Skip + 8 > Extra.size()) Fail();
        return LittleEndian(Extra.data() + Field + 4 + Skip, 8);
      }
      Field += 4 + Size;
    }
    Fail();
  }

  std::filesystem::path FFileName;
  TStream& FFile;
  // Read once, since patching does not change the length.
  std::uint64_t FSize = 0;
};

}  // namespace

void MarkZipNamesUtf8(TStream& Archive, const std::filesystem::path& FileName) {
  TArchivePatcher(Archive, FileName).MarkAll();
}
