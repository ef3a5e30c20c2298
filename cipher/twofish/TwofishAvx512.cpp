// Sixteen blocks at once in AVX-512 registers. The state is word-sliced: register W holds word w
// of all sixteen blocks. For g, the bytes of both inputs are gathered by table into two registers
// whose 128-bit lanes each feed one S-box, looked up by byte permutation (VBMI) over the key's
// 1 KiB of S-box bytes; the MDS product is formed lane by lane with GF(2^8) affine maps (GFNI),
// since multiplication by a constant is linear over GF(2). No memory access depends on data.
#include "cipher/twofish/TwofishSimdKernels.h"
#include "cipher/twofish/TwofishTables.h"
#include "platform/Compiler.h"

#if SEALWISE_X86_KERNELS
#include <immintrin.h>

#include <cstring>

#define SEALWISE_AVX512 SEALWISE_TARGET("avx512f,avx512bw,avx512vbmi,gfni")

namespace {

// The affine map (gf2p8affineqb) of multiplication by c: byte 7-i selects the input bits of
// output bit i.
constexpr std::uint64_t MulMatrix(std::uint8_t c) {
  std::uint64_t m = 0;
  for (int i = 0; i < 8; ++i) {
    std::uint64_t row = 0;
    for (int j = 0; j < 8; ++j)
      if ((GfMul(c, static_cast<std::uint8_t>(1 << j), 0x169) >> i) & 1) row |= 1u << j;
    m |= row << (8 * (7 - i));
  }
  return m;
}

// Multiplication by lo in lanes 0 and 1, by hi in lanes 2 and 3.
struct LaneMultipliers {
  alignas(64) std::uint64_t q[8];
};

constexpr LaneMultipliers Multipliers(std::uint8_t lo, std::uint8_t hi) {
  const std::uint64_t a = MulMatrix(lo), b = MulMatrix(hi);
  return {{a, a, a, a, b, b, b, b}};
}

struct ByteIndex {
  alignas(64) std::uint8_t b[64];
};

// Gathers byte `byte` of input x (0..63) or of input y (64..127) into lane `lane`, for 16 words.
template <typename Select>
constexpr ByteIndex Gather(Select select) {
  ByteIndex idx{};
  for (int lane = 0; lane < 4; ++lane)
    for (int k = 0; k < 16; ++k) idx.b[16 * lane + k] = select(lane, k);
  return idx;
}

// S-box inputs: lanes (x.b0, y'.b0, x.b1, y'.b1) and (x.b2, y'.b2, x.b3, y'.b3), where
// y' = y rotated left by 8, so that y'.bi = y.b(i-1).
constexpr ByteIndex SBoxInputs(int first) {
  return Gather([first](int lane, int k) {
    const int i = first + lane / 2;
    return static_cast<std::uint8_t>(lane % 2 == 0 ? 4 * k + i : 64 + 4 * k + (i + 3) % 4);
  });
}

// The words g(x) and g(y') back from the MDS lanes (o0x, o0y, o1x, o1y) and (o2x, o2y, o3x, o3y);
// `swapped` takes them from registers whose lane pairs are exchanged.
constexpr ByteIndex Words(int which, bool swapped) {
  ByteIndex idx{};
  for (int k = 0; k < 16; ++k)
    for (int j = 0; j < 4; ++j)
      idx.b[4 * k + j] = static_cast<std::uint8_t>((64 * (j / 2) + 32 * (j % 2) + 16 * which + k) ^ (swapped ? 32 : 0));
  return idx;
}

constexpr ByteIndex Inputs01 = SBoxInputs(0), Inputs23 = SBoxInputs(2);
constexpr ByteIndex WordsX = Words(0, false), WordsY = Words(1, false);
constexpr ByteIndex SwappedWordsX = Words(0, true), SwappedWordsY = Words(1, true);
// The MDS matrix by lanes: with s() exchanging the lane pairs, out01 = u01 ^ s(v01) and out23 =
// u23 ^ s(v23), where u01 = M1(y01) ^ M3(y23), v01 = M2(y01) ^ M4(y23), u23 = M5(y23) ^ M7(y01)
// and v23 = M6(y23) ^ M4(y01). The exchange itself is left to the permutations back to words.
constexpr LaneMultipliers M1 = Multipliers(0x01, 0xEF), M2 = Multipliers(0x5B, 0xEF), M3 = Multipliers(0x5B, 0x01),
                          M4 = Multipliers(0xEF, 0x5B), M5 = Multipliers(0x01, 0x5B), M6 = Multipliers(0xEF, 0xEF),
                          M7 = Multipliers(0xEF, 0x01);

struct Tables {
  __m512i s[4][4];  // S-box i, entries 64h..64h+63
};

SEALWISE_AVX512 SEALWISE_ALWAYS_INLINE __m512i Load(const void* p) { return _mm512_load_si512(p); }

SEALWISE_AVX512 SEALWISE_ALWAYS_INLINE __m512i Affine(__m512i x, const LaneMultipliers& m) {
  return _mm512_gf2p8affine_epi64_epi8(x, Load(m.q), 0);
}

// S-box a in lanes 0 and 1, S-box b in lanes 2 and 3.
SEALWISE_AVX512 SEALWISE_ALWAYS_INLINE __m512i SBoxes(const Tables& t, int a, int b, __m512i x) {
  constexpr __mmask64 upperLanes = 0xFFFFFFFF00000000ull;
  const __mmask64 high = _mm512_movepi8_mask(x);
  const __m512i aLow = _mm512_permutex2var_epi8(t.s[a][0], x, t.s[a][1]);
  const __m512i aHigh = _mm512_permutex2var_epi8(t.s[a][2], x, t.s[a][3]);
  const __m512i bLow = _mm512_permutex2var_epi8(t.s[b][0], x, t.s[b][1]);
  const __m512i bHigh = _mm512_permutex2var_epi8(t.s[b][2], x, t.s[b][3]);
  return _mm512_mask_blend_epi8(high, _mm512_mask_blend_epi8(upperLanes, aLow, bLow),
                                _mm512_mask_blend_epi8(upperLanes, aHigh, bHigh));
}

// gx = g(x) and gy = g(y rotated left by 8) for sixteen words each.
SEALWISE_AVX512 SEALWISE_ALWAYS_INLINE void G(const Tables& t, __m512i x, __m512i y, __m512i& gx, __m512i& gy) {
  const __m512i y01 = SBoxes(t, 0, 1, _mm512_permutex2var_epi8(x, Load(Inputs01.b), y));
  const __m512i y23 = SBoxes(t, 2, 3, _mm512_permutex2var_epi8(x, Load(Inputs23.b), y));
  const __m512i u01 = _mm512_xor_si512(Affine(y01, M1), Affine(y23, M3));
  const __m512i v01 = _mm512_xor_si512(Affine(y01, M2), Affine(y23, M4));
  const __m512i u23 = _mm512_xor_si512(Affine(y23, M5), Affine(y01, M7));
  const __m512i v23 = _mm512_xor_si512(Affine(y23, M6), Affine(y01, M4));
  gx = _mm512_xor_si512(_mm512_permutex2var_epi8(u01, Load(WordsX.b), u23),
                        _mm512_permutex2var_epi8(v01, Load(SwappedWordsX.b), v23));
  gy = _mm512_xor_si512(_mm512_permutex2var_epi8(u01, Load(WordsY.b), u23),
                        _mm512_permutex2var_epi8(v01, Load(SwappedWordsY.b), v23));
}

SEALWISE_AVX512 SEALWISE_ALWAYS_INLINE __m512i Key(const TSubKeys& k, int i) {
  return _mm512_set1_epi32(static_cast<int>(k[i]));
}

// The decryption round: g of (x, y) is taken out of (p, q) with subkeys k[i], k[i + 1].
SEALWISE_AVX512 SEALWISE_ALWAYS_INLINE void DecryptRound(const Tables& t, const TSubKeys& k, int i, __m512i x,
                                                         __m512i y, __m512i& p, __m512i& q) {
  __m512i gx, gy;
  G(t, x, y, gx, gy);
  const __m512i sum = _mm512_add_epi32(gx, gy);
  p = _mm512_xor_si512(_mm512_rol_epi32(p, 1), _mm512_add_epi32(sum, Key(k, i)));
  q = _mm512_ror_epi32(_mm512_xor_si512(q, _mm512_add_epi32(_mm512_add_epi32(sum, gy), Key(k, i + 1))), 1);
}

// Four rows of four 32-bit words per lane, transposed; its own inverse.
SEALWISE_AVX512 SEALWISE_ALWAYS_INLINE void Transpose(__m512i& r0, __m512i& r1, __m512i& r2, __m512i& r3) {
  const __m512i t0 = _mm512_unpacklo_epi32(r0, r1), t1 = _mm512_unpackhi_epi32(r0, r1);
  const __m512i t2 = _mm512_unpacklo_epi32(r2, r3), t3 = _mm512_unpackhi_epi32(r2, r3);
  r0 = _mm512_unpacklo_epi64(t0, t2);
  r1 = _mm512_unpackhi_epi64(t0, t2);
  r2 = _mm512_unpacklo_epi64(t1, t3);
  r3 = _mm512_unpackhi_epi64(t1, t3);
}

// Deciphers N groups of sixteen blocks, c[4g..4g+3] being group g (four blocks per register,
// in order); the groups go side by side, so that one's latencies hide behind the other's work.
template <int N>
SEALWISE_AVX512 SEALWISE_ALWAYS_INLINE void DecryptGroups(const Tables& t, const TSubKeys& k, const __m512i* c,
                                                          __m512i* p) {
  __m512i a[N], b[N], cw[N], d[N];
  SEALWISE_UNROLL(4)
  for (int g = 0; g < N; ++g) {
    __m512i w0 = c[4 * g], w1 = c[4 * g + 1], w2 = c[4 * g + 2], w3 = c[4 * g + 3];
    Transpose(w0, w1, w2, w3);
    cw[g] = _mm512_xor_si512(w0, Key(k, 4));
    d[g] = _mm512_xor_si512(w1, Key(k, 5));
    a[g] = _mm512_xor_si512(w2, Key(k, 6));
    b[g] = _mm512_xor_si512(w3, Key(k, 7));
  }
  SEALWISE_UNROLL(8)
  for (int r = 7; r >= 0; --r) {
    SEALWISE_UNROLL(4)
    for (int g = 0; g < N; ++g) DecryptRound(t, k, 4 * r + 10, cw[g], d[g], a[g], b[g]);
    SEALWISE_UNROLL(4)
    for (int g = 0; g < N; ++g) DecryptRound(t, k, 4 * r + 8, a[g], b[g], cw[g], d[g]);
  }
  SEALWISE_UNROLL(4)
  for (int g = 0; g < N; ++g) {
    __m512i* q = p + 4 * g;
    q[0] = _mm512_xor_si512(a[g], Key(k, 0));
    q[1] = _mm512_xor_si512(b[g], Key(k, 1));
    q[2] = _mm512_xor_si512(cw[g], Key(k, 2));
    q[3] = _mm512_xor_si512(d[g], Key(k, 3));
    Transpose(q[0], q[1], q[2], q[3]);
  }
}

// N groups of sixteen blocks of a CBC run, or the first `blocks` of them; prev holds the
// ciphertext block before them in its top lane and is left holding the last one loaded.
template <int N>
SEALWISE_AVX512 SEALWISE_ALWAYS_INLINE void DecryptCBCGroups(const Tables& t, const TSubKeys& k, __m512i& prev,
                                                             const std::uint8_t* in, std::uint8_t* out,
                                                             std::size_t blocks) {
  constexpr int Rows = 4 * N;
  __m512i c[Rows], p[Rows];
  __mmask8 masks[Rows];
  for (int r = 0; r < Rows; ++r) {
    const std::size_t inRow = blocks > 4u * r ? blocks - 4u * r : 0;
    masks[r] = static_cast<__mmask8>(inRow >= 4 ? 0xFF : (1u << (2 * inRow)) - 1);
    c[r] = _mm512_maskz_loadu_epi64(masks[r], in + 64 * r);
  }
  DecryptGroups<N>(t, k, c, p);
  for (int r = 0; r < Rows; ++r) {
    const __m512i before = _mm512_alignr_epi64(c[r], r == 0 ? prev : c[r - 1], 6);
    _mm512_mask_storeu_epi64(out + 64 * r, masks[r], _mm512_xor_si512(p[r], before));
  }
  prev = c[Rows - 1];
}

constexpr std::size_t GroupBlocks = 16;
// Four groups side by side hide the latency of the rounds.
constexpr int WideGroups = 4;

// The end of a run, up to four groups, in one pass through the rounds.
SEALWISE_AVX512 void DecryptCBCEnd(const Tables& t, const TSubKeys& k, __m512i& prev, const std::uint8_t* in,
                                   std::uint8_t* out, std::size_t blocks) {
  switch ((blocks + GroupBlocks - 1) / GroupBlocks) {
    case 1:
      return DecryptCBCGroups<1>(t, k, prev, in, out, blocks);
    case 2:
      return DecryptCBCGroups<2>(t, k, prev, in, out, blocks);
    case 3:
      return DecryptCBCGroups<3>(t, k, prev, in, out, blocks);
    case 4:
      return DecryptCBCGroups<4>(t, k, prev, in, out, blocks);
  }
}

}  // namespace

SEALWISE_AVX512 void TwofishDecryptCBCAvx512(const TTwofishSchedule& schedule, std::uint8_t* cv, const std::uint8_t* in,
                                             std::uint8_t* out, std::size_t blocks) noexcept {
  if (blocks == 0) return;
  std::uint8_t last[16];
  std::memcpy(last, in + 16 * (blocks - 1), 16);  // before an in-place run overwrites it
  Tables t;
  for (int i = 0; i < 4; ++i)
    for (int h = 0; h < 4; ++h) t.s[i][h] = _mm512_loadu_si512(&schedule.SBoxBytes[i][64 * h]);
  __m512i prev = _mm512_broadcast_i32x4(_mm_loadu_si128(reinterpret_cast<const __m128i*>(cv)));
  constexpr std::size_t wide = WideGroups * GroupBlocks;
  static_assert(wide == TwofishAvx512PassBlocks);
  for (; blocks > wide; blocks -= wide, in += 16 * wide, out += 16 * wide)
    DecryptCBCGroups<WideGroups>(t, schedule.SubKeys, prev, in, out, wide);
  DecryptCBCEnd(t, schedule.SubKeys, prev, in, out, blocks);
  std::memcpy(cv, last, 16);
}

#endif
