/*
 * Holds the tool's help as fixed texts and picks one by command. Each text is a single literal
 * joined from adjacent pieces, so every line carries its own line feed, the last one included.
 * Nothing is computed from the commands' code: limits, defaults and option names are repeated here
 * by hand and must be changed together with the code that applies them. The synopsis of each
 * command stands twice, in the general text and in its own.
 */
#include "cli/HelpText.h"

namespace {

// The promise about the password's origin rests on RunFileCommand, which gets it from
// ReadPasswordFile or PromptPassword and nowhere else. A new command needs its line both in the
// usage and in the list of commands.
const char* const Overview =
    "Usage:\n"
    "  sealwise-cli encrypt [--password-file FILE] [--force] IN OUT\n"
    "  sealwise-cli decrypt [--password-file FILE] [--force] [--no-check] IN OUT\n"
    "  sealwise-cli generate [--length N] [--special] [--upper] [--lower] [--digits]\n"
    "  sealwise-cli rate\n"
    "  sealwise-cli help [COMMAND]\n"
    "  sealwise-cli --help | --version\n"
    "\n"
    "Protects single files with a password, in the format of the Sealwise window.\n"
    "\n"
    "Commands:\n"
    "  encrypt   write the encrypted form of IN to OUT\n"
    "  decrypt   write the decrypted form of IN to OUT\n"
    "  generate  print a random password\n"
    "  rate      read a password from standard input and print its strength\n"
    "  help      show this help, or the help of COMMAND (also: COMMAND --help)\n"
    "\n"
    "  -h, --help     show this help\n"
    "  -V, --version  show the version\n"
    "\n"
    "IN may be '-' for standard input and OUT '-' for standard output. The password is\n"
    "the first line of --password-file FILE, or else it is asked on the terminal; it is\n"
    "never taken from the command line or the environment.\n"
    "\n"
    "Examples:\n"
    "  sealwise-cli encrypt Bericht.pdf Bericht-Crypted.pdf\n"
    "  sealwise-cli decrypt Bericht-Crypted.pdf Bericht.pdf\n"
    "  tar -c Fotos | sealwise-cli encrypt --password-file pw.txt - Fotos.tar.crypt\n"
    "  sealwise-cli generate --length 16 --upper --lower --digits --special\n"
    "\n"
    "Exit status:\n"
    "  0  success\n"
    "  1  refused or failed; an existing OUT file is left as it was\n"
    "  2  usage error\n"
    "  3  decrypt: the result cannot be what OUT's name promises, probably a wrong\n"
    "     password; nothing is written unless --no-check is given\n";

// An IN of 100 bytes gives an OUT of 108. Since an empty IN stays empty, the smallest encrypted
// form of anything else has 9 bytes, which is why CheckFileCommand can refuse an encrypted input
// of 1 to 8. The password is asked twice because encrypting calls PromptPassword with Confirm set:
// a typing error would otherwise go unnoticed until the file is to be opened.
const char* const EncryptHelp =
    "Usage: sealwise-cli encrypt [--password-file FILE] [--force] IN OUT\n"
    "\n"
    "Writes the encrypted form of IN to OUT, 8 bytes longer than IN (an empty IN gives an\n"
    "empty OUT). OUT is written beside its final name and put in place only when complete.\n"
    "\n"
    "  IN                    the file to encrypt; '-' reads standard input\n"
    "  OUT                   the encrypted file; '-' writes standard output, which must not\n"
    "                        be a terminal\n"
    "  --password-file FILE  take the password from the first line of FILE (UTF-8);\n"
    "                        without it the password is asked twice on the terminal\n"
    "  --force               replace an existing OUT\n"
    "\n"
    "Examples:\n"
    "  sealwise-cli encrypt Bericht.pdf Bericht-Crypted.pdf\n"
    "  sealwise-cli encrypt --password-file pw.txt --force Bericht.pdf Bericht-Crypted.pdf\n"
    "  tar -c Fotos | sealwise-cli encrypt --password-file pw.txt - Fotos.tar.crypt\n";

// The password is asked once here, as PromptPassword gets Confirm only when encrypting; a mistyped
// one shows in the judgement of the result instead. With --no-check, IsJudged returns false and
// the output file is committed with an empty check, so even a result that does not fit its name is
// kept.
const char* const DecryptHelp =
    "Usage: sealwise-cli decrypt [--password-file FILE] [--force] [--no-check] IN OUT\n"
    "\n"
    "Writes the decrypted form of IN to OUT. OUT is written beside its final name and put\n"
    "in place only when complete. When the result cannot be what OUT's name promises (a\n"
    "file named .pdf that does not start like a PDF, say), the password is probably wrong:\n"
    "nothing is written and the exit status is 3, unless --no-check is given. Standard\n"
    "output takes the result unchecked.\n"
    "\n"
    "  IN                    the encrypted file; '-' reads standard input\n"
    "  OUT                   the decrypted file; '-' writes standard output\n"
    "  --password-file FILE  take the password from the first line of FILE (UTF-8);\n"
    "                        without it the password is asked on the terminal\n"
    "  --force               replace an existing OUT\n"
    "  --no-check            write the result even when it cannot be what OUT's name\n"
    "                        promises\n"
    "\n"
    "Examples:\n"
    "  sealwise-cli decrypt Bericht-Crypted.pdf Bericht.pdf\n"
    "  sealwise-cli decrypt --password-file pw.txt Fotos.tar.crypt - | tar -x\n";

// RunGenerateCommand hands length and classes on as it gets them, so the range and the defaults
// named here are not set there. The printed password ends with a line feed, which makes the
// redirected pw.txt usable as it is for --password-file and for rate, both of which read up to the
// first line end.
const char* const GenerateHelp =
    "Usage: sealwise-cli generate [--length N] [--special] [--upper] [--lower] [--digits]\n"
    "\n"
    "Prints a random password of N characters from the chosen classes.\n"
    "\n"
    "  --length N  the number of characters, 6 to 32 (default 6)\n"
    "  --special   special characters\n"
    "  --upper     upper-case letters\n"
    "  --lower     lower-case letters\n"
    "  --digits    digits\n"
    "Without a class option the password has upper-case letters and digits.\n"
    "\n"
    "Examples:\n"
    "  sealwise-cli generate\n"
    "  sealwise-cli generate --length 20 --upper --lower --digits --special > pw.txt\n";

// The refusal of an empty line comes from RunRateCommand. A line holding just a carriage return
// and a line feed counts as empty too, since ReadSecretLine drops both.
const char* const RateHelp =
    "Usage: sealwise-cli rate\n"
    "\n"
    "Reads one line from standard input and prints the password's score (0 to 100) and\n"
    "its rating in the words of the window. An empty line or no input at all is refused:\n"
    "there is nothing to rate.\n"
    "\n"
    "Examples:\n"
    "  sealwise-cli rate < pw.txt\n"
    "  sealwise-cli generate --length 12 | sealwise-cli rate\n";

}  // namespace

// The switch names each command and has no default, so that a compiler with switch warnings on can
// point out a new one without a case here.
std::string HelpText(TCliCommand Topic) {
  switch (Topic) {
    case TCliCommand::ccEncrypt:
      return EncryptHelp;
    case TCliCommand::ccDecrypt:
      return DecryptHelp;
    case TCliCommand::ccGenerate:
      return GenerateHelp;
    case TCliCommand::ccRate:
      return RateHelp;
    // Both leave the switch for the general text, as would a value outside the enumeration.
    case TCliCommand::ccHelp:
    case TCliCommand::ccVersion:
      break;
  }
  return Overview;
}
