#pragma once
#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "lib/ZipArchive.h"

// Bundling files into a ZIP archive (deflate, UTF-8 entry names) with a profile-file manifest.
// Names compare trimmed and upper-cased. Dialogs go through MessageDialogService(); file errors
// are thrown as std::exception with a UTF-8 what().

// A missing folder of the archive or the destination is created after the user's Yes; No, or a
// folder that cannot be created, ends the routine with false.

// True when two names are one entry name of an archive: trimmed and upper-cased, they are equal.
bool IsSameEntryName(std::u16string_view First, std::u16string_view Second);

// True, after a message, for a list that AddFileToZip refuses: two files of one entry name, or a
// name holding '\' (which readers take for a folder delimiter, so it would be read back as
// another name).
bool IsFileListRefused(const std::vector<std::u16string>& FileList);

// Writes the archive anew with one entry per listed file (its file-name part), in list order.
// True when every listed file is found in the archive afterwards; an empty list gives false.
// A refused list (IsFileListRefused) writes nothing. An existing file that is not a valid
// archive is reported and left alone (false).
bool AddFileToZip(const std::u16string& ZipFileName, const std::vector<std::u16string>& FileList);

// True when the file is a valid archive that holds an entry of that name (whole entry name).
bool IsFileInZip(const std::u16string& ZipFileName, const std::u16string& FileName);

// Extracts the entry named FileName into ADestDir under the file-name part of its stored name
// ('/' and '\' both delimit), then renames it to NewName when that is not empty. True when the
// extracted file exists. A damaged entry is reported as an invalid archive, one larger than
// MaxSize as too large, one whose name part is ".", ".." or empty as naming no file, one stored
// as a link as a link; an older file of that name is kept until the entry is complete.
bool ExtractFileFromZip(const std::u16string& ZipFileName, const std::u16string& FileName,
                        const std::u16string& ADestDir, const std::u16string& NewName,
                        std::uint64_t MaxSize = MaxExtractedEntrySize);

// Writes "version" and "Datum" (Moment as local date and time) into [Main] and Datei_000001...
// into [Files]. Always true.
bool WriteManifest(const std::u16string& ManifestFileName, const std::vector<std::u16string>& FileList,
                   std::chrono::system_clock::time_point Moment = std::chrono::system_clock::now());

// Copies all bytes of SourceName to TargetName (replacing it unless FailIfExists).
// True when the target exists afterwards; false without copying when FailIfExists and it exists.
bool CopyFileTo(const std::u16string& SourceName, const std::u16string& TargetName, bool FailIfExists);
