#pragma once

// The merge dialogs of the four complex books (energy objects, primary equipment, device functions,
// devices). Each side shows its item's short name in a read-only edit whose ellipsis button opens the
// book's select dialog (the popup-form controller's), and the item's context (its energy objects, its
// device...) in read-only fields below. Both sides start empty until the merger preselects the main item.
//
//   TOVLSecondEquipmentsMergeFrm dialog;
//   dialog.SetFirstSecondEquipment(function);
//   if (dialog.exec() == QDialog::Accepted) dialog.GetSecondEquipments(first, second);
//
// Window thread only.

#include "ClassifierScreens/OVLObjectsMergeFormU.h"
#include "Shell/OVLPopupFormControllerU.h"

#include <QList>

#include <functional>

class QLineEdit;
class QToolButton;
class TOVLEnergyObject;
class TOVLSecondEquipmentPanel;

// A read-only edit with one ellipsis button.
class TOVLMergeButtonEdit final : public QWidget {
  Q_OBJECT
 public:
  explicit TOVLMergeButtonEdit(QWidget* AParent);
  void SetText(const QString& AText);
  QString Text() const;
  QLineEdit* Edit() const { return FEdit; }
  QToolButton* Button() const { return FButton; }

 signals:
  void ButtonClick();

 protected:
  void keyPressEvent(QKeyEvent* AEvent) override;

 private:
  QLineEdit* FEdit;
  QToolButton* FButton;
};

class TOVLComplexObjectsMergeFrm : public TOVLCustomObjectsMergeFrm {
  Q_OBJECT
 public:
  // A context field: its caption and its text for an item (never called with none).
  struct TContextField {
    QString Caption;
    std::function<QString(TBaseClassifierItem* AnItem)> Text;
  };

  TOVLMergeButtonEdit* ObjectEdit(int ASide) const { return ASide == 0 ? edtObject1 : edtObject2; }
  // The context fields of a side, in the order of the columns.
  const QList<QLineEdit*>& ContextEdits(int ASide) const { return FContextEdits[ASide == 0 ? 0 : 1]; }
  // The side's ellipsis button: asks for an item and, when one is chosen, shows it.
  void SelectClick(int ASide);

 protected:
  TOVLComplexObjectsMergeFrm(QWidget* AOwner, TOVLMergeDialogKind AKind, TClass AClassifierClass,
                             const QStringList& ACaptions, const QList<TContextField>& AContext);

  // The book's select dialog for a side, opened with the side's current item in AnItem; true when the
  // user chose one (AnItem is then the choice). AMain is the main side's item (may be none).
  virtual bool SelectItem(int ASide, TBaseClassifierItem* AMain, TBaseClassifierItem*& AnItem) = 0;

  void GetPair(TBaseClassifierItem*& AFirst, TBaseClassifierItem*& ASecond) const override;
  void SetPair(TBaseClassifierItem* AFirst, TBaseClassifierItem* ASecond) override;
  void SetMain(TBaseClassifierItem* AnItem) { SetPair(AnItem, FObjects[1]); }

 private:
  QWidget* NewSide(int ASide);
  void ShowSide(int ASide);

  QList<TContextField> FContext;
  TBaseClassifierItem* FObjects[2] = {nullptr, nullptr};
  TOVLMergeButtonEdit* edtObject1 = nullptr;
  TOVLMergeButtonEdit* edtObject2 = nullptr;
  QList<QLineEdit*> FContextEdits[2];
};

// The select dialogs the ellipsis buttons open: the popup-form controller's. A test replaces one by
// setting it here; each answers true with the user's choice, as the controller does.
struct TOVLMergeSelectDialogs {
  std::function<bool(TOVLEnergyObject*& AnEnergyObject)> SelectEnergyObject;
  std::function<bool(TOVLPrimaryEquipment*& APrimaryEquipment)> SelectPrimaryEquipment;
  // AFilter: none for the main side.
  std::function<bool(TOVLSecondEquipment*& AFunction, const TOVLSecondEquipmentSelectorFilter* AFilter)>
      SelectSecondEquipment;
  std::function<bool(TOVLSecondEquipmentPanel*& ADevice, const TOVLSelectorFilter* AFilter)>
      SelectSecondEquipmentPanel;
};
TOVLMergeSelectDialogs& OVLMergeSelectDialogs();

class TOVLEnergyObjectsMergeFrm final : public TOVLComplexObjectsMergeFrm {
  Q_OBJECT
 public:
  explicit TOVLEnergyObjectsMergeFrm(QWidget* AOwner = OVLApplicationMainForm());
  void SetFirstEnergyObject(TBaseClassifierItem* AFirstEnergyObject) { SetMain(AFirstEnergyObject); }
  void GetEnergyObjects(TBaseClassifierItem*& AFirst, TBaseClassifierItem*& ASecond) const {
    GetPair(AFirst, ASecond);
  }

 protected:
  bool SelectItem(int ASide, TBaseClassifierItem* AMain, TBaseClassifierItem*& AnItem) override;
};

class TOVLPrimaryEquipmentsMergeFrm final : public TOVLComplexObjectsMergeFrm {
  Q_OBJECT
 public:
  explicit TOVLPrimaryEquipmentsMergeFrm(QWidget* AOwner = OVLApplicationMainForm());
  void SetFirstPrimaryEquipment(TBaseClassifierItem* AFirstPrimaryEquipment) {
    SetMain(AFirstPrimaryEquipment);
  }
  void GetPrimaryEquipments(TBaseClassifierItem*& AFirst, TBaseClassifierItem*& ASecond) const {
    GetPair(AFirst, ASecond);
  }

 protected:
  bool SelectItem(int ASide, TBaseClassifierItem* AMain, TBaseClassifierItem*& AnItem) override;
};

class TOVLSecondEquipmentsMergeFrm final : public TOVLComplexObjectsMergeFrm {
  Q_OBJECT
 public:
  explicit TOVLSecondEquipmentsMergeFrm(QWidget* AOwner = OVLApplicationMainForm());
  void SetFirstSecondEquipment(TBaseClassifierItem* AFirstSecondEquipment) { SetMain(AFirstSecondEquipment); }
  void GetSecondEquipments(TBaseClassifierItem*& AFirst, TBaseClassifierItem*& ASecond) const {
    GetPair(AFirst, ASecond);
  }

 protected:
  // The merged side offers the functions of the main function's primary equipment, the main one
  // excepted; without a main function it is not narrowed.
  bool SelectItem(int ASide, TBaseClassifierItem* AMain, TBaseClassifierItem*& AnItem) override;
};

class TOVLSecondEquipmentPanelsMergeFrm final : public TOVLComplexObjectsMergeFrm {
  Q_OBJECT
 public:
  explicit TOVLSecondEquipmentPanelsMergeFrm(QWidget* AOwner = OVLApplicationMainForm());
  void SetFirstPanel(TBaseClassifierItem* AFirstPanel) { SetMain(AFirstPanel); }
  void GetPanels(TBaseClassifierItem*& AFirst, TBaseClassifierItem*& ASecond) const {
    GetPair(AFirst, ASecond);
  }

 protected:
  // The merged side offers the devices of the main device's energy object; without a main device it is
  // not narrowed.
  bool SelectItem(int ASide, TBaseClassifierItem* AMain, TBaseClassifierItem*& AnItem) override;
};
