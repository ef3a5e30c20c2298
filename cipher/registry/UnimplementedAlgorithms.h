#pragma once
#include <memory>
#include <string>

#include "cipher/adapter/StreamCipher.h"
#include "cipher/algorithm/BlockCipher.h"
#include "cipher/modes/BlockChainingModel.h"

// Registry entries that complete the identifier lists without a working algorithm behind them.
// They carry afNotImplementedYet, so the engine refuses to encrypt with them, and they raise
// ECodecError where they would have to transform data.
std::shared_ptr<IStreamCipher> MakeUnimplementedStreamCipher(std::u16string ProgId, std::u16string DisplayName,
                                                             TAlgorithmicFeatureSet Features);
std::shared_ptr<IBlockCipher> MakeUnimplementedBlockCipher(std::u16string ProgId, std::u16string DisplayName,
                                                           TAlgorithmicFeatureSet Features, int BlockSize, int KeySize);
std::shared_ptr<IBlockChainingModel> MakeUnimplementedChainMode(std::u16string ProgId, std::u16string DisplayName,
                                                                TAlgorithmicFeatureSet Features, TChainFlagSet Flags);
