#pragma once
#include <memory>

#include "cipher/algorithm/BlockCodec.h"
#include "cipher/twofish/TwofishKey.h"

class TTwoFish;

// The block transformer of one Twofish key; the key must outlive it. It holds no state of its
// own, so Reset and Burn do nothing, and its CBC runs may go on in several threads at once.
class TTwofishBlockCodec : public IBlockCodec {
 public:
  TTwofishBlockCodec(std::shared_ptr<const TTwoFish> Owner, const TTwofishKey& Key);

  std::size_t BlockBytes() const override;
  void EncryptBlock(const std::uint8_t* In, std::uint8_t* Out) override;
  void DecryptBlock(const std::uint8_t* In, std::uint8_t* Out) override;
  void EncryptCBC(std::uint8_t* Cv16, const std::uint8_t* In, std::uint8_t* Out, std::size_t Blocks) override;
  void DecryptCBC(std::uint8_t* Cv16, const std::uint8_t* In, std::uint8_t* Out, std::size_t Blocks) override;
  std::size_t ParallelBlocks() const override;

 private:
  std::shared_ptr<const TTwoFish> FOwner;
  const TTwofishKey& FKey;
};
