/*
 * Gives each editor test a main window created after the image library starts and destroyed before
 * it stops. The message-box hook logs every box as "caption: text" in boxes and returns the front
 * of answers, or Ok once that queue is empty, so a test queues its answers before the action that
 * asks. Copy puts a test picture under the given name in the temporary folder, overwriting it, and
 * returns the new path.
 */
#pragma once
// The editor's window offscreen with the image library, message boxes answered from a list and
// logged, and copies of test pictures in a temporary folder.

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>

#include "EditorFixtures.h"
#include "editor/MainForm.h"
#include "editor/MainMenu.h"
#include "io/FileFormats.h"
#include "widgets/MessageHook.h"

class MainWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(StartImageLibrary());
    form = std::make_unique<TFrmMain>(TSettings{}, nullptr);
    SetMessageBoxHook([this](const std::string& caption, const std::string& text, int) {
      boxes.push_back(caption + ": " + text);
      if (answers.empty()) return mrOk;
      const TModalResult answer = answers.front();
      answers.pop_front();
      return answer;
    });
    form->resize(1200, 800);
    form->show();
    QApplication::processEvents();
  }
  void TearDown() override {
    // Leftover answers are dropped: up to eight questions asked while the window is destroyed get
    // No, and any later ones get Ok.
    answers.assign(8, mrNo);
    form.reset();
    StopImageLibrary();
  }
  std::string Copy(const std::string& relative, const std::string& name) {
    const std::string target = temp.Path(name);
    std::filesystem::copy_file(TestData(relative), target, std::filesystem::copy_options::overwrite_existing);
    return target;
  }
  TMainActions& Actions() { return form->Actions(); }
  TMainMenu& Menu() { return form->Menu(); }
  TPageData& Data() { return form->ActivePage()->Data(); }
  THdrImage& Image() { return Data().Image; }

  TTempFolder temp;
  std::unique_ptr<TFrmMain> form;
  std::vector<std::string> boxes;
  std::deque<TModalResult> answers;
};
