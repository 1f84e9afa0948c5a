#pragma once
// The page container: owns the pages, keeps the active one, shows one page alone or several
// side by side, names new pages, and pairs two shown pages of the same image size so that they
// can follow each other.

#include <QWidget>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "editor/ImgData.h"

class TFrameControl : public QWidget {
  Q_OBJECT

 public:
  explicit TFrameControl(QWidget* parent = nullptr);

  const std::vector<TImageFrameChild*>& Pages() const { return pages; }
  TImageFrameChild* ActivePage() const { return active; }
  int IndexOf(const TImageFrameChild* page) const;
  int IndexOfName(const std::string& name) const;
  bool IsShown(const TImageFrameChild* page) const;
  int VisibleCount() const;

  // Selecting a page with add-to-view on shows it beside those shown; off, alone.
  bool AddToView() const { return addToView; }
  void SetAddToView(bool on) { addToView = on; }

  // A new empty page, made a child and activated.
  TImageFrameChild* AddPage();
  // base itself when no page has that caption, else "base [n]" with the first free n from 2.
  std::string NextName(const std::string& base) const;
  // A page with a new image of the size filled with colour (packed, alpha in bits 24-31).
  TImageFrameChild* NewPage(int width, int height, std::uint32_t colour, float resolution);
  // A page with a copy of source's image and its settings, shown beside it (the two alone).
  TImageFrameChild* DuplicatePage(TImageFrameChild& source);

  void ActivatePage(TImageFrameChild* page);
  void ShowOnly(TImageFrameChild* page);
  // Asks the close query first; false when it refused.
  bool ClosePage(TImageFrameChild* page);
  // Without asking: a page that never received its image.
  void RemovePage(TImageFrameChild* page);
  bool CloseAll();
  // Pairs the shown pages when exactly two of the same image size are shown, else unpairs.
  void UpdatePartners();

  std::string BaseName = NewPageBase;
  std::function<void(TImageFrameChild& page)> OnPageActivated, OnPageDeactivated;
  // May the page close? (The question about unsaved changes.)
  std::function<bool(TImageFrameChild& page)> OnCloseQuery;
  // The close button of a page's tab: the editor's "Close" command.
  std::function<void(TImageFrameChild& page)> OnClose;
  // Pages were added, removed, shown, hidden, renamed or activated.
  std::function<void()> OnPagesChanged;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  void LayoutPages();
  void SetShown(TImageFrameChild* page, bool on);
  void ActivateAfterClose();
  void PagesChanged();

  std::vector<TImageFrameChild*> pages;
  TImageFrameChild* active = nullptr;
  bool addToView = false;
};
