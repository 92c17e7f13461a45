/*
 * Keeps panels in a dock at one side of a window and folds them into tabs on a strip when they are
 * closed. A multidock stacks three children along one direction: the tab strip, the dock holding
 * the panels, and a grip that sizes them. Closing or docking a panel posts a message to its
 * multidock, which later hides or shows the panel, adds or removes its tab and recomputes the
 * strip and the grip; a click on a tab restores directly. A panel finds its multidock through its
 * parent's parent, so reparenting it is what changes docks.
 */
#include "platform/widgets/OVLDockPanels.h"

#include "platform/widgets/OVLPostedMessages.h"

#include <QBoxLayout>
#include <QCloseEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStyle>
#include <QToolButton>

#include <algorithm>

using namespace Qt::StringLiterals;

// The text is held twice: as UTF-8 for what() and as the original QString.
EInvalidOperation::EInvalidOperation(const QString& AMessage)
    : std::logic_error(AMessage.toStdString()), FMessage(AMessage) {}

// ---- TICTabSet ----------------------------------------------------------------------------------------

namespace {
// Pixels between tabs and before the first one, and on either side of a tab's text. A text 40 wide
// makes a tab of 60; the first starts at 2, the next at 64.
constexpr int TabGap = 2;
constexpr int TabPadding = 10;
}  // namespace

TICTabSet::TICTabSet(QWidget* AParent) : QWidget(AParent) {
  setAutoFillBackground(true);
  setBackgroundRole(QPalette::Window);
  // Without tracking, moves arrive only while a button is held and no tab would light up under the
  // mouse.
  setMouseTracking(true);
}

// Returns the new tab's index, which holds until a tab before it is removed.
int TICTabSet::AddTab(const QString& AText, QObject* AData) {
  FTabs.append({AText, AData});
  updateGeometry();
  update();
  return int(FTabs.size()) - 1;
}

// An index out of range is ignored, and Restore relies on that: it passes -1 for a panel without a
// tab. The hot tab is forgotten because later tabs move down by one.
void TICTabSet::RemoveTab(int AnIndex) {
  if (AnIndex < 0 || AnIndex >= FTabs.size()) return;
  FTabs.removeAt(AnIndex);
  FHotTab = -1;
  updateGeometry();
  update();
}

int TICTabSet::IndexOfData(const QObject* AData) const {
  for (int index = 0; index < FTabs.size(); ++index)
    if (FTabs[index].Data == AData) return index;
  return -1;
}

void TICTabSet::SetTabEdge(Qt::Edge AnEdge) {
  FEdge = AnEdge;
  update();
}

// Adds up the lengths of the tabs before it, so painting, hit testing and the size hint share one
// geometry. An unknown index gives an empty rectangle, in which no point lies.
QRect TICTabSet::TabRect(int AnIndex) const {
  int offset = TabGap;
  for (int index = 0; index < FTabs.size(); ++index) {
    const int length = fontMetrics().horizontalAdvance(FTabs[index].Text) + 2 * TabPadding;
    if (index == AnIndex)
      return IsVertical() ? QRect(0, offset, width(), length) : QRect(offset, 0, length, height());
    offset += length + TabGap;
  }
  return {};
}

QSize TICTabSet::sizeHint() const {
  const QRect last = TabRect(int(FTabs.size()) - 1);
  return IsVertical() ? QSize(TICMultidock::TabSetSize, last.bottom() + TabGap)
                      : QSize(last.right() + TabGap, TICMultidock::TabSetSize);
}

int TICTabSet::TabAt(const QPoint& APoint) const {
  for (int index = 0; index < FTabs.size(); ++index)
    if (TabRect(index).contains(APoint)) return index;
  return -1;
}

