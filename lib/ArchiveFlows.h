#pragma once
#include <string>

#include "lib/SecretText.h"

// The main window's field texts read by the two archive flows; the passwords wiped when they go.
struct TArchiveFlowFields {
  std::u16string EditCryptInputFile;
  TSecretText EditCryptPassword;
  std::u16string EditCryptOutputFile;
  std::u16string EditDecryptInputFile;
  TSecretText EditDecryptPassword;
  std::u16string EditDecryptOutputFile;  // not read: Button2Click writes no file under that name
};

// Packs the encrypt tab's input file and a manifest into an archive and encrypts it into the
// output name with the extension ".crypt"; that name is written back into EditCryptOutputFile.
// Works in a private temporary folder that is gone when it returns (also on exceptions); one that
// a killed run left is removed by the next (platform::PrivateTempFolder).
void Button1Click(TArchiveFlowFields& Fields);

// Decrypts a ".crypt" bundle named by EditDecryptInputFile, extracts its manifest and shows every
// file name it lists in an information dialog. Leaves nothing behind in the temporary folder.
void Button2Click(const TArchiveFlowFields& Fields);
