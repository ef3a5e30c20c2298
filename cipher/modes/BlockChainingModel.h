#pragma once
#include <memory>

#include "cipher/algorithm/CryptoGraphicAlgorithm.h"
#include "cipher/modes/BlockChainLink.h"
#include "cipher/modes/ChainFlags.h"

// A block chaining mode; each message gets a new link from it.
class IBlockChainingModel : public ICryptoGraphicAlgorithm {
 public:
  virtual std::unique_ptr<TBlockChainLink> Start_Encrypt(TSymetricKey* Key, const TMemoryStream& IV,
                                                         std::shared_ptr<IBlockCodec> Codec) = 0;
  virtual std::unique_ptr<TBlockChainLink> Start_Decrypt(TSymetricKey* Key, const TMemoryStream& IV,
                                                         std::shared_ptr<IBlockCodec> Codec) = 0;
  virtual TChainFlagSet ChainFlags() const = 0;
  // Cipher block chaining, whose runs the block codec deciphers itself (IBlockCodec::DecryptCBC).
  virtual bool IsCBC() const { return false; }
};
