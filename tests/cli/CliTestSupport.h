#pragma once
// Runs the real sealwise-cli and keeps the files of a test in a scratch folder. On POSIX the tool
// runs without a controlling terminal, or on a pseudo-terminal; on Windows without a console, and
// the tests that need a terminal or POSIX process control skip, naming why.
#ifdef _WIN32
#include <windows.h>

#include <thread>
#else
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/PrivateTempFolder.h"
#include "platform/Utf16.h"
#include "support/ChildProcess.h"
#ifndef _WIN32
#include "support/AsOtherUser.h"
#endif
#include "support/FileBytes.h"

namespace cli_test {

namespace fs = std::filesystem;

// Why a test has no Windows meaning here.
constexpr const char* NoPseudoTerminals =
    "Windows has no pseudo-terminals: the console prompt (CONIN$ without echo) is not driven by a test";
constexpr const char* NoSignals =
    "POSIX signals; on Windows a kill is TerminateProcess (KilledRunLeavesNothing) and Ctrl+C a console event";
constexpr const char* NoFileSizeLimit = "file-size limits (setrlimit) are POSIX's";
constexpr const char* NoProcessFiles = "/proc and SIGSTOP are Linux's";
constexpr const char* NoSmallDisk = "a small file system for a full disk needs a Linux mount namespace";
constexpr const char* NoPosixModes = "POSIX modes; Windows keeps attributes and access lists (tests/platform)";
constexpr const char* NoDevices = "/dev/zero and /dev/stdin are POSIX's";

// Names are UTF-16 on Windows, bytes elsewhere.
constexpr bool NamesAreUtf16 = sizeof(fs::path::value_type) == 2;

// At the start of a test that drives the tool on a pseudo-terminal.
#ifdef _WIN32
#define SKIP_WITHOUT_PSEUDO_TERMINALS() GTEST_SKIP() << cli_test::NoPseudoTerminals
#else
#define SKIP_WITHOUT_PSEUDO_TERMINALS() static_cast<void>(0)
#endif

struct TCliResult {
  int ExitCode = -1;  // -1 when ended by a signal
  int Signal = 0;
  std::string Out;
  std::string Err;
};

struct TCliOptions {
  std::string Stdin;
  std::optional<std::uint64_t> FileSizeLimit;  // POSIX
  fs::path WorkingFolder;
  std::string StdinFile;        // read as standard input instead of Stdin
  std::string StdoutFile;       // appended to instead of collecting standard output
  bool NoUnnamedFiles = false;  // every folder refuses unnamed files, as FUSE mounts do (POSIX)
  int IgnoredSignal = 0;        // inherited as ignored, as nohup leaves SIGHUP (POSIX)
  bool AsOtherUser = false;     // run as as_other_user::OtherUser instead of root (POSIX)
};

#ifdef _WIN32

// A Windows command line that CommandLineToArgvW splits back into Args.
inline std::wstring QuotedArgument(const std::string& Utf8) {
  const std::u16string Text = platform::FromUtf8(Utf8);
  const std::wstring Arg(Text.begin(), Text.end());
  if (!Arg.empty() && Arg.find_first_of(L" \t\n\v\"") == std::wstring::npos) return Arg;
  std::wstring Out = L"\"";
  for (std::size_t I = 0;; ++I) {
    std::size_t Backslashes = 0;
    for (; I < Arg.size() && Arg[I] == L'\\'; ++I) ++Backslashes;
    if (I == Arg.size()) {
      Out.append(Backslashes * 2, L'\\');
      break;
    }
    Out.append(Arg[I] == L'"' ? Backslashes * 2 + 1 : Backslashes, L'\\');
    Out += Arg[I];
  }
  return Out + L'"';
}

// The tool is built beside the test programs (tests/cli/CMakeLists.txt).
inline fs::path CliProgram() { return ProgramFolder() / SEALWISE_CLI; }

inline std::wstring CommandLine(const std::vector<std::string>& Args) {
  std::wstring Line = QuotedArgument(platform::Utf8FromPath(CliProgram()));
  for (const std::string& Arg : Args) Line += L' ' + QuotedArgument(Arg);
  return Line;
}

// A handle for the child, inherited: a file, or one end of a pipe whose other end stays here.
class TChildHandle {
 public:
  TChildHandle() = default;
  ~TChildHandle() {
    for (HANDLE Handle : {FChild, FOurs})
      if (Handle != nullptr && Handle != INVALID_HANDLE_VALUE) CloseHandle(Handle);
  }
  TChildHandle(const TChildHandle&) = delete;
  TChildHandle& operator=(const TChildHandle&) = delete;

