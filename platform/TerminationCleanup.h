#pragma once

namespace platform {

// The requests that end a process from outside (SIGINT, SIGTERM and SIGHUP on POSIX; Ctrl+C,
// Ctrl+Break, closing the console, logoff and shutdown on Windows) remove the files registered
// as CleanupFile and give the terminal back its echo, then end the process as the request would
// have. A request that the process inherited as ignored (nohup) stays ignored. SIGXFSZ is
// ignored, so that a file-size limit fails the write with an error instead of ending the process.
void InstallTerminationCleanup();

}  // namespace platform
