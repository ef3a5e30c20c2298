// The content module that sealwise-cli loads when it judges a decryption (see cli/ContentJudge.h).
#include "cli/ContentJudgeEntry.h"

extern "C" __attribute__((visibility("default"))) void SealwiseJudgeOutput(const std::uint8_t* Head,
                                                                           std::size_t HeadBytes, const char16_t* Name,
                                                                           std::size_t NameLength,
                                                                           TOutputJudgement* Result) {
  *Result = JudgeOutput({Head, HeadBytes}, {Name, NameLength});
}

// The entry's type is the one the tool calls it by.
[[maybe_unused]] constexpr TContentJudgeEntry EntryType = &SealwiseJudgeOutput;
