// A window program typed in a console without redirection writes into that console; a stream that
// is redirected keeps going where it was sent.
#include <gtest/gtest.h>
#include <windows.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/PrivateTempFolder.h"
#include "support/ChildProcess.h"
#include "support/Wine.h"

namespace {

// What the writer writes to standard output (0) or error (1). wine's C runtime keeps the streams of
// a window program without a console, which the runtime of Windows reopens.
std::vector<std::string> Lines(int Stream) {
  const std::string Name = Stream == 0 ? "output" : "error";
  std::vector<std::string> Result{Name + " through the handle"};
  if (!RunsOnWine()) Result.push_back(Name + " through the runtime");
  return Result;
}

std::string Contents(const std::filesystem::path& File) {
  std::ifstream Stream(File, std::ios::binary);
  return {std::istreambuf_iterator<char>(Stream), std::istreambuf_iterator<char>()};
}

// Each test has a console of its own, as a shell's, whose screen it reads back.
class ParentConsole : public testing::Test {
 protected:
  void SetUp() override {
    for (int i = 0; i < 3; ++i) FSaved[i] = GetStdHandle(Streams[i]);
    FreeConsole();
    ASSERT_TRUE(AllocConsole());
    FScreen = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &Inherited,
                          OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(FScreen, INVALID_HANDLE_VALUE);
  }
  void TearDown() override {
    if (FScreen != INVALID_HANDLE_VALUE) CloseHandle(FScreen);
    FreeConsole();
    for (int i = 0; i < 3; ++i) SetStdHandle(Streams[i], FSaved[i]);
  }

  // The writer's exit code; Startup gives its standard handles, or none. Windows attaches no
  // console to a window program it starts (wine would attach the parent's): DETACHED_PROCESS does
  // the same.
  DWORD RunWriter(STARTUPINFOW Startup, BOOL InheritHandles) {
    const std::filesystem::path Program = ProgramFolder() / "platform_parent_console_writer.exe";
    std::wstring CommandLine = L"\"" + Program.native() + L"\"";
    Startup.cb = sizeof Startup;
    PROCESS_INFORMATION Process{};
    if (!CreateProcessW(Program.c_str(), CommandLine.data(), nullptr, nullptr, InheritHandles, DETACHED_PROCESS,
                        nullptr, nullptr, &Startup, &Process))
      return GetLastError() + 1000;
    WaitForSingleObject(Process.hProcess, 60000);
    DWORD ExitCode = 0;
    GetExitCodeProcess(Process.hProcess, &ExitCode);
    CloseHandle(Process.hProcess);
    CloseHandle(Process.hThread);
    return ExitCode;
  }

  // The console's screen, its rows one a line without their trailing blanks.
  std::string ScreenText() {
    CONSOLE_SCREEN_BUFFER_INFO Info{};
    if (!GetConsoleScreenBufferInfo(FScreen, &Info))
      return "(the console has no screen: under wine a new console needs an X display)";
    std::wstring Cells(static_cast<std::size_t>(Info.dwSize.X) * Info.dwSize.Y, L' ');
    DWORD Read = 0;
    ReadConsoleOutputCharacterW(FScreen, Cells.data(), static_cast<DWORD>(Cells.size()), {0, 0}, &Read);
    std::string Text;
    for (DWORD i = 0; i < Read; ++i) {
      Text += Cells[i] < 0x80 ? static_cast<char>(Cells[i]) : '?';
      if ((i + 1) % Info.dwSize.X != 0) continue;
      Text.erase(Text.find_last_not_of(' ') + 1);
      Text += '\n';
    }
    return Text.erase(Text.find_last_not_of('\n') + 1);
  }

  HANDLE OutputFile(const std::filesystem::path& Name) {
    return CreateFileW(Name.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &Inherited, CREATE_ALWAYS, 0, nullptr);
  }

  static constexpr DWORD Streams[] = {STD_INPUT_HANDLE, STD_OUTPUT_HANDLE, STD_ERROR_HANDLE};
  SECURITY_ATTRIBUTES Inherited{sizeof Inherited, nullptr, TRUE};
  HANDLE FSaved[3] = {};
  HANDLE FScreen = INVALID_HANDLE_VALUE;
  platform::PrivateTempFolder Folder;
};

TEST_F(ParentConsole, AProgramGivenNoStreamsWritesIntoTheConsole) {
  EXPECT_EQ(RunWriter({}, FALSE), 0u);
  const std::string Screen = ScreenText();
  for (int Stream = 0; Stream < 2; ++Stream)
    for (const std::string& Line : Lines(Stream))
      EXPECT_NE(Screen.find(Line), std::string::npos) << Line << "\n" << Screen;
}

// As a shell hands over its own streams to a program: the console's, or a file for a redirection.
TEST_F(ParentConsole, ARedirectedStreamStaysWhereItWasSentAndTheOtherGoesToTheConsole) {
  struct Case {
    bool OutputToFile;
    bool ErrorToFile;
  };
  for (const Case C : {Case{false, false}, Case{true, false}, Case{false, true}, Case{true, true}}) {
    SCOPED_TRACE(testing::Message() << "output to a file " << C.OutputToFile << ", error to a file " << C.ErrorToFile);
    TearDown();
    SetUp();
    const std::filesystem::path OutputName = Folder.Path() / "output.txt";
    const std::filesystem::path ErrorName = Folder.Path() / "error.txt";
    STARTUPINFOW Startup{};
    Startup.dwFlags = STARTF_USESTDHANDLES;
    Startup.hStdInput = FScreen;
    Startup.hStdOutput = C.OutputToFile ? OutputFile(OutputName) : FScreen;
    Startup.hStdError = C.ErrorToFile ? OutputFile(ErrorName) : FScreen;
    EXPECT_EQ(RunWriter(Startup, TRUE), 0u);
    if (C.OutputToFile) CloseHandle(Startup.hStdOutput);
    if (C.ErrorToFile) CloseHandle(Startup.hStdError);

    const std::string Screen = ScreenText();
    const std::string InFile[] = {C.OutputToFile ? Contents(OutputName) : "", C.ErrorToFile ? Contents(ErrorName) : ""};
    const bool ToFile[] = {C.OutputToFile, C.ErrorToFile};
    for (int Stream = 0; Stream < 2; ++Stream) {
      for (const std::string& Line : Lines(Stream)) {
        EXPECT_EQ(Screen.find(Line) != std::string::npos, !ToFile[Stream]) << Line << "\n" << Screen;
        EXPECT_EQ(InFile[Stream].find(Line) != std::string::npos, ToFile[Stream]) << Line;
      }
    }
  }
}

}  // namespace
