#include "editor/ImgData.h"

#include <QMouseEvent>
#include <QVBoxLayout>

#include "editor/DisplayProfile.h"
#include "widgets/DarkLook.h"

namespace {

constexpr int PageGridPixels = 50;
constexpr int PageMargin = 12;

}  // namespace

TFrameImageBox::TFrameImageBox(TImageFrameChild& page) : THdrImageBox(&page), page(page) {
  SetMargin(Scaled(PageMargin));
  SetShadowWidth(Scaled(PageMargin));
  SetGrid(PageGridPixels, guPixels, 96);
}

// A click on the view of a page that is not the active one only activates it.
void TFrameImageBox::mousePressEvent(QMouseEvent* event) {
  if (!page.IsActive() && page.OnActivateRequest) {
    page.OnActivateRequest(page);
    return;
  }
  THdrImageBox::mousePressEvent(event);
}

TImageFrameChild::TImageFrameChild(QWidget* parent) : QWidget(parent), view(new TFrameImageBox(*this)) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(view);
  view->OnScrolled = [this] { FollowScroll(); };
  view->OnZoomed = [this] { FollowZoom(); };
  view->SetImage(&data.Image, false);
}

void TImageFrameChild::SetImage(THdrImage& image, const std::string& name) {
  data.SetImage(image, name);
  ImageReplaced();
}

void TImageFrameChild::ImageReplaced() {
  view->RemoveSelection();
  view->SetTool(tkNone);
  view->SetGrid(PageGridPixels, guPixels, data.Resolution);
  view->SetAutoZoom(true);
  ImageChanged();
  if (active) view->SetTool(tkSelection);
  else toolToComeBack = tkSelection;
}

void TImageFrameChild::SetFileName(const std::string& fileName) { data.SetFileName(fileName); }

void TImageFrameChild::ImageChanged() {
  const QSize before = shownSize;
  view->SetImage(&data.Image, data.Alpha);
  view->SetColourTransform(DisplayTransform(data.IccProfile, DisplayProfile()));
  shownSize = QSize(data.Image.Width(), data.Image.Height());
  if (shownSize != before && OnImageResized) OnImageResized(*this);
}

TRect TImageFrameChild::WorkRect() const { return view->WorkRect(); }

TUndoItem* TImageFrameChild::PushUndo(int kind, const std::string& caption) {
  return data.PushUndo(kind, caption, WorkRect());
}

void TImageFrameChild::Deactivate() {
  active = false;
  toolToComeBack = view->ToolKind();
  view->SetTool(tkNone);
  view->SetLocked(true);
}

void TImageFrameChild::Activate() {
  active = true;
  view->SetLocked(false);
  view->SetTool(toolToComeBack);
  view->setFocus();
}

void TImageFrameChild::SetPartner(TImageFrameChild* page) {
  if (partner == page) return;
  TImageFrameChild* old = partner;
  partner = page;
  linkFlags = 0;
  if (old && old->partner == this) old->SetPartner(nullptr);
  if (page) page->SetPartner(this);
}

void TImageFrameChild::Synchronise(bool on) {
  if (!partner) return;
  linkFlags = partner->linkFlags = on ? 1 : 0;
  if (on) FollowZoom();
}

// Bit 1 on both pages while a change crosses over, so that it does not come back.
template <class F>
void TImageFrameChild::Propagate(F change) {
  if (linkFlags != 1 || !partner || partner->linkFlags != 1) return;
  linkFlags |= 2;
  partner->linkFlags |= 2;
  change(*partner->view);
  linkFlags &= 1;
  partner->linkFlags &= 1;
}

void TImageFrameChild::FollowScroll() {
  Propagate([this](TFrameImageBox& other) { other.SetScroll(view->ScrollX(), view->ScrollY()); });
}

// The scroll that kept a point in place came before the zoom reached the partner, so the
// partner takes the offsets again at its new zoom: the two then show the same area.
void TImageFrameChild::FollowZoom() {
  Propagate([this](TFrameImageBox& other) {
    if (view->AutoZoom())
      other.SetAutoZoom(true);
    else
      other.SetZoom(view->Zoom());
    other.SetScroll(view->ScrollX(), view->ScrollY());
  });
}
