#include "lib/ArchiveFlows.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "lib/ArchiveBundling.h"
#include "lib/CryptoConsts.h"
#include "lib/FileNameText.h"
#include "lib/FileOperations.h"
#include "lib/MessageDialogService.h"
#include "lib/MessageFormat.h"
#include "lib/ProgSession.h"
#include "lib/TextCase.h"
#include "platform/FileExists.h"
#include "platform/NameLength.h"
#include "platform/PrivateTempFolder.h"
#include "platform/ProfileFile.h"
#include "platform/RemoveFile.h"
#include "platform/Utf16.h"

namespace {

using platform::FileExists;

// The temporary archive: in the private folder, named after FileName with the ".decrypt" extension.
std::u16string TemporaryArchiveName(const platform::PrivateTempFolder& Temp, std::u16string_view FileName) {
  return Temp.PathText() + ChangeFileExt(ExtractFileName(TrimText(FileName)), ProgSession.DecryptFileExt);
}

// The temporary folder's name comes from the system (TMPDIR); one that does not survive UTF-16
// (not UTF-8 on POSIX) cannot be named to the routines, which take UTF-16.
bool IsTemporaryFolderRefused(const platform::PrivateTempFolder& Temp) {
  if (platform::IsValidUtf8(platform::Utf8FromPath(Temp.Path()))) return false;
  ShowError(FormatMessage(SFileNameNotUtf8, {Temp.PathText()}));
  return true;
}

// Names beyond this many are shown together in one dialog.
constexpr std::size_t MaxListedNameDialogs = 10;

// One information dialog per listed name, the names past MaxListedNameDialogs in one more.
void ShowListedNames(const platform::ProfileLines& Lines) {
  const std::size_t Single = std::min(Lines.size(), MaxListedNameDialogs);
  for (std::size_t I = 0; I < Single; ++I) ShowInformation(Lines[I].second);
  if (Single == Lines.size()) return;
  std::u16string Rest = FormatMessage(SFurtherListedFiles, {platform::FromUtf8(std::to_string(Lines.size() - Single))});
  Rest += SLineBreak;
  for (std::size_t I = Single; I < Lines.size(); ++I) Rest.append(SLineBreak).append(Lines[I].second);
  ShowInformation(Rest);
}

// Refuses, with a message, what Button1Click could not finish: an input named like the manifest
// or one the archive cannot hold, an output name too long for the encrypted file or the temporary
// archive made from it.
bool IsBundleRefused(const TArchiveFlowFields& Fields, const std::u16string& Archive) {
  if (IsSameEntryName(ExtractFileName(TrimText(Fields.EditCryptInputFile)), ProgSession.IniFileName)) {
    ShowError(FormatMessage(SFileNamedLikeManifest, {Fields.EditCryptInputFile, ProgSession.IniFileName}));
    return true;
  }
  if (IsFileListRefused({Fields.EditCryptInputFile})) return true;
  const std::u16string Packed = ChangeFileExt(Fields.EditCryptOutputFile, ProgSession.CryptFileExt);
  for (const std::u16string* Name : {&Packed, &Archive}) {
    if (platform::IsNameTooLong(platform::ToPath(*Name))) {
      ShowError(FormatMessage(SFileNameTooLong, {Packed}));
      return true;
    }
  }
  return false;
}

}  // namespace

void Button1Click(TArchiveFlowFields& Fields) {
  if (Fields.EditCryptInputFile.empty() || !FileExists(TrimText(Fields.EditCryptInputFile))) return;
  const platform::PrivateTempFolder Temp;
  if (IsTemporaryFolderRefused(Temp)) return;
  const std::u16string Archive = TemporaryArchiveName(Temp, Fields.EditCryptOutputFile);
  if (IsBundleRefused(Fields, Archive)) return;
  const std::u16string Manifest = Temp.PathText() + ProgSession.IniFileName;
  std::vector<std::u16string> FileList{Fields.EditCryptInputFile};
  WriteManifest(Manifest, FileList);
  if (!FileExists(Manifest)) return;
  FileList.push_back(Manifest);
  const bool Ok = AddFileToZip(Archive, FileList);
  platform::RemoveFile(platform::ToPath(Manifest));
  Fields.EditCryptOutputFile = ChangeFileExt(Fields.EditCryptOutputFile, ProgSession.CryptFileExt);
  if (Ok && EncryptFile(Archive, Fields.EditCryptOutputFile, Fields.EditCryptPassword)) {
    ShowInformation(FormatMessage(SFileEncrypted, {Fields.EditCryptInputFile, Fields.EditCryptOutputFile}));
  }
}

void Button2Click(const TArchiveFlowFields& Fields) {
  const std::u16string Input = TrimText(Fields.EditDecryptInputFile);
  if (Input.empty() || !FileExists(Input)) return;
  if (UpperCaseText(ExtractFileExt(Input)) != UpperCaseText(ProgSession.CryptFileExt)) return;
  const platform::PrivateTempFolder Temp;
  if (IsTemporaryFolderRefused(Temp)) return;
  const std::u16string Archive = TemporaryArchiveName(Temp, Input);
  if (!DecryptFile(Archive, Input, Fields.EditDecryptPassword, true)) return;
  if (!IsFileInZip(Archive, ProgSession.IniFileName)) {
    ShowError(FormatMessage(SNoBundleOrWrongPassword, {Input}));
    return;
  }
  // The entry may be stored in another letter case; the new name gives the file the one we read.
  if (!ExtractFileFromZip(Archive, ProgSession.IniFileName, Temp.PathText(), ProgSession.IniFileName,
                          platform::MaxProfileFileSize)) {
    return;
  }
  ShowListedNames(platform::ReadProfileSection(platform::ToPath(Temp.PathText() + ProgSession.IniFileName), u"Files"));
}
