/*
 * Keeps, for each page of the main window, a copy of the pixels its history began from, and checks
 * that walking the history reproduces them. Follow runs after every input and updates each page's
 * record. Verify first calls Follow quietly, so that every unknown start is recovered. It then
 * undoes each page to its start, redoes to the end and returns it to its own step, comparing
 * pixels with FirstDifference at each stop. Records hold a QPointer, so records of closed pages
 * are dropped in Tracked.
 */
#include "HistoryCheck.h"

#include <algorithm>

#include "support/TestImages.h"

namespace {

std::string Fault(const TImageFrameChild& page, const std::string& what, const std::string& difference) {
  return "page \"" + page.Data().Name + "\": " + what + ": " + difference;
}

}  // namespace

THistoryCheck::TPage& THistoryCheck::Tracked(TImageFrameChild& page) {
  // Stale records go first, so a new page created at a destroyed page's address cannot match the
  // old record.
  pages.erase(std::remove_if(pages.begin(), pages.end(), [](const auto& p) { return p->page.isNull(); }), pages.end());
  for (const auto& tracked : pages)
    if (tracked->page == &page) return *tracked;
  pages.push_back(std::make_unique<TPage>());
  pages.back()->page = &page;
  return *pages.back();
}

std::string THistoryCheck::Follow(bool quiet) {
  for (TImageFrameChild* page : form.Pages().Pages()) {
    TPage& tracked = Tracked(*page);
    const TPageData& data = page->Data();
    const TUndoList& history = data.UndoList;
    // A history that grew from nothing on the same file starts where it was empty.
    const bool sameStart = tracked.startKnown && tracked.name == data.Name &&
                           (tracked.count == 0 || tracked.oldest == history.Items(0));
    tracked.name = data.Name;
    tracked.count = history.Count();
    tracked.oldest = history.Count() > 0 ? history.Items(0) : nullptr;
    // With nothing to undo, the pixels shown are the start itself.
    if (history.Count() == 0) {
      tracked.start.Assign(&data.Image);
      tracked.startKnown = true;
    } else if (!sameStart) {
      tracked.startKnown = false;
    }
    // A start lost while a window is working on the image is taken only on a later quiet call.
    if (!tracked.startKnown && quiet)
      if (std::string fault = TakeStartByUndoing(tracked); !fault.empty()) return fault;
  }
  return "";
}

std::string THistoryCheck::TakeStartByUndoing(TPage& tracked) {
  TPageData& data = tracked.page->Data();
  THdrImage current;
  current.Assign(&data.Image);
  const int position = data.UndoList.Position();
  // Position is the index of the current step, so position + 1 undos reach the state before the
  // first step; at position 2 that is three undos.
  for (int i = 0; i <= position; ++i) data.Undo();
  tracked.start.Assign(&data.Image);
  for (int i = 0; i <= position; ++i) data.Redo();
  tracked.startKnown = true;
  // Redoing the same number of steps must give back the pixels copied before undoing.
  const std::string difference = FirstDifference(data.Image, current);
  return difference.empty() ? "" : Fault(*tracked.page, "undoing and redoing every step", difference);
}

void THistoryCheck::Move(TImageFrameChild& page, int steps) {
  const bool active = &page == form.ActivePage();
  // The active page goes through the window's commands, so the menus and view follow; other pages
  // change in their data alone.
  for (; steps < 0; ++steps) active ? form.Actions().Undo() : page.Data().Undo();
  for (; steps > 0; --steps) active ? form.Actions().Redo() : page.Data().Redo();
}

std::string THistoryCheck::VerifyPage(TPage& tracked) {
  TImageFrameChild& page = *tracked.page;
  const TPageData& data = page.Data();
  THdrImage current;
  current.Assign(&data.Image);
  const int position = data.UndoList.Position(), count = data.UndoList.Count();
  Move(page, -(position + 1));
  if (std::string difference = FirstDifference(data.Image, tracked.start); !difference.empty())
    return Fault(page, "undoing all " + std::to_string(position + 1) + " steps", difference);
  // From the start all count steps can be redone. Only when the page was on its newest step does
  // the end equal the saved pixels.
  Move(page, count);
  if (position == count - 1)
    if (std::string difference = FirstDifference(data.Image, current); !difference.empty())
      return Fault(page, "redoing all " + std::to_string(count) + " steps", difference);
  // This moves back to the page's own step: with 5 steps at position 2 it moves -2, to step 3 of
  // 5.
  Move(page, position + 1 - count);
  if (std::string difference = FirstDifference(data.Image, current); !difference.empty())
    return Fault(page, "back to step " + std::to_string(position + 1) + " of " + std::to_string(count), difference);
  return "";
}

std::string THistoryCheck::Verify() {
  if (std::string fault = Follow(true); !fault.empty()) return fault;
  for (TImageFrameChild* page : form.Pages().Pages())
    if (std::string fault = VerifyPage(Tracked(*page)); !fault.empty()) return fault;
  return "";
}
