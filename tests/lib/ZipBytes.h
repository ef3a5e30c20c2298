/*
 * Lays out archive records one after another in a string and notes where each begins, so that a
 * test can add a field's offset to Local, Central or End and overwrite the field with Put. Reading
 * goes the opposite way: ReadEntries starts at the end record, walks the central directory and
 * jumps from there to each local header. Put and Get hold the byte order for both directions.
 * Mismatches are reported through EXPECT, so a failed check does not stop the reading.
 */
#pragma once
// ZIP archives at the byte level for tests: a builder of stored entries whose fields the tests
// then falsify, and a reader that walks the central directory and the local headers without
// libzip, inflating deflated data with zlib.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "support/FileBytes.h"

namespace zipbytes {

using filebytes::ReadFile;
using filebytes::WriteFile;

// Writes the low byte first: 0x0800 in two bytes becomes 00 08. It only overwrites, so the Count
// bytes from At on must already exist, and higher bits that do not fit are dropped.
inline void Put(std::string& Bytes, std::size_t At, std::uint64_t Value, int Count) {
  for (int I = 0; I < Count; ++I) Bytes[At + I] = static_cast<char>(Value >> (8 * I));
}

// Starts with the highest byte, so 00 08 gives 0x0800 again. The cast keeps bytes from 0x80 on
// from turning negative, and at() throws if the field reaches past the end.
inline std::uint64_t Get(std::string_view Bytes, std::size_t At, int Count) {
  std::uint64_t Value = 0;
  for (int I = Count - 1; I >= 0; --I) Value = Value << 8 | static_cast<unsigned char>(Bytes.at(At + I));
  return Value;
}

// The name goes into the archive byte for byte, so tests can also store names that are invalid or
// lead out of a folder.
struct TEntry {
  std::string Name;
  std::string Data;
};

// A valid archive of stored entries, with the offsets of its records.
struct TArchive {
  std::string Bytes;
  // Local[I] and Central[I] are the offsets of the two headers of entry I, in the order of the
  // list; End is that of the closing record.
  std::vector<std::size_t> Local;
  std::vector<std::size_t> Central;
  std::size_t End = 0;
};

inline void Append(std::string& Bytes, std::uint64_t Value, int Count) {
  Bytes.append(static_cast<std::size_t>(Count), '\0');
  Put(Bytes, Bytes.size() - static_cast<std::size_t>(Count), Value, Count);
}

// The default flag declares the names to be UTF-8; the builder does not check that they are.
inline TArchive BuildStored(const std::vector<TEntry>& Entries, std::uint16_t Flags = 0x0800) {
  TArchive Archive;
  std::string& B = Archive.Bytes;
  std::vector<std::uint32_t> Crcs;
  for (const TEntry& E : Entries) {
    Crcs.push_back(static_cast<std::uint32_t>(
        crc32(0, reinterpret_cast<const Bytef*>(E.Data.data()), static_cast<uInt>(E.Data.size()))));
    Archive.Local.push_back(B.size());
    // The fixed part takes 30 bytes: checksum at 14, compressed size at 18, size at 22, name
    // length at 26, extra length at 28. Both sizes are equal because the data is stored unpacked.
    Append(B, 0x04034b50, 4);
    for (std::uint64_t V : {20, int{Flags}, 0, 0, 0x5B94}) Append(B, V, 2);  // version, flags, stored, time, date
    Append(B, Crcs.back(), 4);
    Append(B, E.Data.size(), 4);
    Append(B, E.Data.size(), 4);
    Append(B, E.Name.size(), 2);
    Append(B, 0, 2);
    B += E.Name + E.Data;
  }
  const std::size_t CentralAt = B.size();
  for (std::size_t I = 0; I < Entries.size(); ++I) {
    Archive.Central.push_back(B.size());
    // The fixed part takes 46 bytes: method at 10, checksum at 16, sizes at 20 and 24, name length
    // at 28, offset of the local header at 42.
    Append(B, 0x02014b50, 4);
    for (std::uint64_t V : {20, 20, int{Flags}, 0, 0, 0x5B94}) Append(B, V, 2);
    Append(B, Crcs[I], 4);
    Append(B, Entries[I].Data.size(), 4);
    Append(B, Entries[I].Data.size(), 4);
    // The zeros are spelled as std::size_t because a braced list in a range loop needs elements of
    // one type.
    for (std::uint64_t V : {Entries[I].Name.size(), std::size_t{0}, std::size_t{0}, std::size_t{0}, std::size_t{0}}) {
      Append(B, V, 2);
    }
    Append(B, 0, 4);
    Append(B, Archive.Local[I], 4);
    B += Entries[I].Name;
  }
  Archive.End = B.size();
  Append(B, 0x06054b50, 4);
  // The entry count appears twice, at 8 and at 10; a test that falsifies it has to change both.
  // Directory size and offset follow at 12 and 16, and the record is 22 bytes long.
  for (std::uint64_t V : {std::size_t{0}, std::size_t{0}, Entries.size(), Entries.size()}) Append(B, V, 2);
  Append(B, Archive.End - CentralAt, 4);
  Append(B, CentralAt, 4);
  Append(B, 0, 2);
  return Archive;
}

struct TReadEntry {
  std::string Name;
  // Kept apart from LocalFlags because the two headers store the flags independently and a test
  // may want to see both.
  std::uint16_t CentralFlags = 0;
  std::uint16_t LocalFlags = 0;
  std::uint16_t Method = 0;
  std::string Data;  // inflated
};

inline std::string Deflate(std::string_view Data) {
  z_stream Z{};
  // Negative window bits give a raw deflate stream without zlib's header and checksum, which is
  // the form ZIP entries use.
  EXPECT_EQ(deflateInit2(&Z, Z_BEST_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY), Z_OK);
  // deflateBound is an upper limit for the packed size, so a single call with Z_FINISH reaches the
  // end of the stream.
  std::string Out(deflateBound(&Z, static_cast<uLong>(Data.size())), '\0');
  Z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(Data.data()));
  Z.avail_in = static_cast<uInt>(Data.size());
  Z.next_out = reinterpret_cast<Bytef*>(Out.data());
  Z.avail_out = static_cast<uInt>(Out.size());
  EXPECT_EQ(deflate(&Z, Z_FINISH), Z_STREAM_END);
  Out.resize(Z.total_out);
  deflateEnd(&Z);
  return Out;
}

