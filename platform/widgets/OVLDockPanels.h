#pragma once

// Side panels that fold away into a thin tab strip and come back with one click. A TICMultidock holds
// one (or more) TICDockablePanel and a tab strip; closing a panel minimises it into a tab captioned
// "  " + its caption, clicking the tab restores it. QDockWidget cannot do this, hence our own.
//
//   auto* multidock = new TICMultidock(view);              // children "TabSet" and "Dock"
//   multidock->setObjectName(u"mltdRightValueEditors"_s);  // ... renamed to <name>_TabSet, <name>_Dock
//   multidock->SetPosition(TICDockPosition::Right);        // before any panel is inserted
//   auto* panel = new TICDockablePanel(u"Значения"_s);
//   multidock->InsertControl(panel);
//   panel->ClientArea()->layout()->addWidget(editForm);
//   multidock->Minimize(panel);                            // or the close button, or SetDock(true)
//   multidock->SetResizable(true);                         // a grip on the inner edge sizes the panels
//   panel->SetClientExtent(300);                           // width (side docks) or height asked for
//
// Message OVL_WM_MINIMIZE_PANEL posted to a multidock minimises (WParam 0) or restores (WParam -1) the
// panel in LParam; other WParams are ignored. Window thread only.

#include <QFrame>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <stdexcept>

class QBoxLayout;
class QLabel;
class QToolButton;

// A misuse of a dock that the established controls report as an invalid operation.
class EInvalidOperation : public std::logic_error {
 public:
  explicit EInvalidOperation(const QString& AMessage);
  const QString& Message() const { return FMessage; }

 private:
  QString FMessage;
};

enum class TICDockPosition { Top, Bottom, Left, Right };

// The tab strip: tabs without a current tab; a click reports the tab and selects nothing.
class TICTabSet final : public QWidget {
  Q_OBJECT
 public:
  explicit TICTabSet(QWidget* AParent = nullptr);

  int AddTab(const QString& AText, QObject* AData);
  void RemoveTab(int AnIndex);
  int TabCount() const { return int(FTabs.size()); }
  QString TabText(int AnIndex) const { return FTabs.at(AnIndex).Text; }
  QObject* TabData(int AnIndex) const { return FTabs.at(AnIndex).Data; }
  int IndexOfData(const QObject* AData) const;
  // Always -1: the strip never keeps a selection.
  int CurrentIndex() const { return -1; }
  // The edge of the strip the tabs hang from.
  Qt::Edge TabEdge() const { return FEdge; }
  void SetTabEdge(Qt::Edge AnEdge);
  QRect TabRect(int AnIndex) const;

  QSize sizeHint() const override;

 signals:
  void TabClicked(int AnIndex);

 protected:
  void paintEvent(QPaintEvent* AEvent) override;
  void mousePressEvent(QMouseEvent* AEvent) override;
  void mouseMoveEvent(QMouseEvent* AEvent) override;
  void leaveEvent(QEvent* AEvent) override;

 private:
  struct TTab {
    QString Text;
    QPointer<QObject> Data;
  };
  bool IsVertical() const { return FEdge == Qt::LeftEdge || FEdge == Qt::RightEdge; }
  int TabAt(const QPoint& APoint) const;

  QList<TTab> FTabs;
  Qt::Edge FEdge = Qt::BottomEdge;
  int FHotTab = -1;
};

class TICDockablePanel;
class TICDockSizer;

class TICMultidock final : public QWidget {
  Q_OBJECT
 public:
  // Height (or width) of the strip while it shows tabs.
  static constexpr int TabSetSize = 19;

  explicit TICMultidock(QWidget* AParent = nullptr);

  TICTabSet* TabSet() const { return FTabSet; }
  // The inner dock that holds the panels.
  QWidget* GetRealTBXDock() const { return FDock; }
  QList<TICDockablePanel*> Panels() const;

  TICDockPosition Position() const { return FPosition; }
  // EInvalidOperation when the side changes while panels are docked.
  void SetPosition(TICDockPosition APosition);

