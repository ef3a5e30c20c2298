#pragma once
#include <string_view>

// The program's message texts. "%s" marks where FormatMessage inserts a name.

// File operations
inline constexpr std::u16string_view SFileNotExists = u"Datei %s existiert nicht!";
inline constexpr std::u16string_view SFileAlreadyExists = u"Datei %s ist bereits vorhanden!";
inline constexpr std::u16string_view SReplaceFileInTarget = u"Datei im Ziel ersetzen?";
inline constexpr std::u16string_view SLineBreak = u"\r\n";
// Input and output name the same file; first the input, then the output name.
inline constexpr std::u16string_view SSameInputAndOutputFile =
    u"Datei %s und Datei %s sind dieselbe Datei!\r\n\r\n"
    u"Eingabedatei und Ausgabedatei müssen verschieden sein.";
// Another operation writes or reads the output file, or has just created it.
inline constexpr std::u16string_view SFileInUse =
    u"Datei %s wird gerade von einem anderen Vorgang verwendet!\r\n\r\n"
    u"Sie bleibt unverändert; versuchen Sie es später noch einmal.";
// The input's size changed while it was read (a file still being written); the input name.
inline constexpr std::u16string_view SInputChanged =
    u"Datei %s hat sich verändert, während sie gelesen wurde!\r\n\r\n"
    u"Es wurde nichts geschrieben; versuchen Sie es noch einmal, wenn die Datei vollständig ist.";
// The claim on a new output's name cannot be kept safely; the output name, then the claim folder.
inline constexpr std::u16string_view SClaimFolderUntrusted =
    u"Datei %s kann nicht angelegt werden!\r\n\r\n"
    u"Der Ordner %s, in dem das Programm neue Dateinamen gegen andere Vorgänge sperrt, ist nicht sicher: "
    u"Er gehört einem anderen Benutzer, ist eine Verknüpfung, ist auch anderen zugänglich oder lässt sich "
    u"nicht anlegen.";
// The output name is a link to a file that does not exist; the name, then where it leads.
inline constexpr std::u16string_view SDanglingLink =
    u"Datei %s ist eine Verknüpfung auf %s, die es nicht gibt!\r\n\r\n"
    u"Geben Sie die Datei selbst als Ausgabedatei an, oder legen Sie sie zuerst an.";
// The output's folder takes no new file; the output name, the folder, then the system's reason.
inline constexpr std::u16string_view SFolderNotWritable =
    u"Datei %s kann nicht angelegt werden!\r\n\r\nIn den Ordner %s kann nicht geschrieben werden. %s";
// Follows the output-exists text when the output name is a link to the existing file; the name.
inline constexpr std::u16string_view SOutputIsLinkToIt = u"Die Ausgabedatei %s ist eine Verknüpfung auf diese Datei.";
// A decrypted output that cannot be what its name promises; the output name, then its type.
inline constexpr std::u16string_view SImplausibleOutput =
    u"Der Inhalt der Datei %s passt nicht zum Dateityp %s!\r\n\r\n"
    u"Wahrscheinlich ist das Kennwort falsch.\r\nEntschlüsselte Datei trotzdem behalten?";
// The same for an output whose name promises no type, judged by its content alone; the name.
inline constexpr std::u16string_view SRandomOutput =
    u"Der Inhalt der Datei %s sieht wie zufällige Daten aus!\r\n\r\n"
    u"Wahrscheinlich ist das Kennwort falsch.\r\nEntschlüsselte Datei trotzdem behalten?";

// A name whose bytes are not UTF-8; the name as far as it can be shown.
inline constexpr std::u16string_view SFileNameNotUtf8 =
    u"Der Dateiname %s ist kein gültiger UTF-8-Text!\r\nDie Datei kann nicht verwendet werden.";
// A name longer than the file system takes.
inline constexpr std::u16string_view SFileNameTooLong = u"Der Dateiname %s ist zu lang!";

// Results of the encrypt and decrypt commands; first the input, then the output name.
inline constexpr std::u16string_view SFileEncrypted =
    u"Datei %s ist erfolgreich verschlüsselt!\r\n\r\nVerschlüsselte-Datei %s ist erfolgreich erstellt!";
inline constexpr std::u16string_view SFileDecrypted =
    u"Datei %s ist erfolgreich entschlüsselt!\r\n\r\nEntschlüsselte-Datei %s ist erfolgreich erstellt!";

