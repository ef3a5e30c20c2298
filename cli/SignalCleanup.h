#pragma once
#include <termios.h>

// SIGINT, SIGTERM and SIGHUP restore the terminal settings and remove the temporary file
// registered here, then end the process by the signal as before. SIGXFSZ is ignored, so that a
// file-size limit fails the write with an error instead of killing the process.
void InstallSignalCleanup();

void RegisterCleanupFile(const char* Path);
void UnregisterCleanupFile();
void RegisterCleanupTerminal(int Fd, const termios& Saved);
void UnregisterCleanupTerminal();