void TICTabSet::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  for (int index = 0; index < FTabs.size(); ++index) {
    // A tab hangs from the strip's inner edge: square there, rounded at the free end.
    QRectF rect = TabRect(index).adjusted(0, 0, -1, -1);
    // Takes two pixels off the side away from the tab edge, so the tab touches the strip's edge on
    // one side and stays clear of it on the other.
    switch (FEdge) {
      case Qt::BottomEdge:
        rect.adjust(0, 2, 0, 0);
        break;
      case Qt::TopEdge:
        rect.adjust(0, 0, 0, -2);
        break;
      case Qt::RightEdge:
        rect.adjust(2, 0, 0, 0);
        break;
      case Qt::LeftEdge:
        rect.adjust(0, 0, -2, 0);
        break;
    }
    QPainterPath path;
    path.addRoundedRect(rect, 3, 3);
    QColor fill = palette().color(QPalette::Button);
    if (index == FHotTab) fill = palette().color(QPalette::Highlight).lighter(180);
    painter.fillPath(path, fill);
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawPath(path);
    painter.setPen(palette().color(QPalette::ButtonText));
    if (IsVertical()) {
      painter.save();
      // Vertical text is drawn around the tab's centre as origin: after the turn, width and height
      // swap, so a 20 by 60 tab gets a text box 60 by 20 from (-30, -10). The restore brings back
      // widget coordinates for the next tab.
      painter.translate(rect.center());
      painter.rotate(FEdge == Qt::LeftEdge ? -90 : 90);
      const QRectF text(-rect.height() / 2, -rect.width() / 2, rect.height(), rect.width());
      painter.drawText(text, Qt::AlignCenter, FTabs[index].Text);
      painter.restore();
    } else {
      painter.drawText(rect, Qt::AlignCenter, FTabs[index].Text);
    }
  }
}

// Acts on the press, not the release; gaps between tabs give -1 and do nothing.
void TICTabSet::mousePressEvent(QMouseEvent* AEvent) {
  const int index = TabAt(AEvent->position().toPoint());
  if (index >= 0 && AEvent->button() == Qt::LeftButton) emit TabClicked(index);
}

void TICTabSet::mouseMoveEvent(QMouseEvent* AEvent) {
  const int hot = TabAt(AEvent->position().toPoint());
  // Repaints only when the mouse crosses into another tab or a gap, not at each move.
  if (hot != FHotTab) {
    FHotTab = hot;
    update();
  }
}

void TICTabSet::leaveEvent(QEvent*) {
  FHotTab = -1;
  update();
}

// ---- TICMultidock -------------------------------------------------------------------------------------

TICMultidock::TICMultidock(QWidget* AParent)
    : QWidget(AParent),
      FTabSet(new TICTabSet(this)),
      FDock(new QWidget(this)),
      FSizer(new TICDockSizer(this)) {
  FTabSet->setObjectName(u"TabSet"_s);
  FDock->setObjectName(u"Dock"_s);
  FSizer->setObjectName(u"Sizer"_s);
  FSizer->hide();
  FLayout = new QBoxLayout(QBoxLayout::TopToBottom, this);
  FLayout->setContentsMargins(0, 0, 0, 0);
  FLayout->setSpacing(0);
  FDockLayout = new QBoxLayout(QBoxLayout::TopToBottom, FDock);
  FDockLayout->setContentsMargins(0, 0, 0, 0);
  FDockLayout->setSpacing(0);
  connect(FTabSet, &TICTabSet::TabClicked, this, &TICMultidock::TabClicked);
  // The children take names derived from the multidock's own, so they follow whenever it is
  // renamed.
  connect(this, &QObject::objectNameChanged, this, &TICMultidock::Rename);
  FPosition = TICDockPosition::Bottom;  // so that the first SetPosition lays the children out
  SetPosition(TICDockPosition::Top);
}

// Includes hidden and minimized panels, since folding leaves a panel a child of the dock. Only
// direct children count, so a panel nested inside another panel's content is not listed.
QList<TICDockablePanel*> TICMultidock::Panels() const {
  return FDock->findChildren<TICDockablePanel*>(Qt::FindDirectChildrenOnly);
}

void TICMultidock::Rename(const QString& AName) {
  FTabSet->setObjectName(AName + u"_TabSet"_s);
  FDock->setObjectName(AName + u"_Dock"_s);
  FSizer->setObjectName(AName + u"_Sizer"_s);
}

