#pragma once

// Message texts of the file streams. "%s" marks where the file name and then the system's error
// text are inserted.
inline constexpr char SFOpenError[] = "Datei %s kann nicht geöffnet werden. %s";
inline constexpr char SFCreateError[] = "Datei \"%s\" kann nicht erstellt werden. %s";
inline constexpr char SReadError[] = "Fehler beim Lesen der Datei %s. %s";
inline constexpr char SWriteError[] = "Fehler beim Schreiben der Datei %s. %s";
