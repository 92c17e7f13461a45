/*
 * Lays out, paints and drives a bar of foldable groups and their links. Groups and items sit in
 * two flat lists and refer to each other by ID. Geometry is not stored: it is worked out at each
 * call from the active group, the top link and the font, so painting, hit testing and scrolling
 * agree. A click on a link, or Enter, goes through ActivateItem, which selects and then reports,
 * while Up and Down only select.
 */
#include "platform/widgets/OVLNavigationBar.h"

#include <QKeyEvent>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

namespace {
constexpr int ImageSize = 32;
constexpr int LinkPadding = 6;
}  // namespace

TOVLNavigationBar::TOVLNavigationBar(QWidget* AParent) : QWidget(AParent) {
  setMouseTracking(true);
  setFocusPolicy(Qt::StrongFocus);
  setMinimumWidth(120);
  setAutoFillBackground(true);
}

int TOVLNavigationBar::AddGroup(const QString& ACaption) {
  // Groups and items draw from one counter, so an ID never names both a group and an item.
  const int id = FNextID++;
  FGroups.append({id, ACaption, {}});
  if (FActiveGroup < 0) FActiveGroup = id;
  update();
  return id;
}

int TOVLNavigationBar::AddItem(const QString& ACaption, const QIcon& AnImage, int AGroupID, bool AnEnabled) {
  const int index = GroupIndex(AGroupID);
  if (index < 0) return -1;
  const int id = FNextID++;
  FItems.append({id, AGroupID, ACaption, AnImage, AnEnabled});
  FGroups[index].Items.append(id);
  update();
  return id;
}

void TOVLNavigationBar::Clear() {
  FGroups.clear();
  FItems.clear();
  // FNextID runs on, so an ID handed out before Clear finds nothing afterwards instead of hitting
  // a newer item.
  FActiveGroup = FSelectedItem = FHotItem = -1;
  FTopLink = 0;
  update();
}

int TOVLNavigationBar::GroupIndex(int AGroupID) const {
  for (int index = 0; index < FGroups.size(); ++index)
    if (FGroups[index].ID == AGroupID) return index;
  return -1;
}

// The pointer goes into FGroups and holds only until that list changes; the same is true of
// FindItem and FItems.
const TOVLNavigationBar::TGroup* TOVLNavigationBar::FindGroup(int AGroupID) const {
  const int index = GroupIndex(AGroupID);
  return index >= 0 ? &FGroups[index] : nullptr;
}

const TOVLNavigationBar::TItem* TOVLNavigationBar::FindItem(int AnItemID) const {
  for (const TItem& item : FItems)
    if (item.ID == AnItemID) return &item;
  return nullptr;
}

QString TOVLNavigationBar::GroupCaption(int AGroupID) const {
  const TGroup* group = FindGroup(AGroupID);
  return group != nullptr ? group->Caption : QString();
}

// An unknown group, or -1 when no group is active, gives an empty list, so callers loop zero times
// and indexOf answers -1.
QList<int> TOVLNavigationBar::GroupItems(int AGroupID) const {
  const TGroup* group = FindGroup(AGroupID);
  return group != nullptr ? group->Items : QList<int>();
}

QString TOVLNavigationBar::ItemCaption(int AnItemID) const {
  const TItem* item = FindItem(AnItemID);
  return item != nullptr ? item->Caption : QString();
}

bool TOVLNavigationBar::IsItemEnabled(int AnItemID) const {
  const TItem* item = FindItem(AnItemID);
  return item != nullptr && item->Enabled && isEnabled();
}

void TOVLNavigationBar::SetItemEnabled(int AnItemID, bool AnEnabled) {
  for (TItem& item : FItems)
    if (item.ID == AnItemID) item.Enabled = AnEnabled;
  update();
}

void TOVLNavigationBar::SetActiveGroup(int AGroupID) {
  if (AGroupID == FActiveGroup || GroupIndex(AGroupID) < 0) return;
  FActiveGroup = AGroupID;
  // The top link is an index into the group being left and means nothing in the new one.
  FTopLink = 0;
  update();
  emit ActiveGroupChanged(AGroupID);
}

void TOVLNavigationBar::SelectItem(int AnItemID) {
  const TItem* item = FindItem(AnItemID);
  if (item == nullptr) return;
  // Comes first because it resets the top link; ActiveGroupChanged is raised here while the old
  // selection still stands.
  if (item->Group != FActiveGroup) SetActiveGroup(item->Group);
  FSelectedItem = AnItemID;
  const int link = int(GroupItems(FActiveGroup).indexOf(AnItemID));
  // Scrolls no further than needed: a link above becomes the top one, a link below becomes the
  // last shown. With top 2, four links fitting and link 7, 7 >= 2 + 4 gives top 7 - 4 + 1 = 4,
  // which shows 4 to 7 if the links are equally high. qMax(1, ...) covers an area too low for one
  // whole link.
  if (link < FTopLink)
    SetTopVisibleLink(link);
  else if (link >= FTopLink + qMax(1, FullyVisibleLinkCount()))
    SetTopVisibleLink(link - qMax(1, FullyVisibleLinkCount()) + 1);
  update();
}