// Refuses, before touching anything, while the dock holds panels, minimized ones included.
// Otherwise the three children are taken out of the layout and added again for the new side.
void TICMultidock::SetPosition(TICDockPosition APosition) {
  if (APosition == FPosition) return;
  if (!Panels().isEmpty())
    throw EInvalidOperation(u"Cannot change Position of a TTBDock if it already contains controls"_s);
  // Set before the calls at the end, as RecalcSize reads it to choose which dimension to fix.
  FPosition = APosition;
  FLayout->removeWidget(FTabSet);
  FLayout->removeWidget(FDock);
  FLayout->removeWidget(FSizer);
  const bool vertical = APosition == TICDockPosition::Top || APosition == TICDockPosition::Bottom;
  // The strip lies on the multidock's own side, its tabs on the inner edge.
  switch (APosition) {
    case TICDockPosition::Top:
      FLayout->setDirection(QBoxLayout::TopToBottom);
      FTabSet->SetTabEdge(Qt::BottomEdge);
      break;
    case TICDockPosition::Bottom:
      FLayout->setDirection(QBoxLayout::BottomToTop);
      FTabSet->SetTabEdge(Qt::TopEdge);
      break;
    case TICDockPosition::Left:
      FLayout->setDirection(QBoxLayout::LeftToRight);
      FTabSet->SetTabEdge(Qt::RightEdge);
      break;
    case TICDockPosition::Right:
      FLayout->setDirection(QBoxLayout::RightToLeft);
      FTabSet->SetTabEdge(Qt::LeftEdge);
      break;
  }
  // Panels lie side by side in a top or bottom dock and one above another in a left or right one.
  FDockLayout->setDirection(vertical ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
  FLayout->addWidget(FTabSet);
  // The stretch gives the dock all the room that the strip and the grip leave.
  FLayout->addWidget(FDock, 1);
  // Last in the layout's direction: the grip lies on the inner edge.
  FLayout->addWidget(FSizer);
  FSizer->UpdateOrientation();
  RecalcSize();
}

// Takes a panel into the dock and its layout. A tab set or another multidock only becomes a child,
// without a place in the layout, and any other widget is refused with an exception.
void TICMultidock::InsertControl(QWidget* AControl) {
  if (auto* panel = qobject_cast<TICDockablePanel*>(AControl)) {
    panel->setParent(FDock);
    FDockLayout->addWidget(panel);
    panel->FICMultiDock = this;
    // Changing a widget's parent hides it in Qt, so it has to be shown again.
    panel->show();
    return;
  }
  if (qobject_cast<TICTabSet*>(AControl) != nullptr || qobject_cast<TICMultidock*>(AControl) != nullptr) {
    AControl->setParent(this);
    return;
  }
  throw EInvalidOperation(u"Cannot insert "_s + QString::fromLatin1(AControl->metaObject()->className()) +
                          u" into TTBXMultiDock"_s);
}

// Safe to repeat: the tab is added only if the panel has none yet. A null panel is ignored, which
// also covers a message whose object is no panel.
void TICMultidock::Minimize(TICDockablePanel* APanel) {
  if (APanel == nullptr) return;
  APanel->hide();
  APanel->FDocked = true;
  if (FTabSet->IndexOfData(APanel) < 0) FTabSet->AddTab(u"  "_s + APanel->Caption(), APanel);
  // After both the tab and the flag have changed, since the strip's size depends on the tab count
  // and the grip on a panel still being shown.
  RecalcSize();
  FTabSet->update();
}

void TICMultidock::Restore(TICDockablePanel* APanel) {
  if (APanel == nullptr) return;
  FTabSet->RemoveTab(FTabSet->IndexOfData(APanel));
  APanel->FDocked = false;
  APanel->show();
  RecalcSize();
  FTabSet->update();
}

// The tab's data is the panel itself. A tab carrying something else does not react.
void TICMultidock::TabClicked(int AnIndex) {
  if (FTabSet->TabCount() == 0) return;
  if (auto* panel = qobject_cast<TICDockablePanel*>(FTabSet->TabData(AnIndex))) Restore(panel);
}

void TICMultidock::RebuildTabSet() {
  // Runs from the end so that removing a tab does not shift those still to be visited.
  for (int index = FTabSet->TabCount() - 1; index >= 1; --index) {
    auto* panel = qobject_cast<TICDockablePanel*>(FTabSet->TabData(index));
    if (panel == nullptr) {
      if (FTabSet->TabData(index) == nullptr) FTabSet->RemoveTab(index);  // the panel is gone
      continue;
    }
    // The panel exists but has moved to another multidock or out of any.
    if (panel->GetToolBarIndex() < 0 || panel->ICMultiDock() != this) FTabSet->RemoveTab(index);
  }
  RecalcSize();
  FTabSet->update();
}

// Makes the strip TabSetSize thick when it has tabs, or zero and hidden when it has none. The grip
// shows only if resizing is on and a panel is open.
void TICMultidock::RecalcSize() {
  const int size = FTabSet->TabCount() > 0 ? TabSetSize : 0;
  if (FPosition == TICDockPosition::Top || FPosition == TICDockPosition::Bottom) {
    // A fixed size sets both minimum and maximum, so the limits an earlier orientation left on
    // this dimension are lifted first; otherwise the strip could not stretch along its side.
    FTabSet->setMinimumWidth(0);
    FTabSet->setMaximumWidth(QWIDGETSIZE_MAX);
    FTabSet->setFixedHeight(size);
  } else {
    FTabSet->setMinimumHeight(0);
    FTabSet->setMaximumHeight(QWIDGETSIZE_MAX);
    FTabSet->setFixedWidth(size);
  }
  FTabSet->setVisible(size > 0);
  FSizer->setVisible(FResizable && FirstShownPanel() != nullptr);
  updateGeometry();
}

void TICMultidock::SetResizable(bool AValue) {
  FResizable = AValue;
  RecalcSize();
}

// Uses isHidden, not isVisible: it stays false for a panel whose window merely has not been shown
// yet.
TICDockablePanel* TICMultidock::FirstShownPanel() const {
  for (TICDockablePanel* panel : Panels())
    if (!panel->Docked() && !panel->isHidden()) return panel;
  return nullptr;
}

// Gives every open panel the extent asked for, each within its own limits. From 200, a move of +30
// asks for 230 in a left or top dock and 170 in a right or bottom one. The delta counts from the
// press, so a drag past a limit and back returns to where the mouse is.
void TICMultidock::DragSizer(int AStartExtent, int ADelta) {
  // Dragging towards the page makes the panels larger.
  const bool grows = FPosition == TICDockPosition::Left || FPosition == TICDockPosition::Top;
  const int asked = AStartExtent + (grows ? ADelta : -ADelta);
  int extent = -1;
  for (TICDockablePanel* panel : Panels()) {
    if (panel->Docked() || panel->isHidden()) continue;
    // Size limits apply to the whole panel but the extent to its client area, so the frame is
    // taken off: a minimum width of 120 with 4 of frame leaves at least 116.
    const int frame = IsVertical() ? panel->height() - panel->CurrentClientExtent()
                                   : panel->width() - panel->CurrentClientExtent();
    const int least = (IsVertical() ? panel->minimumHeight() : panel->minimumWidth()) - frame;
    const int most = (IsVertical() ? panel->maximumHeight() : panel->maximumWidth()) - frame;
    extent = std::clamp(asked, std::max(0, least), std::max(least, most));
    panel->SetClientExtent(extent);
  }
  // Still -1 when no panel was open, and then nothing is raised. With several panels the last
  // one's extent is reported.
  if (extent >= 0) emit PanelsResized(extent);
}

// ---- TICDockSizer -------------------------------------------------------------------------------------

TICDockSizer::TICDockSizer(TICMultidock* ADock) : QWidget(ADock), FMultidock(ADock) { UpdateOrientation(); }

void TICDockSizer::UpdateOrientation() {
  const bool vertical = FMultidock->IsVertical();
  setCursor(vertical ? Qt::SizeVerCursor : Qt::SizeHorCursor);
  // Undoes the fixed thickness of the former orientation before setting the new one.
  setMinimumSize(0, 0);
  setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  if (vertical)
    setFixedHeight(Thickness);
  else
    setFixedWidth(Thickness);
}

// Starts a drag by noting the mouse and the first open panel's extent. With no open panel, or
// another button, the press goes to the base class and no drag begins.
void TICDockSizer::mousePressEvent(QMouseEvent* AEvent) {
  TICDockablePanel* panel = FMultidock->FirstShownPanel();
  if (AEvent->button() != Qt::LeftButton || panel == nullptr) return QWidget::mousePressEvent(AEvent);
  // Global coordinates, because the grip itself moves as the panels grow and positions relative to
  // it would shift during the drag.
  FStart = AEvent->globalPosition().toPoint();
  FStartExtent = panel->CurrentClientExtent();
}

void TICDockSizer::mouseMoveEvent(QMouseEvent* AEvent) {
  if (FStartExtent < 0 || !(AEvent->buttons() & Qt::LeftButton)) return QWidget::mouseMoveEvent(AEvent);
  const QPoint delta = AEvent->globalPosition().toPoint() - FStart;
  FMultidock->DragSizer(FStartExtent, FMultidock->IsVertical() ? delta.y() : delta.x());
}

void TICDockSizer::mouseReleaseEvent(QMouseEvent* AEvent) {
  if (FStartExtent >= 0 && AEvent->button() == Qt::LeftButton) {
    mouseMoveEvent(AEvent);
    // A negative start extent means no drag is running; mouseMoveEvent checks it.
    FStartExtent = -1;
    return;
  }
  QWidget::mouseReleaseEvent(AEvent);
}

void TICDockSizer::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), palette().window());
  painter.setPen(palette().mid().color());
  if (FMultidock->IsVertical())
    painter.drawLine(width() / 2 - 10, height() / 2, width() / 2 + 10, height() / 2);
  else
    painter.drawLine(width() / 2, height() / 2 - 10, width() / 2, height() / 2 + 10);
}

