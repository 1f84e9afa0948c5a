/*
 * Keeps a list of items beside the grid's regions, sharing their indices, that records whether a
 * region is a header, which header's group it belongs to and which group it opens. Whether a
 * region shows follows from the opened group through ShownIn, and OpenGroup reapplies that to
 * every region and lays them out again. Headers grow to one and a half rows while a group is open,
 * both in the layout and in RequiredHeight. Clicks on headers and on linked entries switch the
 * open group; any other click goes to the grid's handler.
 */
#include "widgets/TextMenu.h"

#include <QPainter>
#include <algorithm>

#include "widgets/DarkLook.h"

TTextMenu::TTextMenu(QWidget* parent) : TTextGrid(parent) {}

int TTextMenu::AddHeader(const QString& text) {
  // The item first: adding the region lays the menu out, which asks about the item.
  items.push_back(TItem{true, RegionCount(), -1});
  const int index = AddRegion(QRect(), text);
  SetRegionVisible(index, ShownIn(index, opened));
  return index;
}

int TTextMenu::AddItem(const QString& text, int tag) {
  const std::vector<int> headers = Headers();
  // An entry added before any header gets group -1, and ShownIn then shows it neither in the
  // closed list nor in any group.
  items.push_back(TItem{false, headers.empty() ? -1 : headers.back(), -1});
  const int index = AddRegion(QRect(), text, tag);
  SetRegionVisible(index, ShownIn(index, opened));
  return index;
}

void TTextMenu::LinkSubmenu(int entry, int header) {
  items[entry].submenu = header;
  // The header is checked again because being linked as a submenu takes it out of the closed list.
  SetRegionVisible(header, ShownIn(header, opened));
  Invalidate(RegionRect(entry));
}

int TTextMenu::IndexOfTag(int header, int tag) const {
  for (int index : Entries(header))
    if (Tag(index) == tag) return index;
  return -1;
}

bool TTextMenu::IsSubmenu(int header) const {
  // A header is a submenu as soon as any entry links to it.
  return std::any_of(items.begin(), items.end(), [header](const TItem& item) { return item.submenu == header; });
}

std::vector<int> TTextMenu::Headers() const {
  std::vector<int> headers;
  for (int i = 0; i < int(items.size()); ++i)
    if (items[i].header) headers.push_back(i);
  return headers;
}

std::vector<int> TTextMenu::Entries(int header) const {
  std::vector<int> entries;
  for (int i = 0; i < int(items.size()); ++i)
    if (!items[i].header && items[i].group == header) entries.push_back(i);
  return entries;
}

void TTextMenu::OpenGroup(int header) {
  opened = header;
  for (int i = 0; i < RegionCount(); ++i) SetRegionVisible(i, ShownIn(i, opened));
  LayoutRegions();
}

int TTextMenu::RequiredHeight() const {
  // The closed list's height is compared with each group's height; separator headers are skipped
  // as they never open.
  int height = HeightOf(-1);
  for (int header : Headers())
    if (!IsSeparator(header)) height = std::max(height, HeightOf(header));
  return height;
}

bool TTextMenu::ShownIn(int index, int group) const {
  // Closed, only headers no entry links to show; open, the members of the group show, its header
  // among them.
  if (group < 0) return items[index].header && !IsSubmenu(index);
  return items[index].group == group;
}

int TTextMenu::HeightOf(int group) const {
  int height = 0;
  for (int i = 0; i < RegionCount(); ++i)
    if (ShownIn(i, group)) height += IsHeader(i) && group >= 0 ? RowHeight() * 3 / 2 : TTextGrid::RegionHeight(i);
  return height;
}

int TTextMenu::RegionHeight(int index) const {
  // Depends on the current open state, so headers are laid out tall only while some group is open.
  return IsHeader(index) && opened >= 0 ? RowHeight() * 3 / 2 : TTextGrid::RegionHeight(index);
}

void TTextMenu::RegionClicked(int index) {
  // A header shows only while closed or when its own group is open, so its click either opens its
  // group or closes the menu.
  if (IsHeader(index))
    OpenGroup(index == opened ? -1 : index);
  else if (items[index].submenu >= 0)
    OpenGroup(items[index].submenu);
  else
    TTextGrid::RegionClicked(index);
}

void TTextMenu::PaintRegion(QPainter& painter, int index, TDrawState state) {
  // Separator headers are painted by the grid as separators.
  if (IsHeader(index) && !IsSeparator(index)) return PaintHeader(painter, index, state);
  TTextGrid::PaintRegion(painter, index, state);
  if (!IsHeader(index) && items[index].submenu >= 0) {
    const QRect rect = RegionRect(index);
    // A square chevron the row's height at the right end marks an entry that opens a group.
    DrawChevron(painter, QRect(rect.right() - rect.height(), rect.top(), rect.height(), rect.height()), chRight,
                CaptionColor(state));
  }
}

void TTextMenu::PaintHeader(QPainter& painter, int index, TDrawState state) {
  const QRect rect = RegionRect(index);
  const bool open = index == opened;
  if (open) {
    painter.fillRect(rect, state == dsNormal ? Shade(BaseColor, -0.15) : FaceColor(state, false));
    // A highlight bar 2 scaled pixels high along the bottom edge marks the open header.
    painter.fillRect(QRect(rect.left(), rect.bottom() - Scaled(2) + 1, rect.width(), Scaled(2)), HighlightColor);
  } else {
    PaintFace(painter, rect, state);
  }
  const int arrow = RowHeight();
  QFont bold = font();
  bold.setBold(open);
  painter.setFont(bold);
  painter.setPen(CaptionColor(state));
  // Open, the text starts after the left chevron, less the 6 scaled pixels TextRect already pads;
  // both states keep an arrow's width free at the right.
  const QRect text = TextRect(rect).adjusted(open ? arrow - Scaled(6) : 0, 0, -arrow, 0);
  painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter,
                   QFontMetrics(bold).elidedText(DisplayText(index), Qt::ElideRight, text.width()));
  painter.setFont(font());
  const int y = rect.center().y() - arrow / 2;
  // Open, a chevron points left at the left edge; closed, a dimmed chevron points right at the
  // right edge.
  if (open)
    DrawChevron(painter, QRect(rect.left(), y, arrow, arrow), chLeft, CaptionColor(state));
  else
    DrawChevron(painter, QRect(rect.right() - arrow, y, arrow, arrow), chRight, Mix(CaptionColor(state), BaseColor, 0.6));
}