void TOVLNavigationBar::SetTopVisibleLink(int ALinkIndex) {
  const int count = int(GroupItems(FActiveGroup).size());
  // For an empty group count - 1 is -1, below the lower bound; the inner qMax keeps the range
  // valid and the top at 0.
  FTopLink = qBound(0, ALinkIndex, qMax(0, count - 1));
  update();
}

int TOVLNavigationBar::HeaderHeight() const { return fontMetrics().height() + 10; }
int TOVLNavigationBar::LinkHeight(int AnItemID) const {
  const TItem* item = FindItem(AnItemID);
  // The 8 matches the 4 pixels CaptionRect leaves on each side; if they differ, the caption wraps
  // to another height than the one measured here.
  const int width = qMax(1, LinksArea().width() - 8);
  const int text = item ? fontMetrics()
                              .boundingRect(QRect(0, 0, width, 1 << 20), Qt::AlignHCenter | Qt::TextWordWrap,
                                            item->Caption)
                              .height()
                        : 0;
  // With a font height of 16, a one-line caption gives 32 + 32 + 12 = 76, one wrapped to 48 pixels
  // gives 32 + 48 + 12 = 92.
  return ImageSize + qMax(2 * fontMetrics().height(), text) + 2 * LinkPadding;
}

QRect TOVLNavigationBar::CaptionRect(const QRect& ALinkRect) const {
  const int top = ALinkRect.top() + LinkPadding + ImageSize + 3;
  return QRect(ALinkRect.left() + 4, top, ALinkRect.width() - 8, ALinkRect.bottom() - top + 1);
}

QRect TOVLNavigationBar::GroupHeaderRect(int AGroupID) const {
  const int index = GroupIndex(AGroupID);
  const int active = GroupIndex(FActiveGroup);
  if (index < 0) return {};
  const int header = HeaderHeight();
  if (index <= active) return QRect(0, index * header, width(), header);
  // Groups after the active one stand at the bottom.
  const int fromBottom = int(FGroups.size()) - index;
  // Four groups, the second active, headers 26 high in a bar of 400: the first two stand at 0 and
  // 26, the third at 400 - 2 * 26 = 348, the last at 374.
  return QRect(0, height() - fromBottom * header, width(), header);
}

QRect TOVLNavigationBar::LinksArea() const {
  const int active = GroupIndex(FActiveGroup);
  if (active < 0) return {};
  // Must follow the stacking in GroupHeaderRect: in its example the area runs from 52 to 348. When
  // the headers leave no room the height is 0, not negative.
  const int top = (active + 1) * HeaderHeight();
  const int bottom = height() - (int(FGroups.size()) - active - 1) * HeaderHeight();
  return QRect(0, top, width(), qMax(0, bottom - top));
}

QRect TOVLNavigationBar::ItemRect(int AnItemID) const {
  const TItem* item = FindItem(AnItemID);
  if (item == nullptr || item->Group != FActiveGroup) return {};
  const QList<int> items = GroupItems(FActiveGroup);
  const int link = int(items.indexOf(AnItemID));
  if (link < FTopLink) return {};
  const QRect area = LinksArea();
  int top = area.top();
  for (int i = FTopLink; i < link && top <= area.bottom(); ++i) top += LinkHeight(items[i]);
  const QRect rect(area.left(), top, area.width(), LinkHeight(AnItemID));
  // A link cut by the lower edge comes back at full height, reaching under the headers below. That
  // is why paintEvent clips to the area and mousePressEvent asks for a header first.
  return rect.intersects(area) ? rect : QRect();
}

int TOVLNavigationBar::FullyVisibleLinkCount() const {
  const QRect area = LinksArea();
  const QList<int> items = GroupItems(FActiveGroup);
  int count = 0;
  int bottom = area.top();
  for (int link = FTopLink; link < items.size(); ++link) {
    bottom += LinkHeight(items[link]);
    // QRect::bottom() is the last pixel inside, hence the + 1. In an area from 52 to 348 with
    // links of 76, the edges 128, 204 and 280 fit and 356 does not, so the count is 3.
    if (bottom > area.bottom() + 1) break;
    ++count;
  }
  return count;
}

int TOVLNavigationBar::ItemAt(const QPoint& APoint) const {
  for (int id : GroupItems(FActiveGroup))
    if (ItemRect(id).contains(APoint)) return id;
  return -1;
}

int TOVLNavigationBar::GroupAt(const QPoint& APoint) const {
  for (const TGroup& group : FGroups)
    if (GroupHeaderRect(group.ID).contains(APoint)) return group.ID;
  return -1;
}

QSize TOVLNavigationBar::sizeHint() const { return QSize(185, 400); }

void TOVLNavigationBar::ActivateItem(int AnItemID) {
  if (!IsItemEnabled(AnItemID)) return;
  // Selected first, so slots of ItemClicked already see the new selection. A click on the selected
  // link is reported again.
  SelectItem(AnItemID);
  emit ItemClicked(AnItemID);
}

