#include <QCoreApplication>
#include <QFile>

#include "platform/ParentConsole.h"
#include "platform/StandardStreams.h"
#include "platform/TerminationCleanup.h"
#include "ui/MainFrm.h"
#include "ui/SealwiseApplication.h"
#include "ui/StartArguments.h"

namespace {

std::vector<std::string> ArgumentList(int argc, char** argv) { return {argv, argv + argc}; }

// The arguments the toolkit has left. On Windows argv holds them in the ANSI code page, which
// loses characters; the toolkit's list is the UTF-16 command line less its own options, given here
// as UTF-8.
std::vector<std::string> ToolkitArguments([[maybe_unused]] int argc, [[maybe_unused]] char** argv) {
#ifdef _WIN32
  std::vector<std::string> Arguments;
  for (const QString& Argument : QCoreApplication::arguments()) Arguments.push_back(Argument.toStdString());
  return Arguments;
#else
  return ArgumentList(argc, argv);
#endif
}

// A file name of ToolkitArguments: UTF-8 on Windows, the file system's bytes elsewhere.
QStringList FileNameList(const std::vector<std::string>& Names) {
  QStringList List;
#ifdef _WIN32
  for (const std::string& Name : Names) List.append(QString::fromStdString(Name));
#else
  for (const std::string& Name : Names) List.append(QFile::decodeName(Name.c_str()));
#endif
  return List;
}

int Answer(const TStartRequest& Request) {
  platform::AttachParentConsole();
  if (*Request.ExitCode == 0)
    platform::WriteStandardOutput(Request.Output);
  else
    platform::WriteStandardError(Request.Output);
  return *Request.ExitCode;
}

}  // namespace

int main(int argc, char* argv[]) {
  // A termination ends the window's work and removes the file it was writing.
  platform::InstallTerminationCleanup();
  if (const TStartRequest Early = ReadStartArguments(ArgumentList(argc, argv), false); Early.ExitCode)
    return Answer(Early);
  TSealwiseApplication Application(argc, argv);
  const TStartRequest Request = ReadStartArguments(ToolkitArguments(argc, argv), true);
  if (Request.ExitCode) return Answer(Request);
  TMainFrmForm MainFrm;
  if (!Request.FileNames.empty()) MainFrm.StartWithFiles(FileNameList(Request.FileNames));
  MainFrm.show();
  return Application.exec();
}
