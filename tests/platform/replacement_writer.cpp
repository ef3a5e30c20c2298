// Started by test_replacement_kill: reads a target's name (UTF-8) from its standard input, opens
// new content for it with the naming of its argument ("named" or "unnamed"), writes into it, says
// "writing" and waits to be killed.
#include <chrono>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

#include "platform/ReplacementFile.h"
#include "platform/Utf16.h"

int main(int argc, char** argv) {
  using platform::TemporaryNaming;
  const TemporaryNaming Naming =
      argc > 1 && std::string(argv[1]) == "named" ? TemporaryNaming::Named : TemporaryNaming::UnnamedFirst;
  std::string Name;
  std::getline(std::cin, Name);
  platform::ReplacementFile File;
  if (File.Open(platform::ToPath(platform::FromUtf8(Name)), platform::TargetLink::Follow, Naming) != 0) {
    std::cout << "cannot open" << std::endl;
    return 1;
  }
  const std::vector<char> Bytes(1 << 20, 'x');
  if (File.Write(Bytes.data(), static_cast<std::int64_t>(Bytes.size())).Error != 0) {
    std::cout << "cannot write" << std::endl;
    return 1;
  }
  std::cout << "writing" << std::endl;
  std::this_thread::sleep_for(std::chrono::minutes(1));
  return 2;
}
