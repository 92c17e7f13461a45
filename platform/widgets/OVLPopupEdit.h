#pragma once

// A read-only edit with a drop-down button whose list is any widget, shown in a top-level popup frame
// with a size grip. The selection popups attach their form as the popup control and set the edit text
// from their choice when the popup closes.
//
//   auto* edit = new TOVLPopupEdit(form);
//   edit->setObjectName(u"pedtEnergyObjects"_s);
//   edit->SetPopupControl(popupForm);                      // owned by the popup frame from now on
//   connect(edit, &TOVLPopupEdit::CloseUp, form, [=] { edit->SetText(popupForm->DisplayText()); });
//
// A click on the edit opens the popup; the click that closes an open popup (outside it, on the edit)
// does not open it again. F4, Alt+Down and Space open it from the keyboard, Esc closes it.

#include <QFrame>
#include <QPointer>
#include <QWidget>

class QLineEdit;
class QToolButton;

enum class TOVLPopupCloseReason { Unknown, Cancel, Close, Enter, Tab };

class TOVLPopupEdit;

// The top-level frame that holds the popup control.
class TOVLPopupFrame final : public QFrame {
  Q_OBJECT
 public:
  explicit TOVLPopupFrame(TOVLPopupEdit* AnEdit);
  void SetControl(QWidget* AControl);
  QWidget* Control() const { return FControl; }
  void Close(TOVLPopupCloseReason AReason);

 signals:
  void Closed(TOVLPopupCloseReason AReason, bool AByMouse);

 protected:
  void keyPressEvent(QKeyEvent* AEvent) override;
  void hideEvent(QHideEvent* AEvent) override;

 private:
  QPointer<QWidget> FControl;
  TOVLPopupCloseReason FReason = TOVLPopupCloseReason::Unknown;
};

class TOVLPopupEdit : public QWidget {
  Q_OBJECT
 public:
  explicit TOVLPopupEdit(QWidget* AParent = nullptr);
  ~TOVLPopupEdit() override;

  QString Text() const;
  void SetText(const QString& AText);

  // The widget shown in the popup; the frame takes it (null detaches the current one, given back
  // without parent).
  void SetPopupControl(QWidget* AControl);
  QWidget* PopupControl() const;

  void SetPopupWidth(int AWidth) { FPopupWidth = AWidth; }
  void SetPopupHeight(int AHeight) { FPopupHeight = AHeight; }
  void SetPopupMinWidth(int AWidth) { FPopupMinWidth = AWidth; }
  int PopupMinWidth() const { return FPopupMinWidth; }

  bool IsDroppedDown() const;
  void DropDown();
  void CloseUp(TOVLPopupCloseReason AReason = TOVLPopupCloseReason::Close);
  TOVLPopupFrame* PopupFrame() const { return FFrame; }
  QLineEdit* LineEdit() const { return FEdit; }

  QSize sizeHint() const override;

 signals:
  // The popup opened.
  void DroppedDown();
  // The popup closed, with its reason; then PopupClosed.
  void ClosePopup(TOVLPopupCloseReason AReason);
  void PopupClosed();

 protected:
  bool eventFilter(QObject* AWatched, QEvent* AEvent) override;
  void keyPressEvent(QKeyEvent* AEvent) override;
  void changeEvent(QEvent* AEvent) override;

 private:
  void FrameClosed(TOVLPopupCloseReason AReason, bool AByMouse);
  void MouseDown();

  QLineEdit* FEdit;
  QToolButton* FButton;
  TOVLPopupFrame* FFrame;
  int FPopupWidth = 0;
  int FPopupHeight = 250;
  int FPopupMinWidth = 250;
  // Set when a mouse press closed the popup: the same press must not open it again.
  bool FCloseUp = false;
};
