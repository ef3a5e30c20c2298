#pragma once
// Runs the real sealwise-cli and keeps the files of a test in a scratch folder.
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/AsOtherUser.h"
#include "support/FileBytes.h"

namespace cli_test {

namespace fs = std::filesystem;

struct TCliResult {
  int ExitCode = -1;  // -1 when ended by a signal
  int Signal = 0;
  std::string Out;
  std::string Err;
};

struct TCliOptions {
  std::string Stdin;
  rlim_t FileSizeLimit = RLIM_INFINITY;
  fs::path WorkingFolder;
  std::string StdinFile;        // read as standard input instead of Stdin
  std::string StdoutFile;       // appended to instead of collecting standard output
  bool NoUnnamedFiles = false;  // every folder refuses unnamed files, as FUSE mounts do
  int IgnoredSignal = 0;        // inherited as ignored, as nohup leaves SIGHUP
  bool AsOtherUser = false;     // run as as_other_user::OtherUser instead of root
};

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
  if (Options.FileSizeLimit != RLIM_INFINITY) {
    rlimit Limit{Options.FileSizeLimit, Options.FileSizeLimit};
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

// A fresh folder for one test, removed with everything in it afterwards.
class TScratchFolder {
 public:
  TScratchFolder() {
    std::string Template = (fs::temp_directory_path() / "sealwise-cli-test-XXXXXX").string();
    if (!mkdtemp(Template.data())) throw std::runtime_error("mkdtemp");
    FPath = Template;
  }
  ~TScratchFolder() {
    std::error_code Ignored;
    fs::remove_all(FPath, Ignored);
  }
  std::string operator/(const std::string& Name) const { return (FPath / Name).string(); }
  const fs::path& Path() const { return FPath; }
  // Names in the folder, to show that nothing was left behind or created.
  std::set<std::string> Names() const {
    std::set<std::string> Result;
    for (const auto& Entry : fs::directory_iterator(FPath)) Result.insert(Entry.path().filename().string());
    return Result;
  }

 private:
  fs::path FPath;
};

using filebytes::ReadFile;
using filebytes::WriteFile;

inline std::string PatternBytes(std::size_t Size) {
  std::string Bytes(Size, '\0');
  for (std::size_t I = 0; I < Size; ++I) Bytes[I] = static_cast<char>((I * 131 + I / 251) & 0xFF);
  return Bytes;
}

}  // namespace cli_test
