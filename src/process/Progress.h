#pragma once
// Progress of long operations. The application installs a reporter; the default one does
// nothing. Operations open a stage with its number of steps and advance it once per row.

class TProgressReporter {
 public:
  virtual ~TProgressReporter() = default;
  virtual void Begin(int steps) = 0;
  virtual void Step(int position) = 0;
  virtual void End() = 0;
  // An operation of several stages tells, before its first, how many it runs beyond one, so
  // that a command counts them among its passes.
  virtual void AddStages(int) {}
  // While on (a preview, which a change of its values must stop at once), window events go
  // through from the first step and every few hundredths of a second, not only with reports.
  virtual void SetResponsive(bool) {}
};

// Thrown by a reporter when the work it reports on is no longer wanted (a preview whose values
// changed meanwhile); operations let it pass like any exception, and whoever started the work
// puts the image back.
struct TWorkCancelled {};

// Asks the work under way to stop at its next report that lets window events through; the
// reporter takes the request when it throws.
void RequestWorkCancel(bool on);
bool WorkCancelRequested();
// Where a reporter has let window events through: takes a request to stop and throws
// TWorkCancelled.
void StopIfCancelRequested();

// Installs reporter (nullptr restores the silent one).
void SetProgressReporter(TProgressReporter* reporter);
TProgressReporter& Progress();

// A stage that closes itself, also when an exception passes.
class TProgressStage {
 public:
  explicit TProgressStage(int steps) : reporter(Progress()) { reporter.Begin(steps); }
  ~TProgressStage() { reporter.End(); }
  TProgressStage(const TProgressStage&) = delete;
  TProgressStage& operator=(const TProgressStage&) = delete;
  void Step(int position) { reporter.Step(position); }

 private:
  TProgressReporter& reporter;
};