// The system's words for the common file errors, inserted into the messages above and below.
inline constexpr std::u16string_view SErrorNotFound = u"Das System kann die angegebene Datei nicht finden.";
inline constexpr std::u16string_view SErrorAccessDenied = u"Zugriff verweigert.";
inline constexpr std::u16string_view SErrorDiskFull =
    u"Auf dem Datenträger ist nicht genügend Speicherplatz vorhanden.";
inline constexpr std::u16string_view SErrorReadOnly = u"Der Datenträger ist schreibgeschützt.";
inline constexpr std::u16string_view SErrorIsFolder = u"Der Name bezeichnet einen Ordner, keine Datei.";
inline constexpr std::u16string_view SErrorNotAFile =
    u"Der Name bezeichnet keine gewöhnliche Datei, sondern eine benannte Pipe, ein Gerät oder einen Socket.";
inline constexpr std::u16string_view SErrorNameTooLong = u"Der Dateiname ist zu lang.";
inline constexpr std::u16string_view SErrorBusy = u"Die Datei wird von einem anderen Vorgang verwendet.";

// Archive bundling
inline constexpr std::u16string_view SDirNotExistsCreate =
    u"Das angegebene Verzeichnis existiert nicht!\r\n\r\nNeu erstellen?";
inline constexpr std::u16string_view SDirNotCreated =
    u"Das angegebene Verzeichnis ist nicht erstellt!\r\nFehlerhafter Verzeichnisname oder keine Berechtigung.";
inline constexpr std::u16string_view SInvalidArchiveFile = u"Ungültige Archiv-Datei!";
inline constexpr std::u16string_view SCannotWriteProfile = u"In %s kann nicht geschrieben werden";
// An archive or an extracted entry cannot be written; the file name, then the reason.
inline constexpr std::u16string_view SFileNotWritten = u"Datei %s kann nicht geschrieben werden. %s";
// A bundle that does not open: a wrong password or a file packed otherwise; the file name.
inline constexpr std::u16string_view SNoBundleOrWrongPassword =
    u"Datei %s lässt sich nicht als Archiv öffnen!\r\n\r\n"
    u"Das Kennwort ist falsch, oder die Datei ist kein mit diesem Programm verpacktes Archiv.";
// The reason when two files of a bundle have the same file name.
inline constexpr std::u16string_view SEntryNameTwice = u"Zwei Dateien heißen %s.";
// Two listed files whose names differ at most in letter case; both paths.
inline constexpr std::u16string_view SSameEntryName =
    u"Datei %s und Datei %s haben im Archiv denselben Namen!\r\n"
    u"Groß- und Kleinschreibung werden nicht unterschieden.";
// A listed file whose name holds a backslash, which readers of the archive take for a folder.
inline constexpr std::u16string_view SBackslashInEntryName =
    u"Datei %s kann nicht ins Archiv aufgenommen werden!\r\nDer Dateiname enthält das Zeichen \\.";
// The file to bundle has the manifest's name; the file, then the manifest's name.
inline constexpr std::u16string_view SFileNamedLikeManifest =
    u"Datei %s kann nicht ins Archiv aufgenommen werden!\r\nDer Name %s ist dem Manifest des Archivs vorbehalten.";
// An entry above the extraction limit; the stored name, then the limit ("1 GiB").
inline constexpr std::u16string_view SEntryTooLarge = u"Archiv-Eintrag %s ist größer als %s und wird nicht entpackt!";
// A bundle whose manifest names no file (or is no profile file at all, a link stored in its place
// say); the bundle's name.
inline constexpr std::u16string_view SManifestListsNothing =
    u"Das Manifest im Archiv %s nennt keine Dateien!\r\n\r\n"
    u"Es ist leer oder keine Manifest-Datei dieses Programms.";
// An entry that is stored as a link, or whose name names no file (".", ".."); the stored name.
inline constexpr std::u16string_view SEntryIsLink = u"Archiv-Eintrag %s ist eine Verknüpfung und wird nicht entpackt!";
inline constexpr std::u16string_view SEntryNamesNoFile =
    u"Archiv-Eintrag %s bezeichnet keine Datei und wird nicht entpackt!";
// Heads the one dialog that lists the manifest's remaining names; their number.
inline constexpr std::u16string_view SFurtherListedFiles = u"Weitere %s Dateien:";

// Password strength
inline constexpr std::u16string_view SStrengthVeryWeak = u"Sehr unsicher";
inline constexpr std::u16string_view SStrengthWeak = u"Unsicher";
inline constexpr std::u16string_view SStrengthMedium = u"Mittelmäßig";
inline constexpr std::u16string_view SStrengthStrong = u"Sicher";
inline constexpr std::u16string_view SStrengthVeryStrong = u"Sehr sicher";
