#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

struct TOutputJudgement {
  // False when the name's type is random by nature (encrypted or compressed without a signature,
  // arbitrary binary data), so that the content cannot tell a wrong password.
  bool Checked = false;
  bool Plausible = true;
  // The content type that the output's name promises, e.g. "application/pdf", and its
  // description in the process's language, e.g. "PDF document"; empty for a name without a known
  // type, whose content is judged alone.
  std::u16string ExpectedType;
  std::u16string ExpectedDescription;
};

// Judges whether Head, the beginning of a decrypted output (the output check's first 4 KiB), can be what its name
// OutputName promises; a wrong password gives uniformly random bytes. Content in which the database finds the name's
// own type is plausible. Otherwise, under a text name it is implausible when it is no text and not clearly structured
// either; under another name when no signature of a binary format recognises it and its bytes look uniformly random.
// A name without a known type (or an empty one: standard output) is judged by the content alone: implausible when it
// is no text, no signature recognises it, it holds no run of text and its bytes look uniformly random; content of 16
// bytes or fewer is not judged then. Repeats of 8 diverse bytes count once for randomness, as a file that was never
// encrypted decrypts to such repeats. Names whose type is random by nature are not checked.
TOutputJudgement JudgeOutput(std::span<const std::uint8_t> Head, std::u16string_view OutputName);
