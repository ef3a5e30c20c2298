// CBC encryption for x86-64 with BMI1, rounds scheduled by hand. Each block waits for the one
// before it, so the time is the latency of sixteen rounds; this round's longest chain is one
// byte extraction, one table load, two xors, the add, the xor and the rotation. The compiler's
// own schedule of the same rounds chains the four loads through memory-operand xors and
// extracts byte 2 in two steps.
#include <cstddef>
#include <cstdint>

#include "cipher/twofish/LittleEndian.h"
#include "cipher/twofish/TwofishSimdKernels.h"
#include "platform/Compiler.h"

#if SEALWISE_X86_KERNELS

namespace {

static_assert(offsetof(TTwofishSchedule, SubKeys) == 0, "round keys are addressed from the schedule");
static_assert(offsetof(TTwofishSchedule, SBox) == 160 && sizeof(TSBox::value_type) == 1024,
              "S-boxes are addressed from the schedule");

// The block's words are in eax, ebx, ecx and edx (whose second bytes can be read directly), the
// schedule in r8, the bextr control for bits 16 to 23 in r15. g(y <<< 8) is gathered in r9 to r11
// and esi, g(x) in r12 to r14 and edi; the round keys are at byte offsets K0 and K1.
// clang-format off
#define SEALWISE_SBOX0 "160"
#define SEALWISE_SBOX1 "1184"
#define SEALWISE_SBOX2 "2208"
#define SEALWISE_SBOX3 "3232"

// One round: g(y <<< 8) and g(x), their pseudo-Hadamard sums with the round keys, into p and q.
#define SEALWISE_ROUND(X, XL, XH, Y, YL, YH, P, Q, K0, K1)           \
  "rol $1, %%" Q "\n\t"                                               \
  /* g(y <<< 8): S-box 0 takes byte 3 of y, 1 byte 0, 2 byte 1, 3 byte 2 */ \
  "mov %%" Y ", %%r9d\n\t"                                            \
  "shr $24, %%r9d\n\t"                                                \
  "movzbl %%" YL ", %%r10d\n\t"                                       \
  "movzbl %%" YH ", %%esi\n\t"                                        \
  "bextr %%r15d, %%" Y ", %%r11d\n\t"                                 \
  "mov " SEALWISE_SBOX0 "(%%r8,%%r9,4), %%r9d\n\t"                     \
  "mov " SEALWISE_SBOX1 "(%%r8,%%r10,4), %%r10d\n\t"                   \
  "mov " SEALWISE_SBOX2 "(%%r8,%%rsi,4), %%esi\n\t"                    \
  "mov " SEALWISE_SBOX3 "(%%r8,%%r11,4), %%r11d\n\t"                   \
  "xor %%r10d, %%r9d\n\t"                                             \
  "xor %%r11d, %%esi\n\t"                                             \
  "xor %%esi, %%r9d\n\t"                                              \
  /* u = t1 + K0 in r9, v = 2 t1 + K1 in r10, ready before g(x) */  \
  "mov " K1 "(%%r8), %%r10d\n\t"                                      \
  "lea (%%r10,%%r9,2), %%r10d\n\t"                                    \
  "add " K0 "(%%r8), %%r9d\n\t"                                       \
  /* g(x): S-box i takes byte i of x */                               \
  "movzbl %%" XL ", %%r12d\n\t"                                       \
  "movzbl %%" XH ", %%edi\n\t"                                        \
  "bextr %%r15d, %%" X ", %%r13d\n\t"                                 \
  "mov %%" X ", %%r14d\n\t"                                           \
  "shr $24, %%r14d\n\t"                                               \
  "mov " SEALWISE_SBOX0 "(%%r8,%%r12,4), %%r12d\n\t"                   \
  "mov " SEALWISE_SBOX1 "(%%r8,%%rdi,4), %%edi\n\t"                    \
  "mov " SEALWISE_SBOX2 "(%%r8,%%r13,4), %%r13d\n\t"                   \
  "mov " SEALWISE_SBOX3 "(%%r8,%%r14,4), %%r14d\n\t"                   \
  "xor %%edi, %%r12d\n\t"                                             \
  "xor %%r14d, %%r13d\n\t"                                            \
  "xor %%r13d, %%r12d\n\t"                                            \
  "add %%r12d, %%r9d\n\t"                                             \
  "add %%r12d, %%r10d\n\t"                                            \
  "xor %%r9d, %%" P "\n\t"                                            \
  "ror $1, %%" P "\n\t"                                               \
  "xor %%r10d, %%" Q "\n\t"

#define SEALWISE_ROUND_AB(K0, K1) SEALWISE_ROUND("eax", "al", "ah", "ebx", "bl", "bh", "ecx", "edx", K0, K1)
#define SEALWISE_ROUND_CD(K0, K1) SEALWISE_ROUND("ecx", "cl", "ch", "edx", "dl", "dh", "eax", "ebx", K0, K1)
// clang-format on

}  // namespace

