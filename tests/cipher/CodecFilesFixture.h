/*
 * Gives each GoogleTest case an empty folder in the system's temporary directory and helpers that
 * take file names relative to it. The folder exists from SetUp to TearDown, so the helpers belong
 * in the test body.
 */
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "CodecFixture.h"
#include "platform/Utf16.h"
#include "support/FileBytes.h"

// A codec and a scratch folder of its own for each test of the file operations.
class CodecFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id separates test programs that run at once, and the test's name separates the
    // tests of one program.
    Folder = std::filesystem::temp_directory_path() / ("sealwise-codec-files-" + std::to_string(::getpid()) + "-" +
                                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // A run that was cut short may have left files under the same name, which would show up in
    // Listing.
    std::filesystem::remove_all(Folder);
    std::filesystem::create_directories(Folder);
  }
  void TearDown() override { std::filesystem::remove_all(Folder); }

  std::u16string Name(const char* File) const { return platform::FromPath(Folder / File); }
  void Write(const char* File, const Bytes& Data) const { filebytes::WriteBytes(Folder / File, Data); }
  Bytes Read(const char* File) const { return filebytes::ReadBytes(Folder / File); }
  bool Exists(const char* File) const { return std::filesystem::exists(Folder / File); }
  // The names in the folder, sorted.
  std::vector<std::string> Listing() const {
    std::vector<std::string> Names;
    for (const auto& Entry : std::filesystem::directory_iterator(Folder))
      Names.push_back(platform::Utf8FromPath(Entry.path().filename()));
    // The iterator promises no order; sorting lets a test compare with a fixed list.
    std::sort(Names.begin(), Names.end());
    return Names;
  }

  std::filesystem::path Folder;
  CodecSetup Setup;
};
