#pragma once

// The merge dialogs the merger opens before it merges two items of a reference book: the user confirms or
// changes the main item, chooses the merged item, may swap them, and presses "Объединить". The dialog
// closes with OK only for a pair that passes the merger's checks (OVLCheckMergeChoice); a refused pair is
// reported in an error box and the dialog stays open with its choice unchanged.
//
//   TOVLObjectsMergeFrm dialog(TOVLOrganizations::ClassInfo(), OrganizationFilter);
//   dialog.SetCaptions(u"Организации"_s, u"Основная организация"_s, u"Объединяемая организация"_s);
//   dialog.SetFirstObject(organization);
//   if (dialog.exec() == QDialog::Accepted) dialog.GetObjects(first, second);
//
// The dialogs save nothing; the merger merges after an OK result. Window thread only.

#include "ModelServices/OVLObjectsMergerU.h"

#include <QDialog>

#include <memory>

class QGridLayout;
class QGroupBox;
class QLabel;
class QPushButton;
class TOVLPopup;
class TOVLPopupEdit;

// The application's main window, the owner of the dialogs; none before it exists.
QWidget* OVLApplicationMainForm();

// What every merge dialog shares: the group box with the main side on the left, "<->" in the middle and
// the merged side on the right, "Объединить" (default) and "Отмена" (Esc, the close box) below.
class TOVLCustomObjectsMergeFrm : public QDialog {
  Q_OBJECT
 public:
  // The captions of the group and of the two sides; the window caption stays.
  void SetCaptions(const QString& AGroupCaption, const QString& AFirstCaption, const QString& ASecondCaption);

  QGroupBox* GroupBox() const { return grpObjects; }
  QLabel* FirstCaption() const { return lblObject1; }
  QLabel* SecondCaption() const { return lblObject2; }
  QPushButton* SwapButton() const { return btnSwap; }
  QPushButton* MergeButton() const { return btnMerge; }
  QPushButton* CancelButton() const { return btnCancel; }

 protected:
  // ARequest: the book, its checks and the dialog kind the merger asked for.
  TOVLCustomObjectsMergeFrm(QWidget* AOwner, const TOVLMergeDialogRequest& ARequest);

  // Puts each side's column of controls under its caption; called once by the subclass.
  void PlaceSides(QWidget* AFirstSide, QWidget* ASecondSide);
  virtual void GetPair(TBaseClassifierItem*& AFirst, TBaseClassifierItem*& ASecond) const = 0;
  virtual void SetPair(TBaseClassifierItem* AFirst, TBaseClassifierItem* ASecond) = 0;

  const TOVLMergeDialogRequest& Request() const { return FRequest; }
  void showEvent(QShowEvent* AEvent) override;

 private:
  void SwapClick();
  void MergeClick();

  TOVLMergeDialogRequest FRequest;
  QGroupBox* grpObjects;
  QGridLayout* FSidesLayout;
  QLabel* lblObject1;
  QLabel* lblObject2;
  QPushButton* btnSwap;
  QPushButton* btnMerge;
  QPushButton* btnCancel;
};

// The dialog for one book with two popup pickers: a tree for a tree book, a flat list otherwise, both
// ordered by short name and offering only the items whose required fields are filled.
class TOVLObjectsMergeFrm : public TOVLCustomObjectsMergeFrm {
  Q_OBJECT
 public:
  // The captions come from the book's merge texts when it has some, else "Объединение", "Объекты",
  // "Основной объект" and "Объединяемый объект".
  TOVLObjectsMergeFrm(TClass AClassifierClass, const TMergeFilterProc& AFilter,
                      QWidget* AOwner = OVLApplicationMainForm());
  ~TOVLObjectsMergeFrm() override;

  // Preselects the main item.
  void SetFirstObject(TBaseClassifierItem* AFirstObject);
  // The items of the two pickers, none where nothing is chosen.
  void GetObjects(TBaseClassifierItem*& AFirst, TBaseClassifierItem*& ASecond) const;

  TOVLPopup* FirstPopup() const { return FObject1Popup.get(); }
  TOVLPopup* SecondPopup() const { return FObject2Popup.get(); }
  TOVLPopupEdit* FirstPopupEdit() const { return pedtObject1; }
  TOVLPopupEdit* SecondPopupEdit() const { return pedtObject2; }

 protected:
  TOVLObjectsMergeFrm(QWidget* AOwner, const TOVLMergeDialogRequest& ARequest, bool AOnlyFilledItems);
  void GetPair(TBaseClassifierItem*& AFirst, TBaseClassifierItem*& ASecond) const override;
  void SetPair(TBaseClassifierItem* AFirst, TBaseClassifierItem* ASecond) override;

 private:
  std::unique_ptr<TOVLPopup> NewPicker(bool AOnlyFilledItems) const;

  std::unique_ptr<TOVLPopup> FObject1Popup;
  std::unique_ptr<TOVLPopup> FObject2Popup;
  TOVLPopupEdit* pedtObject1;
  TOVLPopupEdit* pedtObject2;
};

// The same dialog for the factory names of devices: every name is offered, and both must be given.
class TOVLPanelNamesMergeFrm final : public TOVLObjectsMergeFrm {
  Q_OBJECT
 public:
  TOVLPanelNamesMergeFrm(TClass AClassifierClass, const TMergeFilterProc& AFilter,
                         QWidget* AOwner = OVLApplicationMainForm());
};
