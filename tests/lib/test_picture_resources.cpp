/*
 * Looks up embedded pictures by name and checks their PNG framing and size directly in the bytes,
 * without decoding the image.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>

#include "lib/PictureResources.h"

namespace {

// The most significant byte comes first, so 00 00 00 18 gives 24. The caller must make sure that
// four bytes follow Offset.
std::uint32_t BigEndian32(std::span<const std::uint8_t> Bytes, std::size_t Offset) {
  return (std::uint32_t{Bytes[Offset]} << 24) | (std::uint32_t{Bytes[Offset + 1]} << 16) |
         (std::uint32_t{Bytes[Offset + 2]} << 8) | std::uint32_t{Bytes[Offset + 3]};
}

TEST(PictureResource, EveryPictureOfTheWindowsIsA24By24Png) {
  constexpr std::array<std::uint8_t, 8> Signature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  for (const char* Name : {"NEW_24", "COPY_24", "WARNING_24", "CHECKED_24", "CRYPT_24", "DECRYPT_24", "REFRESH_24",
                           "OK_24", "CANCEL_24"}) {
    SCOPED_TRACE(Name);
    const auto Bytes = PictureResource(Name);
    // The signature takes 8 bytes and the IHDR chunk 25, so the fixed offsets below lie inside the
    // data.
    ASSERT_GT(Bytes.size(), 33u);
    EXPECT_TRUE(std::equal(Signature.begin(), Signature.end(), Bytes.begin()));
    EXPECT_EQ(std::string(Bytes.begin() + 12, Bytes.begin() + 16), "IHDR");
    EXPECT_EQ(BigEndian32(Bytes, 16), 24u);
    EXPECT_EQ(BigEndian32(Bytes, 20), 24u);
    // The closing chunk has no data: its type is followed by just the 4-byte checksum.
    EXPECT_EQ(std::string(Bytes.end() - 8, Bytes.end() - 4), "IEND");
  }
}

TEST(PictureResource, AnUnknownNameRaisesResourceNotFound) {
  EXPECT_THROW(PictureResource("MISSING_24"), EResourceNotFound);
  // Names are matched with case.
  EXPECT_THROW(PictureResource("new_24"), EResourceNotFound);
  EXPECT_THROW(PictureResource(""), EResourceNotFound);
}

}  // namespace
