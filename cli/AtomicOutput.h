#pragma once
#include <filesystem>

// The new content of an output file, written into a uniquely named temporary file (mode 0600)
// in the output's folder. Commit puts it in place once complete; otherwise the temporary file is
// removed, by the destructor or by the signal cleanup.
class TAtomicOutput {
 public:
  explicit TAtomicOutput(const std::filesystem::path& OutputName);
  ~TAtomicOutput();
  TAtomicOutput(const TAtomicOutput&) = delete;
  TAtomicOutput& operator=(const TAtomicOutput&) = delete;

  const std::filesystem::path& TemporaryName() const { return FTemporaryName; }
  // The temporary file, open for reading and writing.
  int Descriptor() const { return FFd; }
  // Flushes the content to the disk and renames it to the output name. Without Replace an
  // output that exists by then is left alone and Commit throws TRefusal.
  void Commit(bool Replace);

 private:
  void RemoveTemporary() noexcept;

  std::filesystem::path FOutputName;
  std::filesystem::path FTemporaryName;
  int FFd = -1;
  bool FCommitted = false;
};
