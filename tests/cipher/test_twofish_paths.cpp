#include <gtest/gtest.h>
#include <nettle/cbc.h>
#include <nettle/twofish.h>

#include <numeric>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "HexBytes.h"
#include "cipher/twofish/TwofishCore.h"
#include "cipher/twofish/TwofishPath.h"

namespace {

TEST(TwofishPath, EnvironmentOnlyLowersThePath) {
  using P = TTwofishPath;
  struct Case {
    P best;
    std::optional<std::string> requested;
    P chosen;
  } const cases[] = {
      {P::tpAvx512, std::nullopt, P::tpAvx512}, {P::tpAvx512, "scalar", P::tpScalar},
      {P::tpAvx512, "bmi1", P::tpBmi1},         {P::tpBmi1, "avx512", P::tpBmi1},
      {P::tpScalar, "bmi1", P::tpScalar},       {P::tpAvx512, "BMI1", P::tpAvx512},
      {P::tpAvx512, "avx2", P::tpAvx512},       {P::tpBmi1, "", P::tpBmi1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TwofishChoosePath(c.best, c.requested), c.chosen) << c.requested.value_or("(unset)");
  }
  EXPECT_LE(TwofishActivePath(), TwofishBestPath());
  EXPECT_EQ(TwofishSupportedPaths().back(), TwofishBestPath());
}

Bytes NettleCBC(bool encrypt, const Bytes& key, Bytes iv, const Bytes& in) {
  twofish_ctx ctx{};
  twofish_set_key(&ctx, key.size(), key.data());
  Bytes out(in.size());
  auto* f = reinterpret_cast<nettle_cipher_func*>(encrypt ? twofish_encrypt : twofish_decrypt);
  (encrypt ? cbc_encrypt : cbc_decrypt)(&ctx, f, 16, iv.data(), in.size(), out.data(), in.data());
  return out;
}

// Runs one path's CBC function over a copy of in placed at an odd offset, out of place or in place.
Bytes RunAt(TTwofishCBCRun run, const TTwofishSchedule& t, Bytes& cv, const Bytes& in, std::size_t offset,
            bool inPlace) {
  Bytes source(in.size() + offset), target(in.size() + offset);
  std::copy(in.begin(), in.end(), source.begin() + static_cast<std::ptrdiff_t>(offset));
  std::uint8_t* out = inPlace ? source.data() + offset : target.data() + offset;
  run(t, cv.data(), source.data() + offset, out, in.size() / 16);
  return Bytes(out, out + in.size());
}

class EveryPath : public testing::TestWithParam<TTwofishPath> {};

// The designers' known answers through a one-block run with a zero chaining value.
TEST_P(EveryPath, GivesThePublishedKnownAnswers) {
  struct Case {
    const char *key, *cipher;
  } const cases[] = {
      {"00000000000000000000000000000000", "9F589F5CF6122C32B6BFEC2F2AE8C35A"},
      {"0123456789ABCDEFFEDCBA98765432100011223344556677", "CFD1D2E5A9BE9CDF501F13B892BD2248"},
      {"0123456789ABCDEFFEDCBA987654321000112233445566778899AABBCCDDEEFF", "37527BE0052334B89F0CFCCAE87CFA20"},
  };
  const TTwofishCBCRuns runs = TwofishCBCOn(GetParam());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    TTwofishSchedule t;
    TwofishExpandKey(FromHex(c.key), t);
    Bytes cv(16);
    EXPECT_EQ(ToHex(RunAt(runs.Encrypt, t, cv, Bytes(16), 0, false)), c.cipher);
    cv = Bytes(16);
    EXPECT_EQ(RunAt(runs.Decrypt, t, cv, FromHex(c.cipher), 0, false), Bytes(16));
  }
}

// Each path against nettle (and so against the scalar path) for every key length, every run
// length up to one full pass of the widest kernel and a few longer ones, at aligned and odd
// addresses, in place or not; the chaining value left behind must continue the chain.
TEST_P(EveryPath, MatchesNettleForEveryBlockCount) {
  const TTwofishCBCRuns runs = TwofishCBCOn(GetParam());
  std::mt19937 rng(9);
  for (std::size_t keyBytes : {16u, 24u, 32u}) {
    const Bytes key = RandomBytes(rng, keyBytes);
    TTwofishSchedule t;
    TwofishExpandKey(key, t);
    std::vector<std::size_t> counts(65);
    std::iota(counts.begin(), counts.end(), 0);
    counts.insert(counts.end(), {65, 71, 128, 135, 300});
    for (std::size_t blocks : counts) {
      SCOPED_TRACE(testing::Message() << keyBytes << " key bytes, " << blocks << " blocks");
      const Bytes iv = RandomBytes(rng, 16), plain = RandomBytes(rng, 16 * blocks);
      const Bytes cipher = NettleCBC(true, key, iv, plain);
      const Bytes last = blocks ? Bytes(cipher.end() - 16, cipher.end()) : iv;
      for (std::size_t offset : {0u, 1u, 13u}) {
        const bool inPlace = offset == 13;
        Bytes cv = iv;
        ASSERT_EQ(RunAt(runs.Decrypt, t, cv, cipher, offset, inPlace), plain) << "offset " << offset;
        ASSERT_EQ(cv, last);
        cv = iv;
        ASSERT_EQ(RunAt(runs.Encrypt, t, cv, plain, offset, inPlace), cipher) << "offset " << offset;
        ASSERT_EQ(cv, last);
      }
    }
  }
}

// Ranges of one message deciphered at once in several threads with one schedule, each from the
// ciphertext block before it, give the serial plaintext.
TEST_P(EveryPath, RangesDecipherInParallelFromTheBlockBeforeThem) {
  std::mt19937 rng(10);
  const Bytes key = RandomBytes(rng, 32), iv = RandomBytes(rng, 16), plain = RandomBytes(rng, 16 * 1000);
  const Bytes cipher = NettleCBC(true, key, iv, plain);
  TTwofishSchedule t;
  TwofishExpandKey(key, t);
  const TTwofishCBCRun decrypt = TwofishCBCOn(GetParam()).Decrypt;
  Bytes out(plain.size());
  const std::size_t bounds[] = {0, 1, 17, 333, 640, 1000};
  std::vector<std::thread> threads;
  for (std::size_t r = 0; r + 1 < std::size(bounds); ++r)
    threads.emplace_back([&, first = bounds[r], end = bounds[r + 1]] {
      Bytes cv = first == 0 ? iv : Bytes(&cipher[16 * (first - 1)], &cipher[16 * first]);
      decrypt(t, cv.data(), &cipher[16 * first], &out[16 * first], end - first);
    });
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(out, plain);
}

INSTANTIATE_TEST_SUITE_P(Supported, EveryPath, testing::ValuesIn(TwofishSupportedPaths()),
                         [](const testing::TestParamInfo<TTwofishPath>& PathInfo) {
                           return std::string(TwofishPathName(PathInfo.param));
                         });

}  // namespace
