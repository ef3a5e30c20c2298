/*
 * Carries UTF-8 text to and from a Windows console, which takes and gives UTF-16. Writing joins
 * new text to the bytes left in Pending, converts the complete sequences and keeps the rest for
 * the next call. Reading fetches one character when FPending is used up, encodes it there and
 * hands it out in as many calls as the caller's buffer needs.
 */
#include "platform/windows/Console.h"

#include <algorithm>
#include <cstring>

#include "platform/SecureZero.h"
#include "platform/Utf16.h"
#include "platform/windows/Win32Error.h"

namespace platform {
namespace {

constexpr wchar_t EndOfInput = 0x1A;  // Ctrl+Z

// The length of the sequence that a UTF-8 lead byte begins; 1 for anything else.
std::size_t SequenceLength(unsigned char Lead) {
  if ((Lead & 0xE0) == 0xC0) return 2;
  if ((Lead & 0xF0) == 0xE0) return 3;
  if ((Lead & 0xF8) == 0xF0) return 4;
  return 1;
}

// Where the complete sequences of Text end: before a last sequence that lacks bytes.
std::size_t CompleteLength(std::string_view Text) {
  // Three bytes are enough: a sequence has at most four, so the lead byte of an incomplete one is
  // among the last three.
  const std::size_t Back = std::min<std::size_t>(Text.size(), 3);
  for (std::size_t I = 1; I <= Back; ++I) {
    const auto Byte = static_cast<unsigned char>(Text[Text.size() - I]);
    if ((Byte & 0xC0) == 0x80) continue;  // a continuation byte: look further back
    // For 61 E2 82, the lead byte E2 is found at I = 2 but needs 3 bytes, so the result is 1 and
    // E2 82 wait. Once AC follows, E2 is found at I = 3 and all 4 bytes are complete.
    return SequenceLength(Byte) > I ? Text.size() - I : Text.size();
  }
  return Text.size();
}

}  // namespace

bool IsConsole(HANDLE Handle) noexcept {
  DWORD Mode = 0;
  return Handle != nullptr && Handle != INVALID_HANDLE_VALUE && GetConsoleMode(Handle, &Mode);
}

int WriteConsoleUtf8(HANDLE Console, std::string_view Text, std::string& Pending) noexcept {
  try {
    Pending.append(Text);
    const std::size_t Complete = CompleteLength(Pending);
    const std::u16string Wide = FromUtf8(std::string_view(Pending).substr(0, Complete));
    // Taken out before the writing, so text whose write fails is not shown again by the next call.
    Pending.erase(0, Complete);
    for (std::size_t Done = 0; Done < Wide.size();) {
      DWORD Written = 0;
      const auto Chunk = static_cast<DWORD>(std::min<std::size_t>(Wide.size() - Done, 1 << 14));
      if (!WriteConsoleW(Console, reinterpret_cast<const wchar_t*>(Wide.data() + Done), Chunk, &Written, nullptr))
        return ErrnoFromLastError();
      // Success with nothing written would otherwise loop forever.
      if (Written == 0) return EIO;
      Done += Written;
    }
    // The function is noexcept, so a failed allocation in the strings has to become an error code
    // here.
    return 0;
  } catch (...) {
    return ENOMEM;
  }
}

ConsoleReader::~ConsoleReader() { SecureZero(FPending, sizeof FPending); }

bool ConsoleReader::ReadUnit(wchar_t& Unit, int& Error) {
  DWORD Got = 0;
  if (!ReadConsoleW(FConsole, &Unit, 1, &Got, nullptr)) {
    Error = ErrnoFromLastError();
    return false;
  }
  // FEnded is never reset: once the input has ended, Read returns 0 bytes without asking the
  // console again.
  if (Got == 0 || Unit == EndOfInput) FEnded = true;
  return true;
}

TIoResult ConsoleReader::Read(void* Buffer, std::int64_t Count) {
  if (FPendingNext == FPendingSize && !FEnded) {
    int Error = 0;
    wchar_t Unit = 0;
    if (!ReadUnit(Unit, Error)) return {0, Error};
    char32_t CodePoint = Unit;
    // A high surrogate needs its low half from a second read. D83D and DE00 give 0x10000 + (0x3D
    // << 10) + 0x200 = 0x1F600.
    if (!FEnded && IsSurrogate(Unit) && Unit < 0xDC00) {
      wchar_t Low = 0;
      if (!ReadUnit(Low, Error)) return {0, Error};
      if (!FEnded && Low >= 0xDC00 && Low <= 0xDFFF)
        CodePoint = 0x10000 + ((static_cast<char32_t>(Unit) - 0xD800) << 10) + (Low - 0xDC00);
    }
    if (!FEnded) {
      std::u16string Character;
      AppendCodePoint(Character, CodePoint);
      std::string Bytes = ToUtf8(Character);
      FPendingSize = static_cast<int>(Bytes.size());
      FPendingNext = 0;
      std::memcpy(FPending, Bytes.data(), Bytes.size());
      // What is typed may be secret, so the temporary copies are wiped before their memory is
      // released.
      SecureZero(Bytes.data(), Bytes.size());
      SecureZero(Character.data(), Character.size() * sizeof(char16_t));
    }
    Unit = 0;
    CodePoint = 0;
  }
  if (FPendingNext == FPendingSize) return {};
  // With a Count of 3, a four-byte character goes out as 3 bytes now and 1 on the next call, which
  // does not touch the console.
  const int Handed = static_cast<int>(std::min<std::int64_t>(Count, FPendingSize - FPendingNext));
  std::memcpy(Buffer, FPending + FPendingNext, static_cast<std::size_t>(Handed));
  FPendingNext += Handed;
  if (FPendingNext == FPendingSize) SecureZero(FPending, sizeof FPending);
  return {Handed, 0};
}

}  // namespace platform
