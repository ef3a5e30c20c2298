#include "cipher/twofish/TwofishCore.h"

#include <bit>
#include <cstring>
#include <stdexcept>

#include "cipher/twofish/LittleEndian.h"
#include "cipher/twofish/TwofishSimdKernels.h"
#include "cipher/twofish/TwofishTables.h"
#include "platform/Compiler.h"
#include "platform/SecureZero.h"

namespace {

constexpr std::uint8_t Byte(std::uint32_t x, int i) { return static_cast<std::uint8_t>(x >> (8 * i)); }

// --- Key schedule -----------------------------------------------------------------------------

constexpr std::uint8_t Rs[4][8] = {
    {0x01, 0xA4, 0x55, 0x87, 0x5A, 0x58, 0xDB, 0x9E},
    {0xA4, 0x56, 0x82, 0xF3, 0x1E, 0xC6, 0x68, 0xE5},
    {0x02, 0xA1, 0xFC, 0xC1, 0x47, 0xAE, 0x3D, 0x19},
    {0xA4, 0x55, 0x87, 0x5A, 0x58, 0xDB, 0x9E, 0x03},
};

std::uint32_t RsWord(const std::uint8_t* group) {
  std::uint32_t w = 0;
  for (int row = 0; row < 4; ++row) {
    std::uint8_t s = 0;
    for (int col = 0; col < 8; ++col) s ^= GfMul(Rs[row][col], group[col], 0x14D);
    w |= std::uint32_t{s} << (8 * row);
  }
  return w;
}

// The q/key-byte chain that h applies to byte i, all but the outermost q (which sits in the
// MDS tables). L holds k key words, L[k-1] innermost.
std::uint8_t HChain(int i, std::uint8_t y, const std::uint32_t* L, int k) {
  const auto& q0 = TwofishQ0;
  const auto& q1 = TwofishQ1;
  static constexpr bool q1At4[4] = {true, false, false, true};
  static constexpr bool q1At3[4] = {true, true, false, false};
  static constexpr bool q1At2[4] = {false, true, false, true};
  static constexpr bool q1At1[4] = {false, false, true, true};
  auto q = [&](bool one, std::uint8_t v) { return one ? q1[v] : q0[v]; };
  if (k == 4) y = q(q1At4[i], y) ^ Byte(L[3], i);
  if (k >= 3) y = q(q1At3[i], y) ^ Byte(L[2], i);
  y = q(q1At2[i], y) ^ Byte(L[1], i);
  return q(q1At1[i], y) ^ Byte(L[0], i);
}

std::uint32_t H(std::uint32_t x, const std::uint32_t* L, int k) {
  const TMdsTables& mds = TwofishMdsTables();
  std::uint32_t r = 0;
  for (int i = 0; i < 4; ++i) r ^= mds[i][HChain(i, Byte(x, i), L, k)];
  return r;
}

// --- Rounds -----------------------------------------------------------------------------------

SEALWISE_ALWAYS_INLINE std::uint32_t G0(const TSBox& s, std::uint32_t x) noexcept {
  return (s[0][x & 0xFF] ^ s[1][(x >> 8) & 0xFF]) ^ (s[2][(x >> 16) & 0xFF] ^ s[3][x >> 24]);
}

// g(x rotated left by 8).
SEALWISE_ALWAYS_INLINE std::uint32_t G1(const TSBox& s, std::uint32_t x) noexcept {
  return (s[0][x >> 24] ^ s[1][x & 0xFF]) ^ (s[2][(x >> 8) & 0xFF] ^ s[3][(x >> 16) & 0xFF]);
}

struct Words {
  std::uint32_t a, b, c, d;
};

SEALWISE_ALWAYS_INLINE Words LoadWords(const std::uint8_t* p) noexcept {
  return {LoadLE(p), LoadLE(p + 4), LoadLE(p + 8), LoadLE(p + 12)};
}

SEALWISE_ALWAYS_INLINE void StoreWords(std::uint8_t* p, Words w) noexcept {
  StoreLE(p, w.a);
  StoreLE(p + 4, w.b);
  StoreLE(p + 8, w.c);
  StoreLE(p + 12, w.d);
}

SEALWISE_ALWAYS_INLINE Words Xor(Words x, Words y) noexcept { return {x.a ^ y.a, x.b ^ y.b, x.c ^ y.c, x.d ^ y.d}; }

// One encryption round: g of (x, y) goes into (p, q). y comes from the shorter path of the
// previous round, so its round-key sums are formed first and kept apart from x's.
SEALWISE_ALWAYS_INLINE void EncryptRound(const TSBox& s, const std::uint32_t* k, std::uint32_t x, std::uint32_t y,
                                         std::uint32_t& p, std::uint32_t& q) noexcept {
  const std::uint32_t t1 = G1(s, y);
  std::uint32_t u = t1 + k[0], v = 2 * t1 + k[1];
  compiler::Opaque(u);
  compiler::Opaque(v);
  const std::uint32_t t0 = G0(s, x);
  p = std::rotr(p ^ (t0 + u), 1);
  q = std::rotl(q, 1) ^ (t0 + v);
}

// One decryption round, undoing EncryptRound: g of (x, y) is taken out of (p, q).
SEALWISE_ALWAYS_INLINE void DecryptRound(const TSBox& s, const std::uint32_t* k, std::uint32_t x, std::uint32_t y,
                                         std::uint32_t& p, std::uint32_t& q) noexcept {
  const std::uint32_t t0 = G0(s, x), t1 = G1(s, y);
  p = std::rotl(p, 1) ^ (t0 + t1 + k[0]);
  q = std::rotr(q ^ (t0 + 2 * t1 + k[1]), 1);
}

// Encrypts the four words of a block, whitening included; the result is in output order.
SEALWISE_ALWAYS_INLINE Words EncryptWords(const TSubKeys& k, const TSBox& s, Words w) noexcept {
  std::uint32_t a = w.a ^ k[0], b = w.b ^ k[1], c = w.c ^ k[2], d = w.d ^ k[3];
  SEALWISE_UNROLL(8)
  for (int r = 0; r < 8; ++r) {
    EncryptRound(s, &k[4 * r + 8], a, b, c, d);
    EncryptRound(s, &k[4 * r + 10], c, d, a, b);
  }
  return {c ^ k[4], d ^ k[5], a ^ k[6], b ^ k[7]};
}

// Decrypts N blocks side by side, so that their table lookups overlap.
template <int N>
SEALWISE_ALWAYS_INLINE void DecryptWords(const TSubKeys& k, const TSBox& s, Words* w) noexcept {
  std::uint32_t a[N], b[N], c[N], d[N];
  SEALWISE_UNROLL(4)
  for (int j = 0; j < N; ++j) {
    c[j] = w[j].a ^ k[4];
    d[j] = w[j].b ^ k[5];
    a[j] = w[j].c ^ k[6];
    b[j] = w[j].d ^ k[7];
  }
  SEALWISE_UNROLL(8)
  for (int r = 7; r >= 0; --r) {
    SEALWISE_UNROLL(4)
    for (int j = 0; j < N; ++j) DecryptRound(s, &k[4 * r + 10], c[j], d[j], a[j], b[j]);
    SEALWISE_UNROLL(4)
    for (int j = 0; j < N; ++j) DecryptRound(s, &k[4 * r + 8], a[j], b[j], c[j], d[j]);
  }
  SEALWISE_UNROLL(4)
  for (int j = 0; j < N; ++j) w[j] = {a[j] ^ k[0], b[j] ^ k[1], c[j] ^ k[2], d[j] ^ k[3]};
}

// Deciphers N blocks of a CBC run; prev is the chaining value before in[0] and becomes in[N-1].
template <int N>
SEALWISE_ALWAYS_INLINE void DecryptCBCGroup(const TTwofishSchedule& t, Words& prev, const std::uint8_t* in,
                                            std::uint8_t* out) noexcept {
  Words c[N], p[N];
  SEALWISE_UNROLL(4)
  for (int j = 0; j < N; ++j) p[j] = c[j] = LoadWords(in + 16 * j);
  DecryptWords<N>(t.SubKeys, t.SBox, p);
  StoreWords(out, Xor(p[0], prev));
  SEALWISE_UNROLL(4)
  for (int j = 1; j < N; ++j) StoreWords(out + 16 * j, Xor(p[j], c[j - 1]));
  prev = c[N - 1];
}

constexpr int DecryptLanes = 2;

// The scalar runs for any processor. Machines with BMI1 encrypt by the hand-scheduled
// TwofishEncryptCBCBmi; their decryption of short runs, and on the bmi1 path all of it, is the
// scalar one (the same rounds compiled for BMI1 and BMI2 measured a few per cent slower).
void EncryptCBCScalar(const TTwofishSchedule& t, std::uint8_t* cv, const std::uint8_t* in, std::uint8_t* out,
                      std::size_t blocks) noexcept {
  Words chain = LoadWords(cv);
  for (std::size_t i = 0; i < blocks; ++i, in += 16, out += 16) {
    chain = EncryptWords(t.SubKeys, t.SBox, Xor(LoadWords(in), chain));
    StoreWords(out, chain);
  }
  StoreWords(cv, chain);
}

void DecryptCBCScalar(const TTwofishSchedule& t, std::uint8_t* cv, const std::uint8_t* in, std::uint8_t* out,
                      std::size_t blocks) noexcept {
  Words chain = LoadWords(cv);
  std::size_t i = 0;
  for (; i + DecryptLanes <= blocks; i += DecryptLanes)
    DecryptCBCGroup<DecryptLanes>(t, chain, in + 16 * i, out + 16 * i);
  for (; i < blocks; ++i) DecryptCBCGroup<1>(t, chain, in + 16 * i, out + 16 * i);
  StoreWords(cv, chain);
}

#if SEALWISE_X86_KERNELS
// One pass of the AVX-512 kernel costs about as much as eight blocks of the scalar one.
constexpr std::size_t Avx512FromBlocks = 8;

void DecryptCBCAvx512(const TTwofishSchedule& t, std::uint8_t* cv, const std::uint8_t* in, std::uint8_t* out,
                      std::size_t blocks) noexcept {
  (blocks < Avx512FromBlocks ? DecryptCBCScalar : TwofishDecryptCBCAvx512)(t, cv, in, out, blocks);
}
#endif

const TTwofishCBCRuns& ActiveRuns() {
  static const TTwofishCBCRuns runs = TwofishCBCOn(TwofishActivePath());
  return runs;
}

}  // namespace

