#include "cli/PasswordSource.h"

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <string_view>
#include <system_error>

#include "cli/CliErrors.h"
#include "cli/SecretLine.h"
#include "cli/SignalCleanup.h"
#include "platform/Utf16.h"

namespace {

TRefusal NoTerminal() { return TRefusal("no terminal to ask for the password", "use --password-file FILE"); }

// A descriptor that is closed when it goes out of scope.
class TFileDescriptor {
 public:
  explicit TFileDescriptor(int Fd) : FFd(Fd) {}
  ~TFileDescriptor() {
    if (FFd >= 0) close(FFd);
  }
  TFileDescriptor(const TFileDescriptor&) = delete;
  TFileDescriptor& operator=(const TFileDescriptor&) = delete;
  int Get() const { return FFd; }

 private:
  int FFd;
};

// The terminal with echo switched off for as long as the object lives.
class TNoEchoTerminal {
 public:
  explicit TNoEchoTerminal(int Fd) : FFd(Fd) {
    if (tcgetattr(FFd, &FSaved) != 0) throw NoTerminal();
    termios Silent = FSaved;
    Silent.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    Silent.c_lflag |= ECHONL;
    RegisterCleanupTerminal(FFd, FSaved);
    tcsetattr(FFd, TCSAFLUSH, &Silent);
  }
  ~TNoEchoTerminal() {
    tcsetattr(FFd, TCSAFLUSH, &FSaved);
    UnregisterCleanupTerminal();
  }
  TNoEchoTerminal(const TNoEchoTerminal&) = delete;
  TNoEchoTerminal& operator=(const TNoEchoTerminal&) = delete;

 private:
  int FFd;
  termios FSaved{};
};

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
void AskLine(int Fd, std::string_view Prompt, std::string& Line) {
  (void)!write(Fd, Prompt.data(), Prompt.size());
  if (!ReadSecretLine(Fd, Line)) (void)!write(Fd, "\n", 1);
}

}  // namespace

void ReadPasswordFile(const std::string& FileName, TSecretText& Password) {
  auto Refuse = [&FileName](int Error) {
    return TRefusal("cannot read password file '" + FileName + "': " + std::strerror(Error));
  };
  TFileDescriptor File(open(FileName.c_str(), O_RDONLY | O_CLOEXEC));
  if (File.Get() < 0) throw Refuse(errno);
  std::string Line;
  try {
    ReadSecretLine(File.Get(), Line);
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
  TFileDescriptor Terminal(open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC));
  if (Terminal.Get() < 0) throw NoTerminal();
  TNoEchoTerminal NoEcho(Terminal.Get());
  std::string First;
  std::string Second;
  AskLine(Terminal.Get(), "Password: ", First);
  if (Confirm && !First.empty()) AskLine(Terminal.Get(), "Repeat password: ", Second);
  bool Matches = !Confirm || First.empty() || First == Second;
  BurnString(Second);
  if (!Matches) {
    BurnString(First);
    throw TRefusal("the two passwords do not match");
  }
  AssignPasswordLine(First, Password, "the password typed");
}
