#include <QFile>
#include <cstdio>

#include "platform/TerminationCleanup.h"
#include "ui/MainFrm.h"
#include "ui/SealwiseApplication.h"
#include "ui/StartArguments.h"

namespace {

std::vector<std::string> ArgumentList(int argc, char** argv) { return {argv, argv + argc}; }

QStringList FileNameList(const std::vector<std::string>& Names) {
  QStringList List;
  for (const std::string& Name : Names) List.append(QFile::decodeName(Name.c_str()));
  return List;
}

int Answer(const TStartRequest& Request) {
  std::fputs(Request.Output.c_str(), *Request.ExitCode == 0 ? stdout : stderr);
  return *Request.ExitCode;
}

}  // namespace

int main(int argc, char* argv[]) {
  // A termination ends the window's work and removes the file it was writing.
  platform::InstallTerminationCleanup();
  if (const TStartRequest Early = ReadStartArguments(ArgumentList(argc, argv), false); Early.ExitCode)
    return Answer(Early);
  TSealwiseApplication Application(argc, argv);
  // The toolkit has taken its own options out of argv.
  const TStartRequest Request = ReadStartArguments(ArgumentList(argc, argv), true);
  if (Request.ExitCode) return Answer(Request);
  TMainFrmForm MainFrm;
  if (!Request.FileNames.empty()) MainFrm.StartWithFiles(FileNameList(Request.FileNames));
  MainFrm.show();
  return Application.exec();
}
