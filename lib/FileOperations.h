#pragma once
#include <string>

// Encrypts PlainFileName into AEncryptetFileName. Tells the user about a missing input and asks
// before an existing output is replaced; the new output takes the old one's place only when it
// is complete. True when the new output was written. Returns false silently when the user
// declines or the work is cancelled, and false with a message when another operation holds the
// output or the claim on its new name cannot be kept; the old output then stays as it was.
// Exceptions of the codec and of file access pass to the caller, and nothing of the new output is
// left then either.
bool EncryptFile(const std::u16string& PlainFileName, const std::u16string& AEncryptetFileName,
                 const std::u16string& Password);
// Decrypts EncryptedFileName into APlainFileName. With Confirm false a missing input returns false
// without a message and an existing output is replaced without asking.
bool DecryptFile(const std::u16string& APlainFileName, const std::u16string& EncryptedFileName,
                 const std::u16string& Password, bool Confirm);
