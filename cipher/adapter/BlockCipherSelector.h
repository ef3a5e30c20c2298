#pragma once
#include <memory>

#include "cipher/adapter/SetMemStreamProc.h"
#include "cipher/adapter/SymetricEncryptionOption.h"
#include "cipher/algorithm/BlockCipher.h"
#include "cipher/modes/BlockChainingModel.h"

// Through this a block-adapter stream cipher asks for the block cipher and mode to bind to.
class IBlockCipherSelector {
 public:
  virtual ~IBlockCipherSelector() = default;
  virtual std::shared_ptr<IBlockCipher> GetBlockCipher() const = 0;
  virtual std::shared_ptr<IBlockChainingModel> GetChainMode() const = 0;
};

class IBlockCipherSelectorEx2 : public IBlockCipherSelector {
 public:
  virtual TSymetricEncryptionOptionSet GetAdvancedOptions2() const = 0;
  // The OnSetIV handler, empty when there is none.
  virtual TSetMemStreamProc GetOnSetIV() const = 0;
};