bool TICMultidock::event(QEvent* AEvent) {
  if (auto* message = TOVLMessageEvent::Cast(AEvent, OVL_WM_MINIMIZE_PANEL)) {
    auto* panel = qobject_cast<TICDockablePanel*>(message->LParam());
    // A value of 0 folds the panel and -1 restores it, as SetDock posts them. Any other value is
    // consumed without effect.
    if (message->WParam() == 0)
      Minimize(panel);
    else if (message->WParam() == -1)
      Restore(panel);
    return true;
  }
  return QWidget::event(AEvent);
}

// ---- TICDockablePanel ---------------------------------------------------------------------------------

TICDockablePanel::TICDockablePanel(const QString& ACaption, QWidget* AParent)
    : QFrame(AParent),
      FCaptionLabel(new QLabel(ACaption)),
      FCloseButton(new QToolButton),
      FClientArea(new QWidget) {
  // The label, the button and the client area are created without a parent; adding them to the
  // layouts below gives them one, and with it an owner.
  setFrameShape(QFrame::StyledPanel);
  auto* bar = new QWidget(this);
  bar->setObjectName(u"CaptionBar"_s);
  bar->setAutoFillBackground(true);
  bar->setBackgroundRole(QPalette::Button);
  auto* barLayout = new QHBoxLayout(bar);
  barLayout->setContentsMargins(6, 1, 1, 1);
  FCaptionLabel->setObjectName(u"lblCaption"_s);
  QFont bold = FCaptionLabel->font();
  bold.setBold(true);
  FCaptionLabel->setFont(bold);
  FCloseButton->setObjectName(u"btnClose"_s);
  FCloseButton->setAutoRaise(true);
  FCloseButton->setIcon(style()->standardIcon(QStyle::SP_TitleBarCloseButton));
  FCloseButton->setIconSize(QSize(10, 10));
  FCloseButton->setFixedSize(18, 18);
  // Clicking the button leaves the keyboard focus where it was.
  FCloseButton->setFocusPolicy(Qt::NoFocus);
  barLayout->addWidget(FCaptionLabel, 1);
  barLayout->addWidget(FCloseButton);
  auto* clientLayout = new QVBoxLayout(FClientArea);
  clientLayout->setContentsMargins(0, 0, 0, 0);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(1, 1, 1, 1);
  layout->setSpacing(0);
  layout->addWidget(bar);
  layout->addWidget(FClientArea, 1);
  connect(FCloseButton, &QToolButton::clicked, this, &TICDockablePanel::RequestClose);
}

