#pragma once
#include <string>

// Encrypts PlainFileName into AEncryptetFileName. Tells the user about a missing input and asks
// before an existing output is replaced; true when the output file exists afterwards. Returns
// false silently when the user declines, the old output cannot be deleted or the work is
// cancelled (a cancelled operation removes its partial output). Exceptions of the codec and of
// file access pass to the caller.
bool EncryptFile(const std::u16string& PlainFileName, const std::u16string& AEncryptetFileName,
                 const std::u16string& Password);
// Decrypts EncryptedFileName into APlainFileName. With Confirm false a missing input returns false
// without a message and an existing output is replaced without asking.
bool DecryptFile(const std::u16string& APlainFileName, const std::u16string& EncryptedFileName,
                 const std::u16string& Password, bool Confirm);
