/*
 * Checks that platform::EnvironmentVariable returns UTF-8 and tells an empty variable from an
 * unset one.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include "platform/EnvironmentVariable.h"

namespace {

// Read in UTF-16, a value holds what the ANSI code page cannot.
TEST(EnvironmentVariable, AValueBeyondTheAnsiCodePageComesAsUtf8) {
  ASSERT_TRUE(SetEnvironmentVariableW(L"SEALWISE_TEST_VALUE", L"j\u00F6rg \u65E5\u672C \U0001F600"));
  EXPECT_EQ(platform::EnvironmentVariable("SEALWISE_TEST_VALUE"),
            "j\xC3\xB6rg \xE6\x97\xA5\xE6\x9C\xAC \xF0\x9F\x98\x80");
  ASSERT_TRUE(SetEnvironmentVariableW(L"SEALWISE_TEST_VALUE", L""));
  EXPECT_EQ(platform::EnvironmentVariable("SEALWISE_TEST_VALUE"), "");
  // A null value deletes the variable, so the result is nullopt rather than "", and later tests do
  // not find it set.
  ASSERT_TRUE(SetEnvironmentVariableW(L"SEALWISE_TEST_VALUE", nullptr));
  EXPECT_EQ(platform::EnvironmentVariable("SEALWISE_TEST_VALUE"), std::nullopt);
}

}  // namespace
