#pragma once

namespace platform {

// For a program that has no console of its own (a Windows GUI program): standard output and error
// that were not given to it, as when it is typed in a console without redirection, go to the
// console of the process that started it, so that what it prints shows there. Streams that are
// redirected stay as they are; without such a console nothing changes. Call it before anything is
// written. Windows: AttachConsole(ATTACH_PARENT_PROCESS), then CONOUT$ in binary mode for each
// missing stream as the standard handle, and the C runtime's stream reopened on it. POSIX: nothing to do.
void AttachParentConsole();

}  // namespace platform
