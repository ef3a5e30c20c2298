#include <QCoreApplication>
#include <cstdio>

#include "ui/MainFrm.h"
#include "ui/SealwiseApplication.h"
#include "ui/StartArguments.h"

namespace {

std::vector<std::string> ArgumentList(int argc, char** argv) { return {argv, argv + argc}; }

// The arguments the toolkit has left, as UTF-8. On Windows argv holds them in the ANSI code page,
// which loses characters; the toolkit's list is the UTF-16 command line less its own options.
std::vector<std::string> ToolkitArguments([[maybe_unused]] int argc, [[maybe_unused]] char** argv) {
#ifdef _WIN32
  std::vector<std::string> Arguments;
  for (const QString& Argument : QCoreApplication::arguments()) Arguments.push_back(Argument.toStdString());
  return Arguments;
#else
  return ArgumentList(argc, argv);
#endif
}

int Answer(const TStartRequest& Request) {
  std::fputs(Request.Output.c_str(), *Request.ExitCode == 0 ? stdout : stderr);
  return *Request.ExitCode;
}

}  // namespace

int main(int argc, char* argv[]) {
  if (const TStartRequest Early = ReadStartArguments(ArgumentList(argc, argv), false); Early.ExitCode)
    return Answer(Early);
  TSealwiseApplication Application(argc, argv);
  const TStartRequest Request = ReadStartArguments(ToolkitArguments(argc, argv), true);
  if (Request.ExitCode) return Answer(Request);
  TMainFrmForm MainFrm;
  if (Request.FileName) MainFrm.StartWithFile(QString::fromStdString(*Request.FileName));
  MainFrm.show();
  return Application.exec();
}