  // A dockable panel goes into the dock; a tab strip or multidock becomes a child; anything else raises
  // EInvalidOperation "Cannot insert <class> into TTBXMultiDock".
  void InsertControl(QWidget* AControl);

  // Hide the panel behind a tab, and bring it back (its tab removed). Both at once, not queued.
  void Minimize(TICDockablePanel* APanel);
  void Restore(TICDockablePanel* APanel);
  // Drops the tabs, from the second on, whose panels have left this dock.
  void RebuildTabSet();
  void RecalcSize();
  // With a grip on the inner edge (named <name>_Sizer) the user drags the shown panels' extent, each kept
  // within its own minimum and maximum size; without, the panels keep the extent they ask for.
  void SetResizable(bool AValue);
  bool IsResizable() const { return FResizable; }
  TICDockSizer* Sizer() const { return FSizer; }
  bool IsVertical() const {
    return FPosition == TICDockPosition::Top || FPosition == TICDockPosition::Bottom;
  }

 signals:
  // The user dragged the grip: the shown panels now ask for AClientExtent.
  void PanelsResized(int AClientExtent);

 protected:
  bool event(QEvent* AEvent) override;

 private:
  void TabClicked(int AnIndex);
  void Rename(const QString& AName);

  friend class TICDockSizer;
  TICDockablePanel* FirstShownPanel() const;
  void DragSizer(int AStartExtent, int ADelta);

  TICTabSet* FTabSet;
  QWidget* FDock;
  TICDockSizer* FSizer;
  QBoxLayout* FLayout;
  QBoxLayout* FDockLayout;
  TICDockPosition FPosition = TICDockPosition::Top;
  bool FResizable = false;
};

// The grip on a multidock's inner edge.
class TICDockSizer final : public QWidget {
  Q_OBJECT
 public:
  static constexpr int Thickness = 5;
  explicit TICDockSizer(TICMultidock* ADock);
  void UpdateOrientation();

 protected:
  void mousePressEvent(QMouseEvent* AEvent) override;
  void mouseMoveEvent(QMouseEvent* AEvent) override;
  void mouseReleaseEvent(QMouseEvent* AEvent) override;
  void paintEvent(QPaintEvent* AEvent) override;

 private:
  TICMultidock* FMultidock;
  QPoint FStart;
  int FStartExtent = -1;
};

// A docked panel with a caption bar; its close button folds it into its multidock's tab strip instead of
// closing it. Put the content into ClientArea() (it has a layout without margins).
class TICDockablePanel final : public QFrame {
  Q_OBJECT
 public:
  explicit TICDockablePanel(const QString& ACaption = {}, QWidget* AParent = nullptr);

  QString Caption() const;
  void SetCaption(const QString& ACaption);
  QWidget* ClientArea() const { return FClientArea; }

  TICMultidock* ICMultiDock() const { return FICMultiDock; }
  // With a multidock the panel goes into its dock; without, the panel leaves the dock for the
  // multidock's parent.
  void SetICMultiDock(TICMultidock* AMultidock);
  // True while the panel is minimised into its tab.
  bool Docked() const { return FDocked; }
  // Posts minimise (true) or restore (false) to the multidock.
  void SetDock(bool AMinimized);
  // Index among the panels of the multidock's dock; -1 outside one.
  int GetToolBarIndex() const;
  // The width of the client area in a side dock, its height in a top or bottom one; 0 asks nothing and
  // the content's own size counts.
  void SetClientExtent(int AValue);
  int ClientExtent() const { return FClientExtent; }
  // The client area's current extent along the dock's sizing axis.
  int CurrentClientExtent() const;
  QSize sizeHint() const override;

 signals:
  void CaptionChanged(const QString& ACaption);

 protected:
  void closeEvent(QCloseEvent* AEvent) override;
  bool event(QEvent* AEvent) override;

 private:
  friend class TICMultidock;
  void RequestClose();

  QLabel* FCaptionLabel;
  QToolButton* FCloseButton;
  QWidget* FClientArea;
  TICMultidock* FICMultiDock = nullptr;
  bool FDocked = false;
  int FClientExtent = 0;
};
