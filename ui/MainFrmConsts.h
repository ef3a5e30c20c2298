#pragma once

#include <string_view>

// Texts of the windows. "%s" marks where FormatMessage inserts a name.

inline constexpr std::u16string_view SMainFrmCaption = u"Datei verschlüsseln und entschlüsseln";

inline constexpr std::u16string_view STabCrypt = u"Verschlüsseln";
inline constexpr std::u16string_view STabDecrypt = u"Entschlüsseln";
inline constexpr std::u16string_view STabCryptFiles = u"mehrere Dateien Verschlüsseln";

inline constexpr std::u16string_view SLabelCryptInputFile = u"Datei zum Verschlüsseln:";
inline constexpr std::u16string_view SLabelCryptPassword = u"Kennwort zum Verschlüsseln:";
inline constexpr std::u16string_view SLabelCryptOutputFile = u"Name und Speicherort für verschlüsselte Datei:";
inline constexpr std::u16string_view SLabelDecryptInputFile = u"Datei zum Entschlüsseln:";
inline constexpr std::u16string_view SLabelDecryptPassword = u"Kennwort zum Entschlüsseln:";
inline constexpr std::u16string_view SLabelDecryptOutputFile = u"Name und Speicherort für entschlüsselte Datei:";

// Action texts.
inline constexpr std::u16string_view SNewCmd = u"Neu";
inline constexpr std::u16string_view SCryptCmd = u"Verschlüsseln";
inline constexpr std::u16string_view SDecryptCmd = u"Entschlüsseln";
inline constexpr std::u16string_view SCancelCmd = u"Schliessen";
inline constexpr std::u16string_view SCryptPasswordToClipboardCmd = u"In Zwischenablage";
inline constexpr std::u16string_view SCryptFilesCmd = u"Verschlüsseln";
inline constexpr std::u16string_view SCryptFilesOutputFileCmd = u"CryptFilesOutputFileCmd";

// Hints: the short text for the tool tip, after a bar the long text for the status bar.
inline constexpr std::u16string_view SHintCryptInputFile = u"Datei holen|Datei zum Verschlüsseln auswählen.";
inline constexpr std::u16string_view SHintCryptPassword = u"Kennwort generieren";
inline constexpr std::u16string_view SHintCryptOutputFile =
    u"Speichern unter|Verschlüsselte Datei unter einem neuen Namen speichern.";
inline constexpr std::u16string_view SHintDecryptInputFile = u"Datei holen|Datei zum Entschlüsseln auswählen.";
inline constexpr std::u16string_view SHintDecryptPassword = u"Kennwort anzeigen";
inline constexpr std::u16string_view SHintDecryptOutputFile =
    u"Speichern unter|Entschlüsselte Datei unter einem neuen Namen speichern.";
inline constexpr std::u16string_view SHintNeu = u"Neue angaben";
inline constexpr std::u16string_view SHintClipboard = u"Kopieren|Kennwort in die Zwischenablage kopieren.";
inline constexpr std::u16string_view SHintCancel = u"Programm schliessen";

// The fields' tool tips: the key that does what the embedded button does.
inline constexpr std::u16string_view SKeyChooseFile = u"F4 oder Alt+Pfeil nach unten: Datei auswählen";
inline constexpr std::u16string_view SKeyGeneratePassword = u"F4 oder Alt+Pfeil nach unten: Kennwort generieren";
inline constexpr std::u16string_view SKeyShowPassword =
    u"F4 oder Alt+Pfeil nach unten: Kennwort anzeigen, noch einmal: verbergen";

// What screen readers say of the pictures beside the fields and of the logo.
inline constexpr std::u16string_view SAccessibleValid = u"gültig";
inline constexpr std::u16string_view SAccessibleInvalid = u"ungültig";
inline constexpr std::u16string_view SAccessibleLogo = u"Sealwise";

// Field validation.
inline constexpr std::u16string_view SPasswordTooShort = u"Das Kennwort muss mindestens 6 Zeichen haben.";
// More than 16 characters, some outside Windows-1252: the key would be made with "?" in their place.
inline constexpr std::u16string_view SPasswordLossy =
    u"Ein Kennwort mit mehr als 16 Zeichen darf nur westeuropäische Zeichen enthalten, "
    u"sonst öffnen auch andere Kennwörter die Datei.";
inline constexpr std::u16string_view SCannotCreateDir = u"Kann Verzeichnis \"%s\" nicht erstellen!";

// The program was started with several files (%s: how many); it takes the first.
inline constexpr std::u16string_view SOnlyFirstFile = u"%s Dateien angegeben: nur die erste wird verwendet.";

// Suffix words of the proposed output names.
inline constexpr std::u16string_view SCryptedSuffix = u"Crypted";
inline constexpr std::u16string_view SDecryptedSuffix = u"Decrypted";

// The design text of the several-files tab's name label.
inline constexpr std::u16string_view SLabelFileName = u"LabelFileName";

// The password dialog as the main window opens it.
inline constexpr std::u16string_view SPasswdGenCaption = u"Neues Kennwort generieren";
inline constexpr std::u16string_view SPasswdGenTitle = u"Kennwort generieren";

// The password dialog's own texts.
inline constexpr std::u16string_view SPasswdGenCreateCmd = u"Generiere neu";
inline constexpr std::u16string_view SPasswdGenOKCmd = u"Übernehmen";
inline constexpr std::u16string_view SPasswdGenCancelCmd = u"Abbrechen";
inline constexpr std::u16string_view SLabelKennwort = u"Kennwort:";
inline constexpr std::u16string_view SLabelLength = u"Länge:";
inline constexpr std::u16string_view SLabelCharacters = u"mögliche Zeichen:";
inline constexpr std::u16string_view SCheckBoxNumbr = u" 0 - 9";
inline constexpr std::u16string_view SCheckBoxUpper = u" A - Z";
inline constexpr std::u16string_view SCheckBoxLower = u" a - z";
inline constexpr std::u16string_view SCheckBoxSpeci = u" ~ ! @ # \"";
// The design text of the dialog's status label.
inline constexpr std::u16string_view SLabelStatus = u"LabelStatus";

// The window that shows the progress of a long file operation.
inline constexpr std::u16string_view SProgressCaption = u"Bitte warten";
inline constexpr std::u16string_view SProgressText = u"Die Datei wird bearbeitet …";
inline constexpr std::u16string_view SProgressCancel = u"Abbrechen";

// Captions and buttons of the message dialogs.
inline constexpr std::u16string_view SDialogError = u"Fehler";
inline constexpr std::u16string_view SDialogInformation = u"Informationen";
inline constexpr std::u16string_view SDialogConfirmation = u"Bestätigen";
inline constexpr std::u16string_view SButtonYes = u"Ja";
inline constexpr std::u16string_view SButtonNo = u"Nein";
inline constexpr std::u16string_view SButtonOK = u"OK";
// An error that carries no text of its own.
inline constexpr std::u16string_view SUnknownError = u"Unbekannter Fehler.";
