#pragma once

enum TCodecMode {
  cmUnitialized = 0,  // no key
  cmIdle = 1,         // key ready
  cmEncrypting = 2,
  cmDecrypting = 3,
};
