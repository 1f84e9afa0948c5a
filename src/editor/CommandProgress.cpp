/*
 * Turns the positions reported during one or more passes into one overall percentage for the
 * window hooks, timed by the injected clock. SetPasses resets the reporter for each command. Begin
 * starts the timing only on the first pass. End moves on to the next pass, or on the last pass
 * shows 100 if needed, finishes and resets.
 */
#include "editor/CommandProgress.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr std::chrono::milliseconds FirstReport(1200), ReportInterval(300), ResponsiveInterval(40);

}  // namespace

TCommandProgress::TCommandProgress(THooks hooks, TClock clock) : hooks(std::move(hooks)), clock(std::move(clock)) {}

void TCommandProgress::SetPasses(int count) {
  // Counts of zero or less become one pass. commandPasses keeps the count that End restores,
  // because AddStages can raise passes during the command.
  commandPasses = passes = std::max(count, 1);
  pass = 0;
  lastPercent = -1;
  reported = false;
}

void TCommandProgress::Begin(int steps) {
  total = std::max(steps, 1);
  // Later passes keep the first pass's start time and started call, so the 1.2 s delay counts from
  // the start of the command.
  if (pass > 0) return;
  if (hooks.started) hooks.started();
  start = lastReport = lastEvents = clock();
}

void TCommandProgress::Step(int position) {
  const auto now = clock();
  const bool report = now - start >= FirstReport && (!reported || now - lastReport >= ReportInterval);
  if (!report && !(responsive && now - lastEvents >= ResponsiveInterval)) return;
  if (report) {
    lastReport = now;
    Show(position);
  }
  lastEvents = now;
  if (hooks.processEvents) hooks.processEvents();
  StopIfCancelRequested();  // the events may have asked for it
}

void TCommandProgress::Show(int position) {
  // Example: pass 1 of 2 at position 50 of 100 gives (1 + 0.5) / 2 = 0.75, which is 75 percent.
  const double done = (pass + double(position) / total) / passes;
  const int percent = std::clamp(int(std::lrint(done * 100)), 0, 100);
  // This is set even when the percentage repeats, so from now on reports are spaced by
  // ReportInterval and End may show 100.
  reported = true;
  if (percent == lastPercent) return;
  lastPercent = percent;
  if (hooks.show) hooks.show(percent);
}

void TCommandProgress::End() {
  if (pass + 1 >= passes) {
    // A closing 100 is shown only if something was shown before and it was not already 100. A
    // command too short to report shows nothing.
    if (reported && lastPercent != 100 && hooks.show) hooks.show(100);
    if (hooks.finished) hooks.finished();
    SetPasses(commandPasses);
    return;
  }
  ++pass;
}

void TCommandProgress::AddStages(int count) { passes += std::max(count, 0); }