QString TICDockablePanel::Caption() const { return FCaptionLabel->text(); }

void TICDockablePanel::SetCaption(const QString& ACaption) {
  FCaptionLabel->setText(ACaption);
  setWindowTitle(ACaption);
  emit CaptionChanged(ACaption);
}

// A new multidock does the whole move through InsertControl. With null, the panel leaves for the
// widget that holds the old multidock, or becomes a window if there is none, and setParent leaves
// it hidden.
void TICDockablePanel::SetICMultiDock(TICMultidock* AMultidock) {
  if (AMultidock == FICMultiDock) return;
  if (AMultidock != nullptr) {
    AMultidock->InsertControl(this);
    return;
  }
  // Read before the field is cleared, as it is the only way to that widget.
  QWidget* outside = FICMultiDock != nullptr ? FICMultiDock->parentWidget() : nullptr;
  FICMultiDock = nullptr;
  setParent(outside);
}

// The flag changes at once, but the tab and the visibility follow only when the posted message is
// handled. Outside a multidock only the flag changes.
void TICDockablePanel::SetDock(bool AMinimized) {
  FDocked = AMinimized;
  if (FICMultiDock != nullptr) OVLPostMessage(FICMultiDock, OVL_WM_MINIMIZE_PANEL, AMinimized ? 0 : -1, this);
}

