#pragma once
#include <functional>

#include "cipher/stream/MemoryStream.h"

// Handler called with the IV of each encryption before it is used.
using TSetMemStreamProc = std::function<void(TMemoryStream& Value)>;
