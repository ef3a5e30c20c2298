// A serial file tool on libgcrypt's Twofish-CBC, the reference for sealwise-cli's file commands:
// reads the input in pieces, enciphers or deciphers each in place and writes it, one after the
// other in one thread. "gcry_file_tool encrypt|decrypt IN OUT [--gcry-disable-hwf NAME]"; the key
// is fixed, and a tail shorter than a block is copied as it is.
#include <gcrypt.h>

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

constexpr std::size_t PieceBytes = 1 << 20;

bool Run(bool encrypt, std::FILE* in, std::FILE* out) {
  gcry_cipher_hd_t handle{};
  const unsigned char key[32] = {0x42}, iv[16] = {};
  if (gcry_cipher_open(&handle, GCRY_CIPHER_TWOFISH, GCRY_CIPHER_MODE_CBC, 0) != 0 ||
      gcry_cipher_setkey(handle, key, sizeof key) != 0 || gcry_cipher_setiv(handle, iv, sizeof iv) != 0)
    return false;
  std::vector<unsigned char> piece(PieceBytes);
  bool ok = true;
  for (std::size_t n; ok && (n = std::fread(piece.data(), 1, piece.size(), in)) > 0;) {
    const std::size_t whole = n - n % 16;
    const gcry_error_t e = encrypt ? gcry_cipher_encrypt(handle, piece.data(), whole, nullptr, 0)
                                   : gcry_cipher_decrypt(handle, piece.data(), whole, nullptr, 0);
    ok = e == 0 && std::fwrite(piece.data(), 1, n, out) == n;
  }
  gcry_cipher_close(handle);
  return ok && !std::ferror(in);
}

}  // namespace

int main(int argc, char** argv) {
  if ((argc != 4 && argc != 6) || (std::strcmp(argv[1], "encrypt") != 0 && std::strcmp(argv[1], "decrypt") != 0)) {
    std::fprintf(stderr, "usage: %s encrypt|decrypt IN OUT [--gcry-disable-hwf NAME]\n", argv[0]);
    return 2;
  }
  if (argc == 6 && gcry_control(GCRYCTL_DISABLE_HWF, argv[5], nullptr) != 0) return 2;
  if (!gcry_check_version(nullptr)) return 1;
  gcry_control(GCRYCTL_INITIALIZATION_FINISHED, 0);
  std::FILE* in = std::fopen(argv[2], "rb");
  std::FILE* out = in ? std::fopen(argv[3], "wb") : nullptr;
  const bool ok = out && Run(std::strcmp(argv[1], "encrypt") == 0, in, out);
  if (in) std::fclose(in);
  return ok && out && std::fclose(out) == 0 ? 0 : 1;
}
