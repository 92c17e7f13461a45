/*
 * Shows a widget of the caller's in a popup window under or above a read-only edit. Presses on the
 * edit or its button arrive through eventFilter and keys through keyPressEvent; both lead to
 * DropDown, which places and shows the frame. However the frame gets hidden, its hideEvent raises
 * Closed, and FrameClosed keeps the size and passes the reason on. FCloseUp ties the two ends
 * together, so that one mouse press does not both close and reopen the popup.
 */
#include "platform/widgets/OVLPopupEdit.h"

#include "platform/widgets/OVLImages.h"

#include <QApplication>
#include <QBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScreen>
#include <QSizeGrip>
#include <QStyle>
#include <QTimer>
#include <QToolButton>

using namespace Qt::StringLiterals;

// ---- TOVLPopupFrame ---------------------------------------------------------------------------------

TOVLPopupFrame::TOVLPopupFrame(TOVLPopupEdit* AnEdit) : QFrame(AnEdit, Qt::Popup) {
  setObjectName(u"PopupFrame"_s);
  setFrameShape(QFrame::StyledPanel);
  setFrameShadow(QFrame::Raised);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(1, 1, 1, 1);
  layout->setSpacing(0);
  auto* grip = new QSizeGrip(this);
  grip->setObjectName(u"SizeGrip"_s);
  // Holds the grip at the bottom while there is no control; its stretch factor is 0, so a control,
  // inserted with 1, takes the height.
  layout->addStretch();
  layout->addWidget(grip, 0, Qt::AlignRight | Qt::AlignBottom);
}

void TOVLPopupFrame::SetControl(QWidget* AControl) {
  auto* layout = static_cast<QVBoxLayout*>(this->layout());
  if (FControl != nullptr) {
    layout->removeWidget(FControl);
    // Without a parent the old control no longer dies with the frame; it belongs to the caller
    // again.
    FControl->setParent(nullptr);
  }
  FControl = AControl;
  if (AControl != nullptr) {
    layout->insertWidget(0, AControl, 1);
    // Changing a widget's parent hides it, so it has to be shown again.
    AControl->show();
  }
}

void TOVLPopupFrame::Close(TOVLPopupCloseReason AReason) {
  // Set before hide(), because hideEvent reads it. Call this on a visible frame, as CloseUp does:
  // hiding a hidden one raises no event, and the reason would stay for the next closing.
  FReason = AReason;
  hide();
}

void TOVLPopupFrame::keyPressEvent(QKeyEvent* AEvent) {
  if (AEvent->key() == Qt::Key_Escape) {
    Close(TOVLPopupCloseReason::Cancel);
    return;
  }
  QFrame::keyPressEvent(AEvent);
}

void TOVLPopupFrame::hideEvent(QHideEvent* AEvent) {
  QFrame::hideEvent(AEvent);
  // A popup closed by a click outside has no reason of its own; the click is still held.
  const bool byMouse =
      FReason == TOVLPopupCloseReason::Unknown && QApplication::mouseButtons() != Qt::NoButton;
  const TOVLPopupCloseReason reason =
      FReason == TOVLPopupCloseReason::Unknown ? TOVLPopupCloseReason::Close : FReason;
  // Reset before the signal, so a slot that opens the popup again starts without an old reason.
  FReason = TOVLPopupCloseReason::Unknown;
  emit Closed(reason, byMouse);
}

// ---- TOVLPopupEdit ----------------------------------------------------------------------------------

TOVLPopupEdit::TOVLPopupEdit(QWidget* AParent)
    : QWidget(AParent),
      FEdit(new QLineEdit(this)),
      FButton(new QToolButton(this)),
      FFrame(new TOVLPopupFrame(this)) {
  FEdit->setObjectName(u"Edit"_s);
  FEdit->setReadOnly(true);
  FEdit->setCursor(Qt::ArrowCursor);
  // Neither child takes the focus; the whole widget does, so that the keys arrive in its own
  // keyPressEvent.
  FEdit->setFocusPolicy(Qt::NoFocus);
  FEdit->installEventFilter(this);
  FButton->setObjectName(u"DropDownButton"_s);
  FButton->setIcon(TOVLImages::Icon(u"DROP_DOWN_16X16"_s));
  FButton->setFocusPolicy(Qt::NoFocus);
  FButton->installEventFilter(this);
  setFocusPolicy(Qt::StrongFocus);
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(FEdit, 1);
  layout->addWidget(FButton);
  FButton->setFixedWidth(FEdit->sizeHint().height());
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  connect(FFrame, &TOVLPopupFrame::Closed, this, &TOVLPopupEdit::FrameClosed);
}

