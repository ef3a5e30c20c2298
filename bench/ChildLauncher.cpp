/*
 * Forks a helper that starts programs on request and talks to it over two pipes. Run sends the
 * argument count, then each argument as its length and bytes; Serve, looping in the helper, forks
 * and executes the program, waits for it and answers with a Result. Both processes run the same
 * program image, so integers and the Result cross as raw bytes.
 */
#include "ChildLauncher.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <stdexcept>

namespace {

void WriteAll(int fd, const void* data, std::size_t size) {
  const auto* p = static_cast<const char*>(data);
  while (size > 0) {
    const ssize_t n = write(fd, p, size);
    if (n <= 0) throw std::runtime_error("launcher pipe write failed");
    p += n;
    size -= static_cast<std::size_t>(n);
  }
}

bool ReadAll(int fd, void* data, std::size_t size) {
  auto* p = static_cast<char*>(data);
  while (size > 0) {
    const ssize_t n = read(fd, p, size);
    // Zero is the end of the pipe, so false covers a closed far end as well as an error, possibly
    // after part of the data has arrived.
    if (n <= 0) return false;
    p += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

void WriteString(int fd, const std::string& s) {
  const std::uint32_t size = static_cast<std::uint32_t>(s.size());
  WriteAll(fd, &size, sizeof size);
  WriteAll(fd, s.data(), s.size());
}

bool ReadString(int fd, std::string& s) {
  std::uint32_t size = 0;
  if (!ReadAll(fd, &size, sizeof size)) return false;
  s.resize(size);
  return ReadAll(fd, s.data(), size);
}

}  // namespace

ChildLauncher::ChildLauncher() {
  int down[2], up[2];
  if (pipe(down) != 0 || pipe(up) != 0) throw std::runtime_error("pipe failed");
  FHelper = fork();
  if (FHelper < 0) throw std::runtime_error("fork failed");
  if (FHelper == 0) {
    // If the helper kept this write end of its own request pipe, it would never see the end of
    // file that stops Serve.
    close(down[1]);
    close(up[0]);
    FToHelper = up[1];
    FFromHelper = down[0];
    Serve();
  }
  close(down[0]);
  close(up[1]);
  FToHelper = down[1];
  FFromHelper = up[0];
}

ChildLauncher::~ChildLauncher() {
  // Must come before waitpid: the end of file makes Serve leave its loop and exit, otherwise each
  // process would wait for the other.
  close(FToHelper);
  close(FFromHelper);
  waitpid(FHelper, nullptr, 0);
}

ChildLauncher::Result ChildLauncher::Run(const std::vector<std::string>& argv) {
  const std::uint32_t count = static_cast<std::uint32_t>(argv.size());
  WriteAll(FToHelper, &count, sizeof count);
  for (const auto& a : argv) WriteString(FToHelper, a);
  Result result;
  if (!ReadAll(FFromHelper, &result, sizeof result)) throw std::runtime_error("launcher died");
  return result;
}

// In the helper (FToHelper and FFromHelper are its ends): one request, one child, one answer.
void ChildLauncher::Serve() {
  std::uint32_t count = 0;
  while (ReadAll(FFromHelper, &count, sizeof count)) {
    std::vector<std::string> args(count);
    for (auto& a : args)
      if (!ReadString(FFromHelper, a)) _exit(1);
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
      execvp(argv[0], argv.data());
      // Reached only when execvp fails; the nonzero code arrives in Run as succeeded == false.
      _exit(127);
    }
    int status = 0;
    rusage usage{};
    // Gives the usage of this one child, where getrusage for children would keep the largest peak
    // of all children so far.
    wait4(pid, &status, 0, &usage);
    Result result;
    result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    result.peakKiB = usage.ru_maxrss;
    result.succeeded = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    WriteAll(FToHelper, &result, sizeof result);
  }
  _exit(0);
}