SEALWISE_TARGET("bmi")
void TwofishEncryptCBCBmi(const TTwofishSchedule& schedule, std::uint8_t* cv, const std::uint8_t* in, std::uint8_t* out,
                          std::size_t blocks) noexcept {
  const std::uint32_t* k = schedule.SubKeys.data();
  // The rounds leave the words before the output whitening; the next block's input whitening
  // and the output whitening are folded into one mask, so one xor separates two blocks.
  const std::uint32_t fold[4] = {k[0] ^ k[4], k[1] ^ k[5], k[2] ^ k[6], k[3] ^ k[7]};
  std::uint32_t c = LoadLE(cv) ^ k[4], d = LoadLE(cv + 4) ^ k[5], a = LoadLE(cv + 8) ^ k[6], b = LoadLE(cv + 12) ^ k[7];
  const auto StoreCiphertext = [&](std::uint8_t* p) {
    StoreLE(p, c ^ k[4]);
    StoreLE(p + 4, d ^ k[5]);
    StoreLE(p + 8, a ^ k[6]);
    StoreLE(p + 12, b ^ k[7]);
  };
  for (std::size_t i = 0; i < blocks; ++i, in += 16, out += 16) {
    std::uint32_t w0 = LoadLE(in) ^ fold[0], w1 = LoadLE(in + 4) ^ fold[1], w2 = LoadLE(in + 8) ^ fold[2],
                  w3 = LoadLE(in + 12) ^ fold[3];
    compiler::Opaque(w0);
    compiler::Opaque(w1);
    compiler::Opaque(w2);
    compiler::Opaque(w3);
    std::uint32_t x0 = w0 ^ c, x1 = w1 ^ d, x2 = w2 ^ a, x3 = w3 ^ b;
    register const TTwofishSchedule* base asm("r8") = &schedule;
    asm("mov $0x0810, %%r15d\n\t"
        // clang-format off
        SEALWISE_ROUND_AB("32", "36") SEALWISE_ROUND_CD("40", "44")
        SEALWISE_ROUND_AB("48", "52") SEALWISE_ROUND_CD("56", "60")
        SEALWISE_ROUND_AB("64", "68") SEALWISE_ROUND_CD("72", "76")
        SEALWISE_ROUND_AB("80", "84") SEALWISE_ROUND_CD("88", "92")
        SEALWISE_ROUND_AB("96", "100") SEALWISE_ROUND_CD("104", "108")
        SEALWISE_ROUND_AB("112", "116") SEALWISE_ROUND_CD("120", "124")
        SEALWISE_ROUND_AB("128", "132") SEALWISE_ROUND_CD("136", "140")
        SEALWISE_ROUND_AB("144", "148") SEALWISE_ROUND_CD("152", "156")
        // clang-format on
        : "+a"(x0), "+b"(x1), "+c"(x2), "+d"(x3)
        // It reads the schedule: a memory clobber, as an "m" operand would want one more register.
        : "r"(base)
        : "rsi", "rdi", "r9", "r10", "r11", "r12", "r13", "r14", "r15", "cc", "memory");
    c = x2;
    d = x3;
    a = x0;
    b = x1;
    StoreCiphertext(out);
  }
  StoreCiphertext(cv);
}

#endif
