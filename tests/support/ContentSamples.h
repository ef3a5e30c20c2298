/*
 * Assembles each sample in memory as a std::string of raw bytes, zero bytes included, and touches
 * no disk. The container formats share one zlib wrapper, whose window argument picks the framing,
 * and small helpers that write integers in a chosen byte order and compute checksums. Each builder
 * compresses its payload first, because the lengths and checksums written around it depend on the
 * result. No clock or random source is read, so repeated calls with one zlib build give the same
 * bytes.
 */
#pragma once
// Small files of common kinds, built as their formats define them, for the tests of decrypted
// outputs: text, UTF-16 text, PDF, PNG, gzip and zip. Needs zlib.
#include <zlib.h>

#include <cstdint>
#include <string>
#include <string_view>

namespace contentsamples {

inline std::string GermanText() {
  std::string Text;
  // The size is tested before each whole line is added, so the text ends with a line break at 3000
  // bytes or slightly more.
  for (int Line = 1; Text.size() < 3000; ++Line)
    Text += "Zeile " + std::to_string(Line) + ": Die Überweisung für März ist erfolgt, Grüße aus Köln.\n";
  return Text;
}

inline std::string Utf16LeText(bool ByteOrderMark) {
  const std::u16string Text = u"Sehr geehrte Damen und Herren,\r\nanbei die Unterlagen für Größe und Maß.\r\n";
  // The mark goes in once, ahead of the repeats; its bytes are already in little-endian order.
  std::string Bytes = ByteOrderMark ? "\xFF\xFE" : "";
  for (int Repeat = 0; Repeat < 20; ++Repeat)
    for (char16_t Unit : Text) {
      Bytes.push_back(static_cast<char>(Unit & 0xFF));
      Bytes.push_back(static_cast<char>(Unit >> 8));
    }
  return Bytes;
}

// zlib (WindowBits 15) or gzip (31) stream of Data.
inline std::string Deflate(std::string_view Data, int WindowBits = 15) {
  z_stream Stream{};
  deflateInit2(&Stream, Z_BEST_COMPRESSION, Z_DEFLATED, WindowBits, 8, Z_DEFAULT_STRATEGY);
  // With room for deflateBound's worst case, the single Z_FINISH call below can complete the
  // stream without a loop; total_out then trims the buffer.
  std::string Out(deflateBound(&Stream, Data.size()) + 32, '\0');
  Stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(Data.data()));
  Stream.avail_in = static_cast<uInt>(Data.size());
  Stream.next_out = reinterpret_cast<Bytef*>(Out.data());
  Stream.avail_out = static_cast<uInt>(Out.size());
  deflate(&Stream, Z_FINISH);
  Out.resize(Stream.total_out);
  deflateEnd(&Stream);
  return Out;
}

inline std::string Gzip(std::string_view Data) { return Deflate(Data, 31); }

// Lowest byte first: Value 20 in 2 Bytes gives 14 00. Bytes may be at most 4, since a shift by 32
// is undefined for this type.
inline void AppendLe(std::string& Out, std::uint32_t Value, int Bytes) {
  for (int I = 0; I < Bytes; ++I) Out.push_back(static_cast<char>(Value >> (8 * I)));
}

inline void AppendBe32(std::string& Out, std::uint32_t Value) {
  for (int I = 3; I >= 0; --I) Out.push_back(static_cast<char>(Value >> (8 * I)));
}

inline std::uint32_t Crc(std::string_view Data) {
  return static_cast<std::uint32_t>(
      crc32(0, reinterpret_cast<const Bytef*>(Data.data()), static_cast<uInt>(Data.size())));
}

// A PDF with one page whose content stream is compressed, as most PDFs are.
inline std::string Pdf() {
  std::string Content;
  // Baselines run from 760 down to 760 - 12 * 59 = 52, so all 60 lines have a positive height.
  for (int Line = 0; Line < 60; ++Line)
    Content += "BT /F1 11 Tf 72 " + std::to_string(760 - 12 * Line) + " Td (Rechnung Position " + std::to_string(Line) +
               ") Tj ET\n";
  const std::string Stream = Deflate(Content);
  return "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n1 0 obj << /Type /Catalog /Pages 2 0 R >> endobj\n"
         "2 0 obj << /Type /Pages /Kids [3 0 R] /Count 1 >> endobj\n"
         "3 0 obj << /Type /Page /Parent 2 0 R /Contents 4 0 R >> endobj\n"
         "4 0 obj << /Length " +
         std::to_string(Stream.size()) + " /Filter /FlateDecode >> stream\n" + Stream +
         "\nendstream endobj\ntrailer << /Root 1 0 R >>\n%%EOF\n";
}

