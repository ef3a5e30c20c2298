#pragma once
// A child process that a test starts and kills, talking to it over its standard input and output.
#include <filesystem>
#include <string>
#ifdef _WIN32
#include <windows.h>
#else
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#endif

// The folder of the running test program, where the programs it starts are built.
inline std::filesystem::path ProgramFolder() {
#ifdef _WIN32
  wchar_t Name[MAX_PATH];
  return std::filesystem::path(std::wstring(Name, GetModuleFileNameW(nullptr, Name, MAX_PATH))).parent_path();
#else
  return std::filesystem::read_symlink("/proc/self/exe").parent_path();
#endif
}

class TChildProcess {
 public:
  // Starts Program with one argument; Started() tells whether it runs.
  TChildProcess(const std::filesystem::path& Program, const std::string& Argument) {
#ifdef _WIN32
    SECURITY_ATTRIBUTES Inherited{sizeof Inherited, nullptr, TRUE};
    HANDLE ChildInput = nullptr;
    HANDLE ChildOutput = nullptr;
    if (!CreatePipe(&ChildInput, &FInput, &Inherited, 0) || !CreatePipe(&FOutput, &ChildOutput, &Inherited, 0)) return;
    SetHandleInformation(FInput, HANDLE_FLAG_INHERIT, 0);
    SetHandleInformation(FOutput, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOW Startup{};
    Startup.cb = sizeof Startup;
    Startup.dwFlags = STARTF_USESTDHANDLES;
    Startup.hStdInput = ChildInput;
    Startup.hStdOutput = ChildOutput;
    Startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    std::wstring CommandLine = L"\"" + Program.native() + L"\" " + std::wstring(Argument.begin(), Argument.end());
    PROCESS_INFORMATION Process{};
    if (CreateProcessW(Program.c_str(), CommandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &Startup,
                       &Process)) {
      FProcess = Process.hProcess;
      CloseHandle(Process.hThread);
    }
    CloseHandle(ChildInput);
    CloseHandle(ChildOutput);
#else
    int Input[2];
    int Output[2];
    if (::pipe(Input) != 0 || ::pipe(Output) != 0) return;
    FPid = ::fork();
    if (FPid == 0) {
      ::dup2(Input[0], 0);
      ::dup2(Output[1], 1);
      ::execl(Program.c_str(), Program.c_str(), Argument.c_str(), static_cast<char*>(nullptr));
      ::_exit(127);
    }
    ::close(Input[0]);
    ::close(Output[1]);
    FInput = Input[1];
    FOutput = Output[0];
#endif
  }
  ~TChildProcess() {
    Kill();
#ifdef _WIN32
    if (FInput) CloseHandle(FInput);
    if (FOutput) CloseHandle(FOutput);
#else
    if (FInput >= 0) ::close(FInput);
    if (FOutput >= 0) ::close(FOutput);
#endif
  }
  TChildProcess(const TChildProcess&) = delete;
  TChildProcess& operator=(const TChildProcess&) = delete;

  bool Started() const {
#ifdef _WIN32
    return FProcess != nullptr;
#else
    return FPid > 0;
#endif
  }

  void Send(const std::string& Line) {
    const std::string Text = Line + "\n";
#ifdef _WIN32
    DWORD Put = 0;
    WriteFile(FInput, Text.data(), static_cast<DWORD>(Text.size()), &Put, nullptr);
#else
    (void)!::write(FInput, Text.data(), Text.size());
#endif
  }

  // One line of its output without the line break; what there is when it ends first.
  std::string ReadLine() {
    std::string Line;
    char Byte = 0;
    while (ReadByte(Byte) && Byte != '\n') {
      if (Byte != '\r') Line += Byte;
    }
    return Line;
  }

  // Kills it as the system kills a process, with no chance to clean up, and waits for its end.
  void Kill() {
#ifdef _WIN32
    if (FProcess == nullptr) return;
    TerminateProcess(FProcess, 9);
    WaitForSingleObject(FProcess, INFINITE);
    CloseHandle(FProcess);
    FProcess = nullptr;
#else
    if (FPid <= 0) return;
    ::kill(FPid, SIGKILL);
    ::waitpid(FPid, nullptr, 0);
    FPid = -1;
#endif
  }

 private:
  bool ReadByte(char& Byte) {
#ifdef _WIN32
    DWORD Got = 0;
    return ReadFile(FOutput, &Byte, 1, &Got, nullptr) && Got == 1;
#else
    return ::read(FOutput, &Byte, 1) == 1;
#endif
  }

#ifdef _WIN32
  HANDLE FProcess = nullptr;
  HANDLE FInput = nullptr;
  HANDLE FOutput = nullptr;
#else
  pid_t FPid = -1;
  int FInput = -1;
  int FOutput = -1;
#endif
};