TOVLPopupEdit::~TOVLPopupEdit() = default;

QString TOVLPopupEdit::Text() const { return FEdit->text(); }

void TOVLPopupEdit::SetText(const QString& AText) {
  FEdit->setText(AText);
  // Shows a long text from its beginning.
  FEdit->setCursorPosition(0);
}

void TOVLPopupEdit::SetPopupControl(QWidget* AControl) { FFrame->SetControl(AControl); }
QWidget* TOVLPopupEdit::PopupControl() const { return FFrame->Control(); }

bool TOVLPopupEdit::IsDroppedDown() const { return FFrame->isVisible(); }

void TOVLPopupEdit::DropDown() {
  if (IsDroppedDown() || !isEnabled()) return;
  // The widest of the three wins: an edit of 180 with nothing set gives the minimum of 250; once
  // the user has sized the popup to 400, it opens at 400.
  const int width = qMax(qMax(FPopupWidth, this->width()), FPopupMinWidth);
  QPoint below = mapToGlobal(QPoint(0, height()));
  if (const QScreen* screen = this->screen()) {
    const QRect area = screen->availableGeometry();
    // On a screen ending at 1039, an edit at 900 with height 24 would need 924 + 250 = 1174, so
    // the popup goes above, at 900 - 250 = 650.
    if (below.y() + FPopupHeight > area.bottom()) below.setY(mapToGlobal(QPoint(0, 0)).y() - FPopupHeight);
    // The inner qMax keeps the range valid for a popup wider than the screen, which then starts at
    // the left edge.
    below.setX(qBound(area.left(), below.x(), qMax(area.left(), area.right() - width)));
  }
  FFrame->setGeometry(QRect(below, QSize(width, FPopupHeight)));
  FFrame->show();
  if (QWidget* control = FFrame->Control()) control->setFocus();
  emit DroppedDown();
}

void TOVLPopupEdit::CloseUp(TOVLPopupCloseReason AReason) {
  if (IsDroppedDown()) FFrame->Close(AReason);
}

void TOVLPopupEdit::FrameClosed(TOVLPopupCloseReason AReason, bool AByMouse) {
  // Keeps what the user set with the size grip for the next DropDown.
  FPopupWidth = FFrame->width();
  FPopupHeight = FFrame->height();
  // The closing press reaches the edit, if at all, while this event is handled; afterwards a press is
  // a new click again.
  FCloseUp = AByMouse;
  if (AByMouse) QTimer::singleShot(0, this, [this] { FCloseUp = false; });
  emit ClosePopup(AReason);
  emit PopupClosed();
}

void TOVLPopupEdit::MouseDown() {
  if (!FCloseUp) DropDown();
  FCloseUp = false;
}

bool TOVLPopupEdit::eventFilter(QObject* AWatched, QEvent* AEvent) {
  if ((AWatched == FEdit || AWatched == FButton) && AEvent->type() == QEvent::MouseButtonPress) {
    setFocus(Qt::MouseFocusReason);
    MouseDown();
    // The press stops here, so the edit starts no text selection and the button does not go down.
    return true;
  }
  return QWidget::eventFilter(AWatched, AEvent);
}

void TOVLPopupEdit::keyPressEvent(QKeyEvent* AEvent) {
  const bool open = AEvent->key() == Qt::Key_F4 || AEvent->key() == Qt::Key_Space ||
                    (AEvent->key() == Qt::Key_Down && (AEvent->modifiers() & Qt::AltModifier));
  if (open) {
    DropDown();
    return;
  }
  QWidget::keyPressEvent(AEvent);
}

void TOVLPopupEdit::changeEvent(QEvent* AEvent) {
  // Also reached when a parent is disabled, as isEnabled() then turns false here too.
  if (AEvent->type() == QEvent::EnabledChange && !isEnabled()) CloseUp(TOVLPopupCloseReason::Cancel);
  QWidget::changeEvent(AEvent);
}

QSize TOVLPopupEdit::sizeHint() const { return FEdit->sizeHint() + QSize(FButton->width(), 0); }
