/*
 * Keeps, per entry index, a list of linked buttons and pop-up items held through QPointer, so a
 * control deleted elsewhere reads as null. Linking wires the control to RunEntry and applies the
 * entry's state to it at once. Every later RegionChanged and every run through a linked control
 * push the state to all live links of that entry. FillPopup builds pop-up menus from groups,
 * recursing into linked groups, and links each item it creates.
 */
#include "widgets/TextMenuLinked.h"

#include <QAction>
#include <QMenu>
#include <algorithm>

#include "widgets/Buttons.h"

TTextMenuLinked::TTextMenuLinked(QWidget* parent) : TTextMenu(parent) {}

void TTextMenuLinked::LinkButton(int entry, TSimpleButton* button) {
  button->SetOnClick([this, entry](TSimpleButton&) { RunEntry(entry); });
  AddLink(entry, TLink{button, nullptr});
}

void TTextMenuLinked::LinkAction(int entry, QAction* action) {
  // A submenu's own item only follows the state: opening it must not open the group here.
  if (SubmenuOf(entry) < 0) QObject::connect(action, &QAction::triggered, this, [this, entry] { RunEntry(entry); });
  AddLink(entry, TLink{nullptr, action});
}

void TTextMenuLinked::FillPopup(QMenu& menu, const std::vector<int>& entries) {
  for (int entry : entries) {
    if (IsSeparator(entry)) {
      menu.addSeparator();
    } else if (SubmenuOf(entry) >= 0) {
      QMenu* submenu = menu.addMenu(DisplayText(entry));
      FillPopup(*submenu, Entries(SubmenuOf(entry)));
      // The submenu's own item is linked after filling so it follows the entry's state; LinkAction
      // leaves its trigger unwired since the entry opens a group.
      LinkAction(entry, submenu->menuAction());
    } else {
      LinkAction(entry, menu.addAction(DisplayText(entry)));
    }
  }
}

void TTextMenuLinked::FillPopupWithMenu(QMenu& menu) {
  for (int header : Headers()) {
    // A header that is a submenu is reached through the entry linking it, so it is skipped to
    // avoid a second copy.
    if (IsSubmenu(header)) continue;
    if (IsSeparator(header))
      menu.addSeparator();
    else
      FillPopup(*menu.addMenu(DisplayText(header)), Entries(header));
  }
}

void TTextMenuLinked::RegionChanged(int index) {
  TTextMenu::RegionChanged(index);
  SyncLinks(index);
}

void TTextMenuLinked::RunEntry(int entry) {
  Click(entry);
  SyncLinks(entry);
}

void TTextMenuLinked::SyncLinks(int index) {
  // An entry beyond the list was never linked and has nothing to sync.
  if (index >= int(links.size())) return;
  std::vector<TLink>& entryLinks = links[index];
  // Pop-up items go away with their menus.
  entryLinks.erase(std::remove_if(entryLinks.begin(), entryLinks.end(),
                                  [](const TLink& link) { return !link.button && !link.action; }),
                   entryLinks.end());
  for (const TLink& link : entryLinks) ApplyState(index, link);
}

void TTextMenuLinked::AddLink(int entry, const TLink& link) {
  // Growing to the entry's index leaves empty lists for entries without links.
  if (entry >= int(links.size())) links.resize(entry + 1);
  links[entry].push_back(link);
  ApplyState(entry, link);
}

void TTextMenuLinked::ApplyState(int entry, const TLink& link) const {
  if (link.button) {
    link.button->setEnabled(IsEnabled(entry));
    link.button->SetChecked(IsChecked(entry));
    link.button->setToolTip(DisplayText(entry));
  }
  if (link.action) {
    link.action->setEnabled(IsEnabled(entry));
    // The item is checkable only while the entry is checked, so an unchecked entry shows as a
    // plain item.
    link.action->setCheckable(IsChecked(entry));
    link.action->setChecked(IsChecked(entry));
    link.action->setText(DisplayText(entry));
  }
}