// Size must be the exact unpacked size: with more data the stream does not reach its end in this
// buffer, with less the total differs, and either fails a check.
inline std::string Inflate(std::string_view Raw, std::size_t Size) {
  std::string Out(Size, '\0');
  z_stream Z{};
  EXPECT_EQ(inflateInit2(&Z, -MAX_WBITS), Z_OK);
  Z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(Raw.data()));
  Z.avail_in = static_cast<uInt>(Raw.size());
  Z.next_out = reinterpret_cast<Bytef*>(Out.data());
  Z.avail_out = static_cast<uInt>(Out.size());
  EXPECT_EQ(inflate(&Z, Z_FINISH), Z_STREAM_END);
  EXPECT_EQ(Z.total_out, Size);
  inflateEnd(&Z);
  return Out;
}

// The entries of an archive without comment, in central-directory order.
inline std::vector<TReadEntry> ReadEntries(const std::filesystem::path& Path) {
  const std::string B = ReadFile(Path);
  std::vector<TReadEntry> Entries;
  // Without an archive comment the end record is exactly the last 22 bytes, so no search for it is
  // needed.
  const std::size_t End = B.size() - 22;
  EXPECT_EQ(Get(B, End, 4), 0x06054b50u);
  std::size_t At = Get(B, End + 16, 4);
  for (std::uint64_t I = 0, Count = Get(B, End + 10, 2); I < Count; ++I) {
    EXPECT_EQ(Get(B, At, 4), 0x02014b50u);
    TReadEntry E;
    E.CentralFlags = static_cast<std::uint16_t>(Get(B, At + 8, 2));
    E.Method = static_cast<std::uint16_t>(Get(B, At + 10, 2));
    const std::size_t Compressed = Get(B, At + 20, 4), Size = Get(B, At + 24, 4);
    const std::size_t NameSize = Get(B, At + 28, 2);
    E.Name = B.substr(At + 46, NameSize);
    const std::size_t Local = Get(B, At + 42, 4);
    EXPECT_EQ(Get(B, Local, 4), 0x04034b50u);
    E.LocalFlags = static_cast<std::uint16_t>(Get(B, Local + 6, 2));
    EXPECT_EQ(B.substr(Local + 30, Get(B, Local + 26, 2)), E.Name);
    // Both lengths are taken from the local header, since its extra field may differ in length
    // from the one in the directory.
    const std::size_t DataAt = Local + 30 + Get(B, Local + 26, 2) + Get(B, Local + 28, 2);
    E.Data =
        E.Method == 8 ? Inflate(std::string_view(B).substr(DataAt, Compressed), Size) : B.substr(DataAt, Compressed);
    Entries.push_back(E);
    // On to the next directory record: the fixed 46 bytes, then name, extra field and comment.
    At += 46 + NameSize + Get(B, At + 30, 2) + Get(B, At + 32, 2);
  }
  return Entries;
}

}  // namespace zipbytes
