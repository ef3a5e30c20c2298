/*
 * Draws a bar over itself on one terminal line. Update thins out the calls by bytes and then by
 * time, Draw paints, and EndLine closes the line once, whether Finish or the destructor comes
 * first.
 */
#include "cli/ProgressBar.h"

#include <cstdio>
#include <string>

#include "platform/StandardStreams.h"

namespace {

constexpr std::int64_t MinVisibleBytes = 4 * 1024 * 1024;
constexpr int BarWidth = 40;
constexpr auto RedrawInterval = std::chrono::milliseconds(100);
constexpr double BytesPerMiB = 1024.0 * 1024.0;

void WriteToStandardError(const std::string& Text) { platform::WriteStandardError(Text); }

}  // namespace

// An unknown size of -1 stays invisible as well, and Draw never divides by a zero total.
TProgressBar::TProgressBar(std::int64_t Total)
    : FTotal(Total), FVisible(Total > MinVisibleBytes && platform::IsTerminal(platform::StandardStream::Error)) {}

TProgressBar::~TProgressBar() { EndLine(); }

void TProgressBar::Update(std::int64_t Done) {
  if (!FVisible || Done < FNextDraw) return;
  // Moves on even if the time check below skips the drawing: with a total of 200 MiB, a call at 10
  // MiB makes the next candidate 12 MiB.
  FNextDraw = Done + FTotal / 100;
  auto Now = std::chrono::steady_clock::now();
  if (FDrawn && Now - FLastDraw < RedrawInterval) return;
  FLastDraw = Now;
  Draw(Done);
}

void TProgressBar::Finish() {
  if (!FVisible) return;
  Draw(FTotal);
  EndLine();
}

void TProgressBar::Draw(std::int64_t Done) {
  // Keeps Filled within BarWidth, as a negative count of dots would become a huge string length.
  if (Done > FTotal) Done = FTotal;
  int Percent = static_cast<int>(Done * 100 / FTotal);
  int Filled = static_cast<int>(Done * BarWidth / FTotal);
  char Figures[64];
  std::snprintf(Figures, sizeof Figures, "] %3d%%  %.1f / %.1f MiB", Percent, static_cast<double>(Done) / BytesPerMiB,
                static_cast<double>(FTotal) / BytesPerMiB);
  WriteToStandardError("\r[" + std::string(Filled, '#') + std::string(BarWidth - Filled, '.') + Figures);
  FDrawn = true;
}

void TProgressBar::EndLine() {
  if (!FDrawn) return;
  WriteToStandardError("\n");
  FDrawn = false;
}