void TOVLNavigationBar::mousePressEvent(QMouseEvent* AEvent) {
  if (AEvent->button() != Qt::LeftButton) return;
  const QPoint point = AEvent->position().toPoint();
  if (const int group = GroupAt(point); group >= 0) {
    SetActiveGroup(group);
    return;
  }
  if (const int item = ItemAt(point); item >= 0) ActivateItem(item);
}

void TOVLNavigationBar::mouseMoveEvent(QMouseEvent* AEvent) {
  const int hot = ItemAt(AEvent->position().toPoint());
  if (hot != FHotItem) {
    FHotItem = hot;
    setCursor(hot >= 0 && IsItemEnabled(hot) ? Qt::PointingHandCursor : Qt::ArrowCursor);
    update();
  }
}

void TOVLNavigationBar::leaveEvent(QEvent*) {
  FHotItem = -1;
  update();
}

void TOVLNavigationBar::wheelEvent(QWheelEvent* AEvent) {
  // One link per notch of 120; half a notch moves nothing. The top link moves only while links are
  // left below the area to bring in.
  const int count = int(GroupItems(FActiveGroup).size());
  const int shown = FullyVisibleLinkCount();
  const int top = FTopLink - AEvent->angleDelta().y() / 120;
  // With 10 links, 4 shown and top 5, a notch down asks for 6 and 10 - 4 >= 6 lets it through; the
  // next asks for 7 and is refused. Scrolling up from the first link asks for -1, which
  // SetTopVisibleLink turns into 0.
  if (top < count && count - shown >= top) SetTopVisibleLink(top);
  AEvent->accept();
}

void TOVLNavigationBar::keyPressEvent(QKeyEvent* AEvent) {
  const QList<int> items = GroupItems(FActiveGroup);
  // -1 when nothing is selected or the selection is in another group: Down then starts at the
  // first link and Up does nothing.
  const int link = int(items.indexOf(FSelectedItem));
  switch (AEvent->key()) {
    case Qt::Key_Down:
      if (link + 1 < items.size()) SelectItem(items[link + 1]);
      return;
    case Qt::Key_Up:
      if (link > 0) SelectItem(items[link - 1]);
      return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
      if (FSelectedItem >= 0) ActivateItem(FSelectedItem);
      return;
    default:
      QWidget::keyPressEvent(AEvent);
  }
}

void TOVLNavigationBar::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), palette().color(QPalette::Base));
  // Links of the active group on a light gradient.
  const QRect area = LinksArea();
  QLinearGradient gradient(area.topLeft(), area.topRight());
  gradient.setColorAt(0, QColor(166, 202, 240));
  gradient.setColorAt(1, palette().color(QPalette::Button));
  painter.fillRect(area, gradient);
  painter.save();
  painter.setClipRect(area);
  for (int id : GroupItems(FActiveGroup)) {
    const QRect rect = ItemRect(id);
    if (rect.isEmpty()) continue;
    const TItem* item = FindItem(id);
    const bool enabled = IsItemEnabled(id);
    const QRect image(rect.center().x() - ImageSize / 2, rect.top() + LinkPadding, ImageSize, ImageSize);
    if (id == FSelectedItem || (id == FHotItem && enabled)) {
      painter.setPen(id == FSelectedItem ? QColor(0, 0, 255) : palette().color(QPalette::Highlight));
      // drawRect with this thin pen reaches one pixel past the rectangle's right and bottom, so -3
      // and +2 leave the same gap of 2 pixels on all sides of the image.
      painter.drawRect(image.adjusted(-3, -3, 2, 2));
    }
    item->Image.paint(&painter, image, Qt::AlignCenter, enabled ? QIcon::Normal : QIcon::Disabled);
    const QColor text = !enabled ? palette().color(QPalette::Disabled, QPalette::ButtonText)
                        : id == FHotItem && id != FSelectedItem ? palette().color(QPalette::Highlight)
                                                                : palette().color(QPalette::ButtonText);
    painter.setPen(text);
    painter.drawText(CaptionRect(rect), Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, item->Caption);
  }
  painter.restore();
  // Headers come after restore(), as the clip to the links area would hide them.
  for (const TGroup& group : FGroups) {
    const QRect header = GroupHeaderRect(group.ID);
    QLinearGradient fill(header.topLeft(), header.bottomLeft());
    fill.setColorAt(0, palette().color(QPalette::Button).lighter(110));
    fill.setColorAt(1, palette().color(QPalette::Button).darker(110));
    painter.fillRect(header, fill);
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawRect(header.adjusted(0, 0, -1, -1));
    QFont font = painter.font();
    font.setBold(group.ID == FActiveGroup);
    painter.setFont(font);
    painter.setPen(palette().color(QPalette::ButtonText));
    painter.drawText(header.adjusted(6, 0, -6, 0), Qt::AlignVCenter | Qt::AlignLeft, group.Caption);
    font.setBold(false);
    painter.setFont(font);
  }
  if (hasFocus()) {
    painter.setPen(QPen(palette().color(QPalette::Highlight), 1, Qt::DotLine));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
  }
}
