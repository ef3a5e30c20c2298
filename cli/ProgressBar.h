#pragma once
#include <chrono>
#include <cstdint>

// A progress bar on standard error for long file operations. It shows only when standard error
// is a terminal and the work exceeds a few MiB, and redraws at most every tenth of a second.
class TProgressBar {
 public:
  explicit TProgressBar(std::int64_t Total);
  // Ends the line of an unfinished bar, so that a following message starts on its own line.
  ~TProgressBar();
  TProgressBar(const TProgressBar&) = delete;
  TProgressBar& operator=(const TProgressBar&) = delete;

  void Update(std::int64_t Done);
  // Draws the full bar and ends its line.
  void Finish();

 private:
  void Draw(std::int64_t Done);
  void EndLine();

  std::int64_t FTotal;
  bool FVisible;
  bool FDrawn = false;
  std::int64_t FNextDraw = 0;
  std::chrono::steady_clock::time_point FLastDraw{};
};
