/*
 * Keeps the image pages as child widgets in an owned list, with one active page and a set of shown
 * pages laid out side by side. Adding, activating, closing and removing pages all end by laying
 * out the shown pages, recomputing the partner pair and calling OnPagesChanged, and report the
 * switch through OnPageDeactivated and OnPageActivated. addToView decides whether activating a
 * page adds it to the shown ones or shows it alone; several methods set it for one call and
 * restore it. Two shown pages of the same non-empty size become partners, every other page has
 * none.
 */
#include "editor/MultiFrame.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

#include "widgets/DarkLook.h"

TFrameControl::TFrameControl(QWidget* parent) : QWidget(parent) {
  setAutoFillBackground(false);
  // paintEvent fills the whole rectangle, so Qt need not clear the background first.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

// -1 when the page is not in the list, which ClosePage and RemovePage use to ignore unknown pages.
int TFrameControl::IndexOf(const TImageFrameChild* page) const {
  const auto it = std::find(pages.begin(), pages.end(), page);
  return it == pages.end() ? -1 : int(it - pages.begin());
}

// The first page whose data name matches, or -1.
int TFrameControl::IndexOfName(const std::string& name) const {
  for (std::size_t i = 0; i < pages.size(); ++i)
    if (pages[i]->Data().Name == name) return int(i);
  return -1;
}

// A null page counts as not shown.
bool TFrameControl::IsShown(const TImageFrameChild* page) const { return page && !page->isHidden(); }

int TFrameControl::VisibleCount() const {
  return int(std::count_if(pages.begin(), pages.end(), [this](const TImageFrameChild* p) { return IsShown(p); }));
}

// The new name is checked against every page's caption, not against the data names.
std::string TFrameControl::NextName(const std::string& base) const {
  std::vector<std::string> captions;
  for (const TImageFrameChild* page : pages) captions.push_back(page->Caption());
  return GeneratedPageName(base, captions);
}

// The page starts hidden and deactivated so that ActivatePage shows it, activates it and fires
// OnPageActivated. It is a Qt child of this control and is deleted in RemovePage.
TImageFrameChild* TFrameControl::AddPage() {
  auto* page = new TImageFrameChild(this);
  page->hide();
  page->OnActivateRequest = [this](TImageFrameChild& p) { ActivatePage(&p); };
  page->OnImageResized = [this](TImageFrameChild&) { UpdatePartners(); };
  page->Deactivate();
  pages.push_back(page);
  ActivatePage(page);
  return page;
}

TImageFrameChild* TFrameControl::NewPage(int width, int height, std::uint32_t colour, float resolution) {
  // The image first: without memory for it no page is added.
  THdrImage image{std::uint16_t(width), std::uint16_t(height)};
  image.FillRect(image.BoundsRect(), ColorToHdr(colour));
  const std::string name = NextName(BaseName);
  TImageFrameChild* page = AddPage();
  page->SetImage(image, name);
  TPageData& data = page->Data();
  // Alpha is on when the top byte of colour is below 255: 0x80FFFFFF turns it on, 0xFF000000
  // leaves it off.
  data.Alpha = (colour >> 24) < 255;
  // A resolution of 0 or less becomes 96.
  data.Resolution = resolution > 0 ? resolution : 96;
  InitNewImageMetadata(data.Metadata, width, height, data.Resolution);
  page->ImageChanged();
  PagesChanged();
  return page;
}

TImageFrameChild* TFrameControl::DuplicatePage(TImageFrameChild& source) {
  const std::string name = NextName(source.Caption());
  const TPageData& from = source.Data();
  // Showing only the source and then adding with addToView set leaves exactly the source and its
  // copy side by side.
  for (TImageFrameChild* p : pages) SetShown(p, p == &source);
  const bool keep = addToView;
  addToView = true;
  TImageFrameChild* page = AddPage();
  addToView = keep;
  THdrImage copy;
  copy.Assign(&from.Image);
  page->SetImage(copy, name);
  TPageData& data = page->Data();
  data.Alpha = from.Alpha;
  data.ToneState = from.ToneState;
  data.Resolution = from.Resolution;
  data.Metadata = from.Metadata;
  data.IccProfile = from.IccProfile;
  data.PictureCount = from.PictureCount;
  page->ImageChanged();
  // The copy keeps the source's zoom only when the source is not on automatic zoom.
  if (!source.View().AutoZoom()) page->View().SetZoom(source.View().Zoom());
  PagesChanged();
  return page;
}

// Hidden pages are shrunk to 10 by 10 at the origin; LayoutPages places only the shown ones.
void TFrameControl::SetShown(TImageFrameChild* page, bool on) {
  page->setVisible(on);
  if (!on) page->setGeometry(0, 0, 10, 10);
}

// A null page is ignored. The old page is deactivated and reported before the new one becomes
// active.
void TFrameControl::ActivatePage(TImageFrameChild* page) {
  if (!page) return;
  if (page != active) {
    if (TImageFrameChild* old = active) {
      old->Deactivate();
      if (OnPageDeactivated) OnPageDeactivated(*old);
    }
    active = page;
  }
  if (addToView)
    SetShown(page, true);
  else
    for (TImageFrameChild* p : pages) SetShown(p, p == page);
  // Pages take focus on the wheel only while at most one page is shown.
  for (TImageFrameChild* p : pages) p->View().SetFocusOnWheel(VisibleCount() <= 1);
  LayoutPages();
  UpdatePartners();
  // Activate runs only when the page is not active yet, so activating the active page again only
  // relays out and refreshes.
  if (!page->IsActive()) {
    page->Activate();
    if (OnPageActivated) OnPageActivated(*page);
  }
  PagesChanged();
}

void TFrameControl::ShowOnly(TImageFrameChild* page) {
  const bool keep = addToView;
  addToView = false;
  ActivatePage(page);
  addToView = keep;
}

// Fails for an unknown page or when OnCloseQuery refuses.
bool TFrameControl::ClosePage(TImageFrameChild* page) {
  if (IndexOf(page) < 0 || (OnCloseQuery && !OnCloseQuery(*page))) return false;
  RemovePage(page);
  return true;
}

// The partner link is cut and active cleared before the page is deleted, so OnPageDeactivated
// still gets a live page; another page is then activated if any remain.
void TFrameControl::RemovePage(TImageFrameChild* page) {
  const int index = IndexOf(page);
  if (index < 0) return;
  page->SetPartner(nullptr);
  pages.erase(pages.begin() + index);
  if (page == active) {
    active = nullptr;
    if (OnPageDeactivated) OnPageDeactivated(*page);
  }
  delete page;
  if (!active && !pages.empty()) ActivateAfterClose();
  LayoutPages();
  UpdatePartners();
  PagesChanged();
}

// The first shown page, which keeps the others shown beside it; else the first page.
void TFrameControl::ActivateAfterClose() {
  const auto shown = std::find_if(pages.begin(), pages.end(), [this](TImageFrameChild* p) { return IsShown(p); });
  if (shown == pages.end()) return ActivatePage(pages.front());
  const bool keep = addToView;
  addToView = true;
  ActivatePage(*shown);
  addToView = keep;
}

// Closes from the last page backward and stops at the first refusal, leaving that page and those
// before it open.
bool TFrameControl::CloseAll() {
  while (!pages.empty())
    if (!ClosePage(pages.back())) return false;
  return true;
}

void TFrameControl::UpdatePartners() {
  std::vector<TImageFrameChild*> shown;
  for (TImageFrameChild* p : pages)
    if (IsShown(p)) shown.push_back(p);
  const bool pair = shown.size() == 2 && !shown[0]->Data().Image.IsEmpty() &&
                    shown[0]->Data().Image.Width() == shown[1]->Data().Image.Width() &&
                    shown[0]->Data().Image.Height() == shown[1]->Data().Image.Height();
  // Every page that is not one of the pair loses its partner; the first shown page of a pair links
  // to the second.
  for (TImageFrameChild* p : pages)
    if (!pair || (p != shown[0] && p != shown[1])) p->SetPartner(nullptr);
  if (pair) shown[0]->SetPartner(shown[1]);
}

// n shown pages share the width: rint(W / n) each, the last the rest, with a one-pixel line
// between them.
void TFrameControl::LayoutPages() {
  std::vector<TImageFrameChild*> shown;
  for (TImageFrameChild* p : pages)
    if (IsShown(p)) shown.push_back(p);
  const int n = int(shown.size());
  if (n == 0) return;
  // With width 300 and three pages, each is 100: the pages span 0–100, 101–200 and 201–300.
  const int each = int(std::lrint(double(width()) / n));
  for (int i = 0; i < n; ++i) {
    const int left = i * each + (i > 0 ? 1 : 0);
    const int right = i == n - 1 ? width() : (i + 1) * each;
    // std::max keeps every page at least one pixel wide.
    shown[std::size_t(i)]->setGeometry(left, 0, std::max(right - left, 1), height());
  }
  update();
}

void TFrameControl::resizeEvent(QResizeEvent*) { LayoutPages(); }

void TFrameControl::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  // The gaps between pages show this darker shade of the base colour.
  painter.fillRect(rect(), Shade(BaseColor, -0.35));
}

void TFrameControl::PagesChanged() {
  if (OnPagesChanged) OnPagesChanged();
}
