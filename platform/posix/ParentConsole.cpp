#include "platform/ParentConsole.h"

namespace platform {

// A POSIX program has its streams from its start, whatever started it.
void AttachParentConsole() {}

}  // namespace platform
