#pragma once

// The navigation bar on the left of the main window: group headers, and the links of the active group
// each with a 32x32 image and its caption. Clicking a header activates that group (the others fold to
// their headers); clicking a link selects it and reports it. The wheel scrolls the links one per notch.
//
//   auto* bar = new TOVLNavigationBar(mainWindow);
//   const int events = bar->AddGroup(u"События"_s);
//   bar->AddItem(u"События"_s, TOVLImages::Icon(u"IDB_EVENT_CARD_32X32"_s), events, true);
//   connect(bar, &TOVLNavigationBar::ItemClicked, window, &TMainForm::NavigateByItemLink);
//   connect(bar, &TOVLNavigationBar::ActiveGroupChanged, window, &TMainForm::OpenFirstLink);
//
// Up and Down move the selection through the links of the active group, Enter opens the selected one.

#include <QIcon>
#include <QList>
#include <QString>
#include <QWidget>

class TOVLNavigationBar : public QWidget {
  Q_OBJECT
 public:
  explicit TOVLNavigationBar(QWidget* AParent = nullptr);

  // The new group's ID.
  int AddGroup(const QString& ACaption);
  // The new item's ID; -1 (and nothing added) when no group has that ID.
  int AddItem(const QString& ACaption, const QIcon& AnImage, int AGroupID, bool AnEnabled);
  void Clear();

  int GroupCount() const { return int(FGroups.size()); }
  QString GroupCaption(int AGroupID) const;
  // Links of a group, as item IDs in order.
  QList<int> GroupItems(int AGroupID) const;
  QString ItemCaption(int AnItemID) const;
  bool IsItemEnabled(int AnItemID) const;
  void SetItemEnabled(int AnItemID, bool AnEnabled);

  int ActiveGroup() const { return FActiveGroup; }
  // Raises ActiveGroupChanged when the group changes.
  void SetActiveGroup(int AGroupID);
  int SelectedItem() const { return FSelectedItem; }
  // Selects without reporting a click; the link is scrolled into view.
  void SelectItem(int AnItemID);

  // First link shown in the active group's area, and scrolling it (kept within the links).
  int TopVisibleLink() const { return FTopLink; }
  void SetTopVisibleLink(int ALinkIndex);
  // Links of the active group whose bottom edge lies inside its area, counted from the top link.
  int FullyVisibleLinkCount() const;

  // Geometry of what the bar shows, for painting and tests.
  QRect GroupHeaderRect(int AGroupID) const;
  QRect ItemRect(int AnItemID) const;

  QSize sizeHint() const override;

 signals:
  void ActiveGroupChanged(int AGroupID);
  void ItemClicked(int AnItemID);

 protected:
  void paintEvent(QPaintEvent* AEvent) override;
  void mousePressEvent(QMouseEvent* AEvent) override;
  void mouseMoveEvent(QMouseEvent* AEvent) override;
  void leaveEvent(QEvent* AEvent) override;
  void wheelEvent(QWheelEvent* AEvent) override;
  void keyPressEvent(QKeyEvent* AEvent) override;

 private:
  struct TItem {
    int ID;
    int Group;
    QString Caption;
    QIcon Image;
    bool Enabled;
  };
  struct TGroup {
    int ID;
    QString Caption;
    QList<int> Items;
  };
  const TGroup* FindGroup(int AGroupID) const;
  const TItem* FindItem(int AnItemID) const;
  int GroupIndex(int AGroupID) const;
  // The area of the active group's links, between the headers above and below it.
  QRect LinksArea() const;
  int HeaderHeight() const;
  // A link is as high as its image and its caption wrapped to the bar's width (two lines at least).
  int LinkHeight(int AnItemID) const;
  QRect CaptionRect(const QRect& ALinkRect) const;
  int ItemAt(const QPoint& APoint) const;
  int GroupAt(const QPoint& APoint) const;
  void ActivateItem(int AnItemID);

  QList<TGroup> FGroups;
  QList<TItem> FItems;
  int FNextID = 0;
  int FActiveGroup = -1;
  int FSelectedItem = -1;
  int FHotItem = -1;
  int FTopLink = 0;
};