void TwofishExpandKey(std::span<const std::uint8_t> key, TTwofishSchedule& schedule) {
  if (key.size() != 16 && key.size() != 24 && key.size() != 32)
    throw std::invalid_argument("TwofishExpandKey - Key of 16, 24 or 32 bytes expected.");
  const int k = static_cast<int>(key.size() / 8);
  std::uint32_t even[4], odd[4], sVector[4];
  for (int i = 0; i < k; ++i) {
    even[i] = LoadLE(&key[8 * i]);
    odd[i] = LoadLE(&key[8 * i + 4]);
    sVector[k - 1 - i] = RsWord(&key[8 * i]);
  }
  for (std::uint32_t i = 0; i < 20; ++i) {
    const std::uint32_t a = H(2 * i * 0x01010101u, even, k);
    const std::uint32_t b = std::rotl(H((2 * i + 1) * 0x01010101u, odd, k), 8);
    schedule.SubKeys[2 * i] = a + b;
    schedule.SubKeys[2 * i + 1] = std::rotl(a + 2 * b, 9);
  }
  const TMdsTables& mds = TwofishMdsTables();
  for (int i = 0; i < 4; ++i) {
    const auto& q = i % 2 == 0 ? TwofishQ1 : TwofishQ0;  // the outermost permutation of byte i
    for (int x = 0; x < 256; ++x) {
      const std::uint8_t inner = HChain(i, static_cast<std::uint8_t>(x), sVector, k);
      schedule.SBox[i][x] = mds[i][inner];
      schedule.SBoxBytes[i][x] = q[inner];
    }
  }
  platform::SecureZero(even, sizeof even);
  platform::SecureZero(odd, sizeof odd);
  platform::SecureZero(sVector, sizeof sVector);
}

