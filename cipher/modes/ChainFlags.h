#pragma once
#include <cstdint>
#include <initializer_list>

enum TChainFlag : std::uint8_t {
  ChainNoIV = 0,       // the mode uses no IV
  ChainKeyStream = 1,  // the mode makes a key stream and can end on a partial block by itself
  ChainAutoXor = 2,    // with ChainKeyStream: the engine XORs the link's output with the input
  ChainByteWise = 3,   // the mode works one byte at a time
};

class TChainFlagSet {
 public:
  constexpr TChainFlagSet() = default;
  constexpr TChainFlagSet(std::initializer_list<TChainFlag> Flags) {
    for (TChainFlag Flag : Flags) FBits = static_cast<std::uint8_t>(FBits | (1u << Flag));
  }
  constexpr bool Contains(TChainFlag Flag) const { return (FBits & (1u << Flag)) != 0; }
  constexpr bool operator==(const TChainFlagSet&) const = default;

 private:
  std::uint8_t FBits = 0;
};
