#pragma once
#include <string>

class TCodec;
class TCryptographicLibrary;

// The file operations' algorithm choice: stream cipher, block cipher and chaining mode.
inline constexpr char16_t SFileStreamCipherId[] = u"native.StreamToBlock";
inline constexpr char16_t SFileBlockCipherId[] = u"native.Twofish";
inline constexpr char16_t SFileChainModeId[] = u"native.CBC";

// Configures a fresh codec on a fresh registry as every file operation does:
// library, the three identifiers, reset, then the password (which derives the key).
void ConfigureFileCodec(TCodec& Codec, TCryptographicLibrary& Library, const std::u16string& Password);
