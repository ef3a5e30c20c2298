#include "cli/PasswordSource.h"

#include <string>
#include <string_view>
#include <system_error>

#include "cli/CliErrors.h"
#include "cli/SecretLine.h"
#include "platform/ExclusiveFile.h"
#include "platform/SecretTerminal.h"
#include "platform/Utf16.h"

namespace {

// Takes the line as the password and burns it. Invalid UTF-8 is refused: read as U+FFFD, every
// invalid byte would give the same key.
void AssignPasswordLine(std::string& Line, TSecretText& Password, const std::string& What) {
  const bool Valid = platform::IsValidUtf8(Line);
  if (Valid) Password.AssignUtf8(Line);
  BurnString(Line);
  if (!Valid) throw TRefusal(What + " is not valid UTF-8 text; save or type it as UTF-8");
}

// The terminal echoes the line feed that ends an entry, but nothing for an end of input (Ctrl+D),
// so the line is ended here then.
void AskLine(platform::SecretTerminal& Terminal, std::string_view Prompt, std::string& Line) {
  Terminal.Write(Prompt);
  const bool Ended =
      ReadSecretLine([&Terminal](void* Buffer, std::int64_t Count) { return Terminal.Read(Buffer, Count); }, Line);
  if (!Ended) Terminal.Write("\n");
}

}  // namespace

void ReadPasswordFile(const std::string& FileName, TSecretText& Password) {
  auto Refuse = [&FileName](int Error) {
    return TRefusal("cannot read password file '" + FileName + "': " + platform::FileErrorText(Error));
  };
  platform::ExclusiveFile File;
  if (const int Error = File.Open(platform::PathFromUtf8(FileName), platform::FileAccess::Read)) throw Refuse(Error);
  std::string Line;
  try {
    ReadSecretLine([&File](void* Buffer, std::int64_t Count) { return File.Read(Buffer, Count); }, Line);
  } catch (const std::system_error& Error) {
    throw Refuse(Error.code().value());
  } catch (const ESecretLineTooLong&) {
    throw TRefusal("password file '" + FileName + "' has no line end within its first " +
                   std::to_string(MaxSecretLineBytes) + " bytes");
  }
  // A byte order mark, as editors on Windows write it, is no part of the password.
  const std::string_view ByteOrderMark = "\xEF\xBB\xBF";
  // Erasing in place leaves the moved-over tail in the buffer, which BurnString zeroes below.
  if (std::string_view(Line).starts_with(ByteOrderMark)) Line.erase(0, ByteOrderMark.size());
  AssignPasswordLine(Line, Password, "the password in '" + FileName + "'");
}

void PromptPassword(bool Confirm, TSecretText& Password) {
  platform::SecretTerminal Terminal;
  if (!Terminal.Open()) throw TRefusal("no terminal to ask for the password", "use --password-file FILE");
  std::string First;
  std::string Second;
  AskLine(Terminal, "Password: ", First);
  if (Confirm && !First.empty()) AskLine(Terminal, "Repeat password: ", Second);
  bool Matches = !Confirm || First.empty() || First == Second;
  BurnString(Second);
  if (!Matches) {
    BurnString(First);
    throw TRefusal("the two passwords do not match");
  }
  AssignPasswordLine(First, Password, "the password typed");
}