// Negative values become 0, which sizeHint takes as no extent set, falling back to the panel's
// natural size.
void TICDockablePanel::SetClientExtent(int AValue) {
  if (AValue == FClientExtent) return;
  FClientExtent = std::max(0, AValue);
  // Up to the multidock: the layouts around it size it by its hint.
  for (QWidget* widget = this; widget != nullptr; widget = widget->parentWidget()) {
    widget->updateGeometry();
    if (widget == FICMultiDock) break;
  }
}

// The real size at the moment, which may differ from the extent asked for. Height counts in a top
// or bottom dock; in a side dock, or without one, width does.
int TICDockablePanel::CurrentClientExtent() const {
  const bool vertical = FICMultiDock != nullptr && FICMultiDock->IsVertical();
  return vertical ? FClientArea->height() : FClientArea->width();
}

// Turns the client extent into a size for the whole panel, along the dock's sizing direction only.
QSize TICDockablePanel::sizeHint() const {
  QSize hint = QFrame::sizeHint();
  if (FClientExtent <= 0 || FICMultiDock == nullptr) return hint;
  // The frame around the client area: the caption bar (across) and the margins.
  if (FICMultiDock->IsVertical())
    hint.setHeight(FClientExtent + hint.height() - FClientArea->sizeHint().height());
  else
    hint.setWidth(FClientExtent + 2 * frameWidth() + layout()->contentsMargins().left() +
                  layout()->contentsMargins().right());
  return hint;
}

// The position among the dock's child panels, minimized ones included, or -1 outside a multidock.
int TICDockablePanel::GetToolBarIndex() const {
  if (FICMultiDock == nullptr) return -1;
  return int(FICMultiDock->Panels().indexOf(const_cast<TICDockablePanel*>(this)));
}

// Posted rather than called, so the panel is hidden after the button's click or the close event
// has been dealt with. Without a multidock nothing happens.
void TICDockablePanel::RequestClose() {
  if (FICMultiDock != nullptr) OVLPostMessage(FICMultiDock, OVL_WM_MINIMIZE_PANEL, 0, this);
}

void TICDockablePanel::closeEvent(QCloseEvent* AEvent) {
  // The panel never closes: it folds into its tab.
  AEvent->ignore();
  RequestClose();
}

// Keeps FICMultiDock true to the widget tree however the panel was moved, also by a plain
// setParent. A parent that is not inside a multidock, or no parent, gives null.
bool TICDockablePanel::event(QEvent* AEvent) {
  if (AEvent->type() == QEvent::ParentChange) {
    // The dock changed: the multidock is the parent of the dock the panel now sits in.
    QWidget* dock = parentWidget();
    FICMultiDock = dock != nullptr ? qobject_cast<TICMultidock*>(dock->parentWidget()) : nullptr;
  }
  return QFrame::event(AEvent);
}