  void OpenFile(const std::string& Name, DWORD Access, DWORD Disposition) {
    SECURITY_ATTRIBUTES Inherited{sizeof Inherited, nullptr, TRUE};
    FChild = CreateFileW(platform::PathFromUtf8(Name).c_str(), Access,
                         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, &Inherited, Disposition,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
    if (FChild == INVALID_HANDLE_VALUE) throw std::runtime_error("cannot open " + Name);
  }
  void OpenPipe(bool ChildReads) {
    SECURITY_ATTRIBUTES Inherited{sizeof Inherited, nullptr, TRUE};
    HANDLE Read = nullptr, Write = nullptr;
    if (!CreatePipe(&Read, &Write, &Inherited, 0)) throw std::runtime_error("CreatePipe");
    FChild = ChildReads ? Read : Write;
    FOurs = ChildReads ? Write : Read;
    SetHandleInformation(FOurs, HANDLE_FLAG_INHERIT, 0);
  }
  HANDLE Child() const { return FChild; }
  HANDLE Ours() const { return FOurs; }
  // After the child started: its end is its own now.
  void CloseChild() {
    CloseHandle(FChild);
    FChild = nullptr;
  }
  void CloseOurs() {
    if (FOurs != nullptr) CloseHandle(FOurs);
    FOurs = nullptr;
  }

 private:
  HANDLE FChild = nullptr;
  HANDLE FOurs = nullptr;
};

inline HANDLE StartProcess(const std::vector<std::string>& Args, const TCliOptions& Options, HANDLE Input,
                           HANDLE Output, HANDLE Error) {
  STARTUPINFOW Startup{};
  Startup.cb = sizeof Startup;
  Startup.dwFlags = STARTF_USESTDHANDLES;
  Startup.hStdInput = Input;
  Startup.hStdOutput = Output;
  Startup.hStdError = Error;
  std::wstring Line = CommandLine(Args);
  const fs::path Program = CliProgram();
  const std::wstring Folder = Options.WorkingFolder.native();
  PROCESS_INFORMATION Process{};
  // Without a console, as setsid leaves a POSIX process without a terminal.
  if (!CreateProcessW(Program.c_str(), Line.data(), nullptr, nullptr, TRUE, DETACHED_PROCESS, nullptr,
                      Folder.empty() ? nullptr : Folder.c_str(), &Startup, &Process))
    throw std::runtime_error("CreateProcessW");
  CloseHandle(Process.hThread);
  return Process.hProcess;
}

inline TCliResult WaitForCli(HANDLE Process, TCliResult Result = {}) {
  WaitForSingleObject(Process, INFINITE);
  DWORD Code = 0;
  GetExitCodeProcess(Process, &Code);
  CloseHandle(Process);
  Result.ExitCode = static_cast<int>(Code);
  return Result;
}

inline void DrainInto(HANDLE Pipe, std::string& Sink) {
  char Buffer[4096];
  DWORD Got = 0;
  while (ReadFile(Pipe, Buffer, sizeof Buffer, &Got, nullptr) && Got > 0) Sink.append(Buffer, Got);
}

// Runs the tool without a console, feeding Stdin and collecting both outputs while it runs.
inline TCliResult RunCli(std::vector<std::string> Args, const TCliOptions& Options = {}) {
  TChildHandle In, Out, Err;
  Options.StdinFile.empty() ? In.OpenPipe(true) : In.OpenFile(Options.StdinFile, GENERIC_READ, OPEN_EXISTING);
  Options.StdoutFile.empty() ? Out.OpenPipe(false)
                             : Out.OpenFile(Options.StdoutFile, FILE_APPEND_DATA | FILE_READ_ATTRIBUTES, OPEN_EXISTING);
  Err.OpenPipe(false);
  const HANDLE Process = StartProcess(Args, Options, In.Child(), Out.Child(), Err.Child());
  In.CloseChild();
  Out.CloseChild();
  Err.CloseChild();
  TCliResult Result;
  std::thread Feeder([&] {
    DWORD Put = 0;
    for (std::size_t Fed = 0; Fed < Options.Stdin.size() && In.Ours() != nullptr; Fed += Put)
      if (!WriteFile(In.Ours(), Options.Stdin.data() + Fed, static_cast<DWORD>(Options.Stdin.size() - Fed), &Put,
                     nullptr))
        break;  // the tool stopped reading
    In.CloseOurs();
  });
  std::thread Reader([&] {
    if (Out.Ours() != nullptr) DrainInto(Out.Ours(), Result.Out);
  });
  DrainInto(Err.Ours(), Result.Err);
  Reader.join();
  Feeder.join();
  return WaitForCli(Process, std::move(Result));
}

// Starts the tool without a console and without waiting for it; its streams are NUL.
inline HANDLE StartCli(std::vector<std::string> Args, const TCliOptions& Options = {}) {
  TChildHandle In, Out;
  In.OpenFile("NUL", GENERIC_READ, OPEN_EXISTING);
  Out.OpenFile("NUL", GENERIC_WRITE, OPEN_EXISTING);
  return StartProcess(Args, Options, In.Child(), Out.Child(), Out.Child());
}

// No pseudo-terminals: the tests that use one skip first (NoPseudoTerminals).
class TCliOnTerminal {
 public:
  explicit TCliOnTerminal(std::vector<std::string>, const TCliOptions& = {}) {
    throw std::logic_error(NoPseudoTerminals);
  }
  bool WaitFor(const std::string&) { return false; }
  void Type(const std::string&) {}
  TCliResult Finish() { return {}; }
};

#else

inline std::vector<char*> ArgVector(std::vector<std::string>& Args) {
  std::vector<char*> Argv;
  static std::string Program = SEALWISE_CLI;
  Argv.push_back(Program.data());
  for (std::string& Arg : Args) Argv.push_back(Arg.data());
  Argv.push_back(nullptr);
  return Argv;
}

inline void RedirectTo(const std::string& Name, int Flags, int Fd) {
  if (Name.empty()) return;
  int File = open(Name.c_str(), Flags);
  if (File < 0 || dup2(File, Fd) < 0) _exit(127);
  close(File);
}

// A sanitizer's runtime wants to be loaded first; the preloaded library is not instrumented.
inline void PreloadNoUnnamedFiles() {
  setenv("LD_PRELOAD", SEALWISE_REFUSE_UNNAMED_FILES, 1);
  const char* Sanitizer = getenv("ASAN_OPTIONS");
  setenv("ASAN_OPTIONS", (std::string(Sanitizer ? Sanitizer : "") + ":verify_asan_link_order=0").c_str(), 1);
}

[[noreturn]] inline void ExecCli(std::vector<std::string> Args, const TCliOptions& Options) {
  if (Options.NoUnnamedFiles) PreloadNoUnnamedFiles();
  RedirectTo(Options.StdinFile, O_RDONLY, 0);
  RedirectTo(Options.StdoutFile, O_WRONLY | O_APPEND, 1);
  if (Options.FileSizeLimit) {
    rlimit Limit{*Options.FileSizeLimit, *Options.FileSizeLimit};
    setrlimit(RLIMIT_FSIZE, &Limit);
  }
  if (Options.IgnoredSignal != 0) signal(Options.IgnoredSignal, SIG_IGN);
  if (!Options.WorkingFolder.empty() && chdir(Options.WorkingFolder.c_str()) != 0) _exit(127);
  if (Options.AsOtherUser && !as_other_user::BecomeOtherUser()) _exit(127);
  std::vector<char*> Argv = ArgVector(Args);
  execv(Argv[0], Argv.data());
  _exit(127);
}

inline TCliResult WaitForCli(pid_t Pid, TCliResult Result = {}) {
  int Status = 0;
  while (waitpid(Pid, &Status, 0) < 0 && errno == EINTR) {
  }
  if (WIFEXITED(Status)) Result.ExitCode = WEXITSTATUS(Status);
  if (WIFSIGNALED(Status)) Result.Signal = WTERMSIG(Status);
  return Result;
}

// Runs the tool without a controlling terminal, feeding Stdin and collecting both outputs while
// it runs, so that large inputs and outputs pass through the pipes.
inline TCliResult RunCli(std::vector<std::string> Args, const TCliOptions& Options = {}) {
  int In[2], Out[2], Err[2];
  if (pipe(In) || pipe(Out) || pipe(Err)) throw std::runtime_error("pipe");
  pid_t Pid = fork();
  if (Pid == 0) {
    setsid();
    dup2(In[0], 0);
    dup2(Out[1], 1);
    dup2(Err[1], 2);
    for (int Fd : {In[0], In[1], Out[0], Out[1], Err[0], Err[1]}) close(Fd);
    ExecCli(std::move(Args), Options);
  }
  close(In[0]);
  close(Out[1]);
  close(Err[1]);
  signal(SIGPIPE, SIG_IGN);
  fcntl(In[1], F_SETFL, O_NONBLOCK);
  std::size_t Fed = 0;
  TCliResult Result;
  pollfd Fds[3] = {{Out[0], POLLIN, 0}, {Err[0], POLLIN, 0}, {In[1], POLLOUT, 0}};
  std::string* Sinks[2] = {&Result.Out, &Result.Err};
  int Open = 2;
  while (Open > 0) {
    if (Fds[2].fd >= 0 && Fed == Options.Stdin.size()) {
      close(Fds[2].fd);
      Fds[2].fd = -1;
    }
    poll(Fds, 3, -1);
    if (Fds[2].fd >= 0 && Fds[2].revents != 0) {
      ssize_t Count = write(Fds[2].fd, Options.Stdin.data() + Fed, Options.Stdin.size() - Fed);
      if (Count > 0)
        Fed += static_cast<std::size_t>(Count);
      else if (errno != EAGAIN && errno != EINTR)
        Fed = Options.Stdin.size();  // the tool stopped reading
    }
    for (int I = 0; I < 2; ++I) {
      if (Fds[I].fd < 0 || Fds[I].revents == 0) continue;
      char Buffer[4096];
      ssize_t Count = read(Fds[I].fd, Buffer, sizeof Buffer);
      if (Count > 0) {
        Sinks[I]->append(Buffer, static_cast<std::size_t>(Count));
      } else {
        close(Fds[I].fd);
        Fds[I].fd = -1;
        --Open;
      }
    }
  }
  return WaitForCli(Pid, std::move(Result));
}

// Starts the tool without a controlling terminal and without waiting for it.
inline pid_t StartCli(std::vector<std::string> Args, const TCliOptions& Options = {}) {
  pid_t Pid = fork();
  if (Pid == 0) {
    setsid();
    int Null = open("/dev/null", O_RDWR);
    for (int Fd : {0, 1, 2}) dup2(Null, Fd);
    ExecCli(std::move(Args), Options);
  }
  return Pid;
}

// A tool on a pseudo-terminal: it is the controlling terminal and the standard streams, except
// those that Options redirect to files.
class TCliOnTerminal {
 public:
  explicit TCliOnTerminal(std::vector<std::string> Args, const TCliOptions& Options = {}) {
    FPid = forkpty(&FMaster, nullptr, nullptr, nullptr);
    if (FPid < 0) throw std::runtime_error("forkpty");
    if (FPid == 0) ExecCli(std::move(Args), Options);
  }
  ~TCliOnTerminal() {
    if (FMaster >= 0) close(FMaster);
  }

