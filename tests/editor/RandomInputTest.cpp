// Thousands of seeded random inputs on the real window with three pictures open. After each
// one the window must be unlocked once no window of its own is open and the status bar must
// tell the active picture's size; every so often, and at the end, every page's history must
// lead back to its first pixels and forward again. QM_RANDOM_SEED and QM_RANDOM_STEPS replay a
// run; QM_RANDOM_TRACE=1 prints every input as it is sent.

#include <QApplication>
#include <cstdlib>
#include <filesystem>
#include <iostream>

#include "CrashNote.h"
#include "HistoryCheck.h"
#include "MainWindowFixture.h"
#include "RandomInput.h"
#include "widgets/TextBar.h"

namespace {

constexpr std::uint64_t DefaultSeed = 20240611;
constexpr int DefaultSteps = 8000, CheckEvery = 100, StepsToCloseWindows = 200;

std::uint64_t Setting(const char* variable, std::uint64_t fallback) {
  const char* value = std::getenv(variable);
  return value && *value ? std::strtoull(value, nullptr, 10) : fallback;
}

std::string StatusFault(TFrmMain& form) {
  const THdrImage* image = form.ActiveImage();
  const std::string text = form.StatusBar().Text(1).toStdString();
  const std::string size = image ? std::to_string(image->Width()) + " x " + std::to_string(image->Height()) : "";
  if (image ? text.rfind(size + " (", 0) == 0 : text.empty()) return "";
  return "the status bar reads \"" + text + "\" for " + (image ? "a picture of " + size : "no picture");
}

std::string LockFault(TFrmMain& form) {
  if (form.BusyCount() == 0) return "";
  return "the window stays locked (" + std::to_string(form.BusyCount()) + ") with no other window open";
}

class RandomInputTest : public MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    QApplication::setQuitOnLastWindowClosed(false);  // "Exit" only hides the window here
    Copy("png/tbrn2c08.png", "d.png");
    Copy("png/basn0g16.png", "e.png");
    Copy("png/xcrn0g04.png", "broken.png");
    std::filesystem::copy_file(OwnTestData("wide.png"), temp.Path("wide.png"));  // with a colour profile
    Actions().OpenFiles({Copy("png/basn2c08.png", "a.png"), Copy("png/basn6a16.png", "b.png"),
                         Copy("jpeg/Canon_40D.jpg", "c.jpg")});
  }
  void TearDown() override {
    SetMessageBoxHook([](const std::string&, const std::string&, int) { return mrNo; });
    QApplication::setQuitOnLastWindowClosed(true);
    MainWindowTest::TearDown();
  }
};

TEST_F(RandomInputTest, TheWindowStaysConsistentUnderRandomInput) {
  const std::uint64_t seed = Setting("QM_RANDOM_SEED", DefaultSeed);
  const int steps = int(Setting("QM_RANDOM_STEPS", DefaultSteps));
  std::cout << "random input: seed " << seed << ", " << steps << " steps" << std::endl;
  BeginCrashNote("random input seed " + std::to_string(seed) + " of " + std::to_string(steps) + " steps");
  TRandomInput input(*form, temp.Folder().string(), seed);
  SetMessageBoxHook([&input](const std::string&, const std::string& text, int kind) { return input.Answer(text, kind); });
  THistoryCheck history(*form);
  auto check = [&](int step, bool verify) {
    const bool quiet = !TRandomInput::DialogShown();
    std::string fault = history.Follow(quiet);
    if (fault.empty()) fault = StatusFault(*form);
    if (fault.empty() && quiet) fault = LockFault(*form);
    if (fault.empty() && quiet && verify) fault = history.Verify();
    if (!fault.empty())
      ADD_FAILURE() << "seed " << seed << ", step " << step << ": " << fault << "\nlast inputs:\n"
                    << input.Recent() << "replay: QM_RANDOM_SEED=" << seed << " QM_RANDOM_STEPS=" << step;
    return fault.empty();
  };
  bool sound = true;
  int step = 0;
  while (sound && step < steps) {
    input.Step();
    ++step;
    sound = check(step, step % CheckEvery == 0);
  }
  // The last check waits for the windows still open to be closed.
  for (int extra = 0; sound && TRandomInput::DialogShown() && extra < StepsToCloseWindows; ++extra) {
    input.Step();
    sound = check(++step, false);
  }
  if (sound) check(step, true);
  EndCrashNote();
}

}  // namespace