// A 64 by 64 RGB picture with noise, so that its compressed data looks random.
inline std::string Png() {
  // The length counts Data alone, while the checksum covers the type and Data.
  auto Chunk = [](std::string& Out, std::string_view Type, std::string_view Data) {
    AppendBe32(Out, static_cast<std::uint32_t>(Data.size()));
    const std::string Typed = std::string(Type) + std::string(Data);
    Out += Typed;
    AppendBe32(Out, Crc(Typed));
  };
  constexpr std::uint32_t Side = 64;
  std::string Header;
  AppendBe32(Header, Side);
  AppendBe32(Header, Side);
  // The explicit length 5 keeps the zero bytes, at which a plain literal would end: 8 bits per
  // channel, colour type 2 (RGB), then default methods.
  Header += std::string("\x08\x02\x00\x00\x00", 5);
  std::string Pixels;
  std::uint32_t Noise = 7;
  for (std::uint32_t Y = 0; Y < Side; ++Y) {
    // Each row starts with filter type 0 (none), making 1 + 3 * 64 = 193 bytes per row.
    Pixels.push_back('\0');
    for (std::uint32_t X = 0; X < 3 * Side; ++X) {
      // Unsigned wraparound is intended; the top byte is used because the low bits of such a
      // generator repeat quickly.
      Noise = Noise * 1103515245 + 12345;
      Pixels.push_back(static_cast<char>(X + Y + (Noise >> 24)));
    }
  }
  std::string Out = "\x89PNG\r\n\x1A\n";
  Chunk(Out, "IHDR", Header);
  Chunk(Out, "IDAT", Deflate(Pixels));
  Chunk(Out, "IEND", "");
  return Out;
}

// A zip archive holding Data deflated under Name.
inline std::string Zip(std::string_view Name, std::string_view Data) {
  // Zip entries hold raw deflate data, hence the negative window: no zlib header or trailer.
  const std::string Raw = Deflate(Data, -15);
  // These 26 bytes are identical in the local header and the central directory entry.
  auto Common = [&](std::string& Out) {
    AppendLe(Out, 20, 2);  // version needed
    AppendLe(Out, 0, 2);   // flags
    AppendLe(Out, 8, 2);   // deflate
    AppendLe(Out, 0, 4);   // time and date
    AppendLe(Out, Crc(Data), 4);
    AppendLe(Out, static_cast<std::uint32_t>(Raw.size()), 4);
    AppendLe(Out, static_cast<std::uint32_t>(Data.size()), 4);
    AppendLe(Out, static_cast<std::uint32_t>(Name.size()), 2);
    AppendLe(Out, 0, 2);  // extra field
  };
  std::string Out;
  AppendLe(Out, 0x04034B50, 4);
  Common(Out);
  Out += std::string(Name) + Raw;
  // Offset of the central directory, taken before its signature is added: 30 + name + compressed
  // data.
  const auto Central = static_cast<std::uint32_t>(Out.size());
  AppendLe(Out, 0x02014B50, 4);
  AppendLe(Out, 20, 2);  // version made by
  Common(Out);
  // The zero offset is right because the only local header starts the archive.
  Out.append(2 + 2 + 2 + 4 + 4, '\0');  // comment, disk, attributes, offset of the local header
  Out += std::string(Name);
  // Must be measured before the end record is appended; a 5-byte name gives 46 + 5 = 51.
  const auto CentralSize = static_cast<std::uint32_t>(Out.size()) - Central;
  AppendLe(Out, 0x06054B50, 4);
  AppendLe(Out, 0, 4);  // disks
  // Entries on this disk, then entries in total.
  AppendLe(Out, 1, 2);
  AppendLe(Out, 1, 2);
  AppendLe(Out, CentralSize, 4);
  AppendLe(Out, Central, 4);
  AppendLe(Out, 0, 2);
  return Out;
}

}  // namespace contentsamples