  // Reads the terminal until Text has appeared (true) or the tool has closed it (false).
  bool WaitFor(const std::string& Text) {
    while (FScreen.find(Text, FSeen) == std::string::npos)
      if (!ReadMore()) return false;
    FSeen = FScreen.find(Text, FSeen) + Text.size();
    return true;
  }
  void Type(const std::string& Text) { (void)!write(FMaster, Text.data(), Text.size()); }
  // Reads the terminal to its end and waits for the tool; Err holds all it showed.
  TCliResult Finish() {
    while (ReadMore()) {
    }
    TCliResult Result;
    Result.Err = FScreen;
    return WaitForCli(FPid, std::move(Result));
  }
  int Master() const { return FMaster; }

 private:
  pid_t FPid = -1;
  int FMaster = -1;
  // False at the end of the terminal's output, or when the tool stays silent for 20 seconds.
  bool ReadMore() {
    pollfd Fd{FMaster, POLLIN, 0};
    if (poll(&Fd, 1, 20000) <= 0) return false;
    char Buffer[4096];
    ssize_t Count = read(FMaster, Buffer, sizeof Buffer);
    if (Count <= 0) return false;
    FScreen.append(Buffer, static_cast<std::size_t>(Count));
    return true;
  }

  std::string FScreen;
  std::size_t FSeen = 0;
};

#endif

// A fresh folder for one test, removed with everything in it afterwards. Names in it are ASCII,
// so that a name as UTF-8 text and as a path are the same on every platform.
class TScratchFolder {
 public:
  TScratchFolder() : FFolder(fs::temp_directory_path()) {}
  std::string operator/(const std::string& Name) const { return platform::Utf8FromPath(FFolder.Path() / Name); }
  const fs::path& Path() const { return FFolder.Path(); }
  // Names in the folder, to show that nothing was left behind or created.
  std::set<std::string> Names() const {
    std::set<std::string> Result;
    for (const auto& Entry : fs::directory_iterator(Path()))
      Result.insert(platform::Utf8FromPath(Entry.path().filename()));
    return Result;
  }

 private:
  platform::PrivateTempFolder FFolder;
};

using filebytes::ReadFile;
using filebytes::WriteFile;

inline std::string PatternBytes(std::size_t Size) {
  std::string Bytes(Size, '\0');
  for (std::size_t I = 0; I < Size; ++I) Bytes[I] = static_cast<char>((I * 131 + I / 251) & 0xFF);
  return Bytes;
}

}  // namespace cli_test
