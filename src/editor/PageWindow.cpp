/*
 * Builds a window that stacks the tab bar, the page container and a status line, and opens image
 * files into new pages. The add button and OpenWithDialog both end in OpenFile, which loads into a
 * freshly added page and closes that page again when loading fails. ShowStatus writes the active
 * page's size and zoom, and runs again whenever pages change or a loaded page's view zooms.
 */
#include "editor/PageWindow.h"

#include <QLabel>
#include <QVBoxLayout>

#include "editor/FileDialogs.h"
#include "editor/MultiFrame.h"
#include "editor/PageBar.h"
#include "io/PageFile.h"
#include "widgets/DarkLook.h"
#include "widgets/MenuTxt.h"

TPageWindow::TPageWindow(QWidget* parent)
    : QWidget(parent), pages(new TFrameControl(this)), bar(new TFramePageBar(*pages, this)), status(new QLabel(this)) {
  setWindowTitle(Text(txQuintavelioMini));
  QPalette palette = this->palette();
  palette.setColor(QPalette::Window, BaseColor);
  palette.setColor(QPalette::WindowText, TextColor);
  setPalette(palette);
  setAutoFillBackground(true);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(bar);
  layout->addWidget(pages, 1);
  layout->addWidget(status);
  status->setContentsMargins(Scaled(6), Scaled(3), Scaled(6), Scaled(3));
  // The Ctrl flag is ignored here: the add button always opens the file dialog.
  bar->OnAdd = [this](bool) { OpenWithDialog(); };
  pages->OnPagesChanged = [this] {
    bar->update();
    ShowStatus();
  };
  resize(Scaled(1000), Scaled(640));
}

bool TPageWindow::OpenFile(const std::string& fileName) {
  TImageFrameChild* page = pages->AddPage();
  // The page is added first so that LoadDocument can fill its data; on failure it is closed again
  // so no empty tab remains.
  if (!LoadDocument(page->Data(), fileName, false)) {
    pages->ClosePage(page);
    return false;
  }
  page->ImageReplaced();
  // The handler already on the view is captured by value and called first, so adding the status
  // update keeps any existing zoom handling.
  page->View().OnZoomed = [this, page, previous = page->View().OnZoomed] {
    if (previous) previous();
    ShowStatus();
  };
  ShowStatus();
  return true;
}

void TPageWindow::OpenWithDialog() {
  const std::string name = OpenImageDialog(this, "");
  // An empty name means the dialog was cancelled, and nothing opens.
  if (!name.empty()) OpenFile(name);
}

void TPageWindow::ShowStatus() {
  const TImageFrameChild* page = pages->ActivePage();
  // With no active page, or one whose image is empty, the status shows the no-file text.
  if (!page || page->Data().Image.IsEmpty()) {
    status->setText(Text(txNoFile));
    return;
  }
  const THdrImage& image = page->Data().Image;
  // A 4000 by 3000 image at zoom 0.25 reads "4000 × 3000    25.0 %".
  status->setText(QString("%1 × %2    %3 %").arg(image.Width()).arg(image.Height()).arg(
      double(page->View().Zoom()) * 100, 0, 'f', 1));
}