void TwofishEncryptBlock(const TTwofishSchedule& schedule, const std::uint8_t* in, std::uint8_t* out) noexcept {
  StoreWords(out, EncryptWords(schedule.SubKeys, schedule.SBox, LoadWords(in)));
}

void TwofishDecryptBlock(const TTwofishSchedule& schedule, const std::uint8_t* in, std::uint8_t* out) noexcept {
  Words w = LoadWords(in);
  DecryptWords<1>(schedule.SubKeys, schedule.SBox, &w);
  StoreWords(out, w);
}

void TwofishEncryptCBC(const TTwofishSchedule& schedule, std::uint8_t* cv, const std::uint8_t* in, std::uint8_t* out,
                       std::size_t blocks) noexcept {
  ActiveRuns().Encrypt(schedule, cv, in, out, blocks);
}

void TwofishDecryptCBC(const TTwofishSchedule& schedule, std::uint8_t* cv, const std::uint8_t* in, std::uint8_t* out,
                       std::size_t blocks) noexcept {
  ActiveRuns().Decrypt(schedule, cv, in, out, blocks);
}

std::size_t TwofishDecryptParallelBlocks() {
  return TwofishActivePath() == TTwofishPath::tpAvx512 ? TwofishAvx512PassBlocks : 1;
}

TTwofishCBCRuns TwofishCBCOn(TTwofishPath path) {
#if SEALWISE_X86_KERNELS
  switch (path) {
    case TTwofishPath::tpScalar:
      break;
    case TTwofishPath::tpBmi1:
      return {TwofishEncryptCBCBmi, DecryptCBCScalar};
    case TTwofishPath::tpAvx512:
      return {TwofishEncryptCBCBmi, DecryptCBCAvx512};
  }
#else
  (void)path;
#endif
  return {EncryptCBCScalar, DecryptCBCScalar};
}
