#!/usr/bin/env bash
# Drives the real window as a person does, under a virtual X server with a window manager:
# starts it with a file, types a password, encrypts, switches to the decrypt tab with Ctrl+Tab,
# types the encrypted file's name and the password, decrypts, and compares the bytes. Then, in a
# second run and with the keyboard alone, picks a file in the file dialog opened by F4, encrypts
# it, and starts anew: "Neu" takes the password out of the primary selection again (X11's, so not
# under wine).
# Usage: window_smoke_test.sh <sealwise program> [<wine runner>]
#   <wine runner>: the Windows build's wine-run; the program is sealwise.exe, run under wine in a
#   wine folder of the test's own that holds wine's fonts (fonts-wine), and is given Windows names.
# With SMOKE_SHOT=<file.png> a failure also saves a picture of the screen (ImageMagick's import).
set -euo pipefail
program=$(realpath "$1")
wine_run=${2:-}
for tool in Xvfb openbox xdotool xclip; do
  command -v "$tool" >/dev/null || { echo "window smoke test: $tool is missing (scripts/setup.sh)"; exit 1; }
done

work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  [[ -z $wine_run ]] || wineserver -k 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# Settings, caches and the file dialog's history stay in the test's own folders.
export HOME=$work/home XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data XDG_CACHE_HOME=$work/cache
export XDG_RUNTIME_DIR=$work/runtime
mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME" "$XDG_RUNTIME_DIR" "$work/Dokumente"
chmod 700 "$XDG_RUNTIME_DIR"
export QT_QPA_PLATFORM=xcb LC_ALL=C.UTF-8
unset WAYLAND_DISPLAY
if [[ -n $wine_run ]]; then
  export WINEPREFIX=$work/wine QT_QPA_PLATFORM=windows
  mkdir -p "$WINEPREFIX/drive_c/windows/Fonts"
  cp /usr/share/wine/fonts/*.ttf "$WINEPREFIX/drive_c/windows/Fonts/" ||
    { echo "window smoke test: wine's fonts are missing (fonts-wine)"; exit 1; }
fi
# The program's command; under wine it is given file names in Windows form.
command=("$program")
[[ -z $wine_run ]] || command=("$wine_run" "$program")
name_for_program() { if [[ -n $wine_run ]]; then echo "Z:${1//\//\\}"; else echo "$1"; fi; }

Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
pids+=($!)
for _ in $(seq 100); do [[ -s $work/display ]] && break; sleep 0.1; done
[[ -s $work/display ]] || { cat "$work/xvfb.log"; exit 1; }
export DISPLAY=:$(head -n1 "$work/display")
openbox --sm-disable >"$work/openbox.log" 2>&1 &
pids+=($!)
sleep 1

fail() {
  echo "window smoke test: $*"
  for id in $(xdotool search --onlyvisible --name . 2>/dev/null); do echo "window shown: $(xdotool getwindowname "$id")"; done
  ls -l "$work/Dokumente"
  [[ -n ${SMOKE_SHOT:-} ]] && import -window root "$SMOKE_SHOT" 2>/dev/null
  cat "$work/sealwise.log" 2>/dev/null || true
  exit 1
}

# The id of the visible window titled exactly $1, once it shows (20 s at most). A search ends with
# an error when a window goes away while it looks (wine's windows come and go), so it is asked again.
window_named() {
  local id deadline=$((SECONDS + 20))
  while ((SECONDS < deadline)); do
    id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n1)
    [[ -n $id ]] && echo "$id" && return 0
    sleep 0.2
  done
  return 1
}

# Answers the next information dialog with Enter, as a person presses OK.
confirm_information() {
  local dialog
  dialog=$(window_named Informationen) || fail "no information dialog after $1"
  xdotool windowactivate --sync "$dialog"
  xdotool key Return
}

# Clicks the window at the given point of its client area.
click() { xdotool mousemove --window "$main" "$1" "$2" click 1; }

# A fresh wine folder is made before the window's time starts; it takes seconds.
[[ -z $wine_run ]] || "$wine_run" wineboot.exe </dev/null >"$work/wineboot.log" 2>&1 || fail "wineboot failed"

plain=$work/Dokumente/Bericht.txt
cp /usr/share/common-licenses/GPL-3 "$plain"
password=Geheim-2026

"${command[@]}" "$(name_for_program "$plain")" >"$work/sealwise.log" 2>&1 &
window_pid=$!
pids+=("$window_pid")
main=$(window_named 'Datei verschlüsseln und entschlüsseln') || fail "the window did not appear"
xdotool windowactivate --sync "$main"
sleep 0.5

# Encrypt tab: the file and the proposed output are filled in; replace the generated password.
xdotool key Tab
xdotool type --delay 20 "$password"
click 446 385  # "Verschlüsseln"
confirm_information "encrypting"
encrypted=$work/Dokumente/Bericht-Crypted.txt
[[ -f $encrypted ]] || fail "no encrypted file $encrypted"
(($(stat -c %s "$encrypted") == $(stat -c %s "$plain") + 8)) || fail "the encrypted file has the wrong size"
! cmp -s "$plain" "$encrypted" || fail "the encrypted file holds the plain text"

# Decrypt tab: name the encrypted file; leaving the field proposes the output beside it.
xdotool windowactivate --sync "$main"
xdotool key ctrl+Tab
sleep 0.3
xdotool type --delay 10 "$(name_for_program "$encrypted")"
xdotool key Tab
xdotool type --delay 20 "$password"
click 446 385  # "Entschlüsseln"
confirm_information "decrypting"
decrypted=$work/Dokumente/Bericht-Crypted-Decrypted.txt
cmp "$plain" "$decrypted" || fail "the decrypted file differs from the plain file"

# "Schliessen" ends the program.
xdotool windowactivate --sync "$main"
click 596 385
for _ in $(seq 100); do kill -0 "$window_pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$window_pid" 2>/dev/null && fail "the window did not close"
wait "$window_pid" || fail "the program ended with an error"

if [[ -n $wine_run ]]; then
  echo "window smoke test: encrypted and decrypted $(stat -c %s "$plain") bytes through the window under wine;" \
    "the keyboard run checks X11's primary selection, which Windows has not, and runs on Linux"
  exit 0
fi

# What a middle click would paste.
primary() { timeout 5 xclip -o -selection primary 2>/dev/null || true; }
# within SECONDS COMMAND...: runs the command every 0.2 s until it succeeds; fails after SECONDS.
within() {
  local deadline=$((SECONDS + $1))
  until "${@:2}"; do ((SECONDS < deadline)) || return 1; sleep 0.2; done
}
# The window takes over the primary selection when it handles the keys, which under load comes
# after xdotool has sent them.
primary_is_password() { [[ $(primary) == "$password" ]]; }
window_gone() { ! xdotool search --onlyvisible --name "^$1\$" >/dev/null 2>&1; }

# Keyboard alone: Ctrl+Tab to the encrypt tab, F4 for the file dialog, the name typed there.
letter=$work/Dokumente/Brief.txt
cp /usr/share/common-licenses/Apache-2.0 "$letter"
"$program" >"$work/sealwise.log" 2>&1 &
window_pid=$!
pids+=("$window_pid")
main=$(window_named 'Datei verschlüsseln und entschlüsseln') || fail "the window did not appear again"
xdotool windowactivate --sync "$main"
sleep 0.5
xdotool key ctrl+Tab
sleep 0.3
xdotool key F4
dialog=$(window_named 'Öffnen') || fail "F4 opened no file dialog"
xdotool windowactivate --sync "$dialog"
xdotool type --delay 10 "$letter"
xdotool key Return
within 10 window_gone 'Öffnen' || fail "the file dialog did not close"
sleep 0.5
xdotool windowactivate --sync "$main"
xdotool key Tab # to the password, selected
xdotool type --delay 20 "$password"
xdotool key ctrl+a # selected by keys: now in the primary selection
within 10 primary_is_password || fail "selecting the password did not put it into the primary selection"
xdotool key Tab Tab Tab Tab # output name, "Neu", "In Zwischenablage", "Verschlüsseln"
xdotool key space
confirm_information "encrypting by keys"
encrypted=$work/Dokumente/Brief-Crypted.txt
[[ -f $encrypted ]] || fail "no encrypted file $encrypted after the keyboard run"
(($(stat -c %s "$encrypted") == $(stat -c %s "$letter") + 8)) || fail "the keyboard run wrote the wrong size"

# "Neu" by keys: the clipboard holds a blank, the primary selection no longer the password.
xdotool windowactivate --sync "$main"
[[ $(primary) == "$password" ]] || fail "the primary selection lost the password before \"Neu\""
xdotool key shift+Tab shift+Tab # back from "Verschlüsseln" to "Neu"
xdotool key space
sleep 0.3
[[ $(primary) != *"$password"* ]] || fail "after \"Neu\" a middle click still pastes the password"
[[ $(timeout 5 xclip -o -selection clipboard) == " " ]] || fail "after \"Neu\" the clipboard is not a blank"
xdotool key alt+F4
for _ in $(seq 100); do kill -0 "$window_pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$window_pid" 2>/dev/null && fail "the window did not close by its close button"
wait "$window_pid" || fail "the program ended with an error"
echo "window smoke test: encrypted and decrypted $(stat -c %s "$plain") bytes through the window;" \
  "encrypted $(stat -c %s "$letter") bytes with the keyboard alone"
