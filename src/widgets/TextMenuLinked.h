#pragma once
// The text menu with controls that repeat its entries: tool-bar and side-panel buttons and
// pop-up menu items. Enabling, checking or re-captioning an entry reaches every control linked
// to it, and clicking a linked control runs the entry as a click in the menu would.

#include <QPointer>
#include <vector>

#include "widgets/TextMenu.h"

class QAction;
class QMenu;
class TSimpleButton;

class TTextMenuLinked : public TTextMenu {
 public:
  explicit TTextMenuLinked(QWidget* parent = nullptr);

  // The button runs the entry, follows its enabled and checked state and shows its caption
  // as its hint. The button's own click handler is replaced.
  void LinkButton(int entry, TSimpleButton* button);
  // The item runs the entry and follows its enabled and checked state and its caption.
  void LinkAction(int entry, QAction* action);

  // Appends copies of the entries, linked to them: "-" becomes a separator and an entry that
  // opens a group becomes a submenu holding that group.
  void FillPopup(QMenu& menu, const std::vector<int>& entries);
  // Appends the whole menu: one submenu per header that is not itself a submenu, in order.
  void FillPopupWithMenu(QMenu& menu);

 protected:
  void RegionChanged(int index) override;

 private:
  struct TLink {
    QPointer<TSimpleButton> button;
    QPointer<QAction> action;
  };

  // A click from a linked control; the controls then show the entry's state again, also when
  // the handler left it unchanged but the control had flipped its own check mark.
  void RunEntry(int entry);
  void SyncLinks(int entry);
  void AddLink(int entry, const TLink& link);
  void ApplyState(int entry, const TLink& link) const;

  std::vector<std::vector<TLink>> links;
};
