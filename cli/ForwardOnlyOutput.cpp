/*
 * Refuses whatever would need going back in the output, so FPosition serves as both position and
 * size.
 */
#include "cli/ForwardOnlyOutput.h"

#include <stdexcept>
#include <string>

std::int64_t TForwardOnlyOutput::Read(void*, std::int64_t) { Unsupported("read"); }

// At position 100, offset 100 from the beginning passes, and so does offset 0 from any other
// origin.
std::int64_t TForwardOnlyOutput::Seek(std::int64_t Offset, TSeekOrigin Origin) {
  if (Offset != (Origin == TSeekOrigin::soBeginning ? FPosition : 0)) Unsupported("seek in");
  return FPosition;
}

void TForwardOnlyOutput::SetSize(std::int64_t) { Unsupported("set the size of"); }

void TForwardOnlyOutput::Unsupported(const char* Operation) const {
  throw std::logic_error(std::string(FClassName) + " - cannot " + Operation + " " + FOutputName);
}
