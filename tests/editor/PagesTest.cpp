/*
 * Checks the page container shown alone at 900 by 500 and, in the last test, the tab bar built on
 * it, driving them through activation, Ctrl-clicks and close requests. NewPage makes a 64 by 48
 * page of one colour at resolution 96, and Captions reads the captions back in page order.
 */
#include <gtest/gtest.h>

#include <QTest>

#include "EditorFixtures.h"
#include "editor/MultiFrame.h"
#include "editor/PageBar.h"

namespace {

class PagesTest : public ::testing::Test {
 protected:
  void SetUp() override { ShowSized(pages, 900, 500); }
  TImageFrameChild* NewPage(int width = 64, int height = 48) { return pages.NewPage(width, height, 0xFF336699, 96); }
  std::vector<std::string> Captions() const {
    std::vector<std::string> captions;
    for (const TImageFrameChild* page : pages.Pages()) captions.push_back(page->Caption());
    return captions;
  }
  TFrameControl pages;
};

TEST_F(PagesTest, NewAndDuplicatedPagesAreNamedAfterTheirBase) {
  NewPage();
  TImageFrameChild* second = NewPage();
  NewPage();
  // Each further page with the same base gets the next number in brackets, while the first keeps
  // the bare base.
  EXPECT_EQ(Captions(), (std::vector<std::string>{"New", "New [2]", "New [3]"}));
  EXPECT_TRUE(second->Data().IccProfile.empty());  // a new picture is taken as sRGB
  second->Data().IccProfile = {'p', 'r', 'o', 'f'};
  TImageFrameChild* copy = pages.DuplicatePage(*second);
  // The duplicate takes the next number, 4 after three pages, carries the profile over, and is
  // shown beside its source.
  EXPECT_EQ(copy->Caption(), "New [4]");
  EXPECT_EQ(copy->Data().IccProfile, second->Data().IccProfile);
  EXPECT_TRUE(pages.IsShown(copy));
  EXPECT_TRUE(pages.IsShown(second));
  EXPECT_EQ(FirstDifference(copy->Data().Image, second->Data().Image), "");
}

TEST_F(PagesTest, ANewPageHoldsItsColourAlphaAndMetadata) {
  TImageFrameChild* page = pages.NewPage(10, 8, 0x80FF0000, 300);
  const TPageData& data = page->Data();
  EXPECT_TRUE(data.Alpha);
  EXPECT_EQ(data.Resolution, 300);
  // Row 7, column 9 is the last pixel of the 10 by 8 page, so the fill reaches the far corner.
  EXPECT_TRUE(SameColor(data.Image.Row(7)[9], ColorToHdr(0x80FF0000)));
  EXPECT_FALSE(data.Metadata.empty());
  EXPECT_EQ(page->View().ToolKind(), tkSelection);
  EXPECT_EQ(data.UndoList.Capacity, 24);
}

TEST_F(PagesTest, LongCaptionsAreCut) {
  TImageFrameChild* page = NewPage();
  page->SetFileName("/pictures/abcdefghijklmnopqrstuvwxy.png");
  // The name has 25 letters; the caption drops folder and extension, keeps the first 20 and adds
  // three dots.
  EXPECT_EQ(page->Caption(), "abcdefghijklmnopqrst...");
}

TEST_F(PagesTest, SelectingShowsAlonePairsOfSameSizeFollowAndAThirdPageBreaksThePair) {
  TImageFrameChild* a = NewPage(400, 300);
  TImageFrameChild* b = NewPage(400, 300);
  EXPECT_FALSE(pages.IsShown(a));
  EXPECT_EQ(a->Partner(), nullptr);
  pages.SetAddToView(true);
  pages.ActivatePage(a);
  // With add-to-view on, activating a adds it to the shown b, and two shown pages of the same size
  // become partners.
  EXPECT_EQ(pages.VisibleCount(), 2);
  ASSERT_EQ(a->Partner(), b);
  EXPECT_EQ(b->Partner(), a);
  // side by side with a one-pixel line between
  EXPECT_EQ(a->geometry(), QRect(0, 0, 450, 500));
  // The 900 pixels less the one-pixel line split into 450 for a and 449 for b, which starts at
  // 451.
  EXPECT_EQ(b->geometry(), QRect(451, 0, 449, 500));

  a->Synchronise(true);
  a->View().SetZoom(4);
  EXPECT_FLOAT_EQ(b->View().Zoom(), 4);
  a->View().SetScroll(40, 30);
  EXPECT_EQ(b->View().ScrollX(), 40);
  EXPECT_EQ(b->View().ScrollY(), 30);

  TImageFrameChild* c = NewPage();
  // Three shown pages break the pair and end its synchronisation.
  EXPECT_EQ(pages.VisibleCount(), 3);
  EXPECT_EQ(a->Partner(), nullptr);
  EXPECT_EQ(b->Partner(), nullptr);
  EXPECT_FALSE(a->IsSynchronised());
  pages.SetAddToView(false);
  pages.ActivatePage(c);
  EXPECT_EQ(pages.VisibleCount(), 1);
}

TEST_F(PagesTest, OnlyTheActivePageTakesInputAndKeepsItsTool) {
  TImageFrameChild* a = NewPage();
  TImageFrameChild* b = NewPage();
  // An inactive page's view is locked with tool none, and its own tool waits in ToolToComeBack
  // until activation.
  EXPECT_TRUE(a->View().IsLocked());
  EXPECT_EQ(a->View().ToolKind(), tkNone);
  EXPECT_EQ(a->ToolToComeBack(), tkSelection);
  pages.ActivatePage(a);
  EXPECT_FALSE(a->View().IsLocked());
  EXPECT_EQ(a->View().ToolKind(), tkSelection);
  EXPECT_TRUE(b->View().IsLocked());
}

TEST_F(PagesTest, ClosingAsksFirstAndActivatesAnotherPage) {
  TImageFrameChild* a = NewPage();
  TImageFrameChild* b = NewPage();
  bool allow = false;
  pages.OnCloseQuery = [&](TImageFrameChild&) { return allow; };
  // OnCloseQuery can veto: the page stays and ClosePage returns false.
  EXPECT_FALSE(pages.ClosePage(b));
  EXPECT_EQ(pages.Pages().size(), 2u);
  allow = true;
  EXPECT_TRUE(pages.ClosePage(b));
  EXPECT_EQ(pages.ActivePage(), a);
  EXPECT_TRUE(pages.CloseAll());
  EXPECT_EQ(pages.ActivePage(), nullptr);
}

TEST_F(PagesTest, TabsAreAtLeastEightyPixelsAndClicksFollowCtrl) {
  TFramePageBar bar(pages);
  ShowSized(bar, 600, 25);
  TImageFrameChild* a = NewPage();
  TImageFrameChild* b = NewPage();
  const auto tabs = bar.Tabs();
  ASSERT_EQ(tabs.size(), 2u);
  EXPECT_GE(tabs[0].tab.width(), 80);
  QTest::mouseClick(&bar, Qt::LeftButton, Qt::ControlModifier, tabs[0].tab.center());
  EXPECT_EQ(pages.ActivePage(), a);
  EXPECT_EQ(pages.VisibleCount(), 2);
  QTest::mouseClick(&bar, Qt::LeftButton, Qt::NoModifier, tabs[0].tab.center());  // the active tab: alone
  EXPECT_EQ(pages.VisibleCount(), 1);
  EXPECT_FALSE(pages.IsShown(b));
  bool withCtrl = false;
  bar.OnAdd = [&](bool ctrl) { withCtrl = ctrl; };
  QTest::mouseClick(&bar, Qt::LeftButton, Qt::ControlModifier, bar.AddButton().center());
  EXPECT_TRUE(withCtrl);
  // The tab list is read again, because the clicks changed the bar.
  QTest::mouseClick(&bar, Qt::LeftButton, Qt::NoModifier, bar.Tabs()[1].close.center());
  EXPECT_EQ(pages.Pages().size(), 1u);
}

}  // namespace
