#pragma once
// The text menu: groups of entries under headers, listed in one of two states. Closed, only the
// headers show, one per row; open on a group, that group's header (one and a half rows high)
// and its entries show. A header click opens its group, or closes the open one; an entry
// linked to another group opens that group; any other entry runs its handler and the group
// stays open. Headers and entries share one index space; the entry's tag tells the handler
// which variant was chosen.

#include <vector>

#include "widgets/TextRegions.h"

class TTextMenu : public TTextGrid {
 public:
  explicit TTextMenu(QWidget* parent = nullptr);

  // Starts a group; "-" gives a separator row between headers.
  int AddHeader(const QString& text);
  // Adds an entry to the latest group; "-" gives a separator.
  int AddItem(const QString& text, int tag = 0);
  void SetOpensDialog(int index) { SetFlag(index, rfOpensDialog, true); }
  // The entry opens the header's group; that header is then left out of the closed list.
  void LinkSubmenu(int entry, int header);
  // An entry of the header's group with this tag, or -1.
  int IndexOfTag(int header, int tag) const;

  bool IsHeader(int index) const { return items[index].header; }
  int GroupOf(int index) const { return items[index].group; }
  int SubmenuOf(int entry) const { return items[entry].submenu; }
  bool IsSubmenu(int header) const;
  std::vector<int> Headers() const;
  std::vector<int> Entries(int header) const;

  // The open group's header, or -1 while closed.
  int OpenedGroup() const { return opened; }
  void OpenGroup(int header);
  void CloseMenu() { OpenGroup(-1); }

  // The height that shows the closed list and every group.
  int RequiredHeight() const;

 protected:
  int RegionHeight(int index) const override;
  void RegionClicked(int index) override;
  void PaintRegion(QPainter& painter, int index, TDrawState state) override;

 private:
  struct TItem {
    bool header = false;
    int group = -1;
    int submenu = -1;
  };

  bool ShownIn(int index, int group) const;
  int HeightOf(int group) const;
  void PaintHeader(QPainter& painter, int index, TDrawState state);

  std::vector<TItem> items;
  int opened = -1;
};
