#!/usr/bin/env python3
"""sealwise-cli.exe on a console: wine gives a program started on a Unix terminal a console backed
by that terminal, so the tool runs here on a pseudo-terminal, as typed in a console window. The
password is read from the console without echo (CONIN$, ReadConsoleW) and Ctrl+C (0x03 typed)
ends the tool through its console control handler, leaving no file behind.

Usage: windows_console_test.py <wine-run> <sealwise-cli.exe>
Ends with the line "console: N passed, M failed"; fails when M > 0."""
import os
import pty
import select
import shutil
import signal
import subprocess
import sys
import tempfile
import time

WINE_RUN, TOOL = (os.path.realpath(a) for a in sys.argv[1:3])
# The exit code of a process that Ctrl+C ends, 0xC000013A, of which wine hands on the low byte.
CTRL_C_EXIT = 0x3A
PASSWORD = "Grüße 1"
passed = failed = 0


def check(what, condition, detail=""):
    global passed, failed
    if condition:
        passed += 1
    else:
        failed += 1
        print(f"console: FAILED {what} {detail}")


class Console:
    """The tool on a pseudo-terminal; what it shows is collected in screen."""

    def __init__(self, *args):
        env = dict(os.environ, LANG="C.UTF-8")
        self.pid, self.fd = pty.fork()
        if self.pid == 0:
            os.execve(WINE_RUN, [WINE_RUN, TOOL, *args], env)
        self.screen = b""
        self.seen = 0

    def read(self, seconds):
        if select.select([self.fd], [], [], seconds)[0]:
            try:
                data = os.read(self.fd, 65536)
            except OSError:
                data = b""
            self.screen += data
            return bool(data)
        return True

    def wait_for(self, text, seconds=60):
        """True once text shows after what was waited for before."""
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            at = self.screen.find(text.encode(), self.seen)
            if at >= 0:
                self.seen = at + len(text)
                return True
            if not self.read(0.1):
                return False
        return False

    def type(self, text):
        os.write(self.fd, text.encode())

    def finish(self, seconds=120):
        """The exit code; the tool is killed when it has not ended in time."""
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline and self.read(0.1):
            ended, status = os.waitpid(self.pid, os.WNOHANG)
            if ended:
                break
        else:
            os.kill(self.pid, signal.SIGKILL)
            _, status = os.waitpid(self.pid, 0)
        while self.read(0.1) and select.select([self.fd], [], [], 0)[0]:
            pass
        os.close(self.fd)
        return os.waitstatus_to_exitcode(status)


def tool(*args):
    return subprocess.run([WINE_RUN, TOOL, *args], stdin=subprocess.DEVNULL, capture_output=True).returncode


def names(folder, expected=None, seconds=10):
    """The folder's names; once they are the expected ones, or after seconds: wine's server closes
    the handles of a process that ended itself, and so removes the files marked for deletion on
    close, a moment after the Unix process has gone."""
    deadline = time.monotonic() + seconds
    while expected is not None and sorted(os.listdir(folder)) != expected and time.monotonic() < deadline:
        time.sleep(0.05)
    return sorted(os.listdir(folder))


work = tempfile.mkdtemp()
try:
    os.chdir(work)
    with open("/etc/services", "rb") as f:
        plain = f.read()
    with open("plain.txt", "wb") as f:
        f.write(plain)
    with open("pw", "w", encoding="utf-8") as f:
        f.write(PASSWORD)

    # Encrypting asks twice; nothing typed shows, the line ends do; the file takes the password
    # typed, characters beyond ASCII too.
    console = Console("encrypt", "plain.txt", "typed.crypt")
    check("encrypt: first prompt", console.wait_for("Password:"), repr(console.screen))
    time.sleep(0.3)
    console.type(PASSWORD + "\r")
    check("encrypt: second prompt", console.wait_for("Repeat password:"), repr(console.screen))
    time.sleep(0.3)
    console.type(PASSWORD + "\r")
    code = console.finish()
    check("encrypt: exit code", code == 0, f"{code} {console.screen!r}")
    check("encrypt: no echo", b"Gr" not in console.screen, repr(console.screen))
    check("encrypt: the typed password", tool("decrypt", "--password-file", "pw", "typed.crypt", "back.txt") == 0)
    check("encrypt: the bytes", os.path.exists("back.txt") and open("back.txt", "rb").read() == plain)

    # Decrypting asks once.
    console = Console("decrypt", "--force", "typed.crypt", "back.txt")
    check("decrypt: prompt", console.wait_for("Password:"), repr(console.screen))
    time.sleep(0.3)
    console.type(PASSWORD + "\r")
    code = console.finish()
    check("decrypt: exit code", code == 0, f"{code} {console.screen!r}")
    check("decrypt: asked once", b"Repeat" not in console.screen, repr(console.screen))
    check("decrypt: the bytes", open("back.txt", "rb").read() == plain)

    # Ctrl+C at the prompt ends the tool; nothing is written.
    before = names(work)
    console = Console("encrypt", "plain.txt", "stopped.crypt")
    check("Ctrl+C at the prompt: prompt", console.wait_for("Password:"), repr(console.screen))
    time.sleep(0.3)
    console.type("Gehe\x03")
    code = console.finish()
    check("Ctrl+C at the prompt: exit code", code == CTRL_C_EXIT, f"{code} {console.screen!r}")
    left = names(work, before)
    check("Ctrl+C at the prompt: no file", left == before, str(left))

    # Ctrl+C while a large file is encrypted over an older output: the output stays as it was
    # and nothing else is left. The input is sparse, so that it costs no disk.
    with open("large.bin", "wb") as f:
        f.truncate(3 << 30)
    with open("old.crypt", "wb") as f:
        f.write(b"older output")
    before = names(work)
    console = Console("encrypt", "--force", "--password-file", "pw", "large.bin", "old.crypt")
    check("Ctrl+C while encrypting: progress", console.wait_for("%"), repr(console.screen))
    console.type("\x03")
    code = console.finish()
    check("Ctrl+C while encrypting: exit code", code == CTRL_C_EXIT, f"{code} {console.screen[-300:]!r}")
    check("Ctrl+C while encrypting: older output", open("old.crypt", "rb").read() == b"older output")
    left = names(work, before)
    check("Ctrl+C while encrypting: nothing else", left == before, str(left))
finally:
    os.chdir("/")
    shutil.rmtree(work, ignore_errors=True)

print(f"console: {passed} passed, {failed} failed")
sys.exit(1 if failed else 0)
