#pragma once

// The tabs "Карточки устройств VOR" and "Карточки комплексов VOR" of the card editor: the list of the
// tab's cards (copies, rebuilt from the function card working copies), the information memo of the
// selected card and its properties (estimation, technical reasons, staff culpabilities). The editor
// rebuilds them and saves them after the function cards:
//
//   devices->SetEventCard(card);  complexes->SetEventCard(card);
//   devices->SetSecondEquipments(tab->GetAllCards(), true);
//   complexes->SetSecondEquipmentTypes(ComplexesOf(copies), devices->GetCardList(), true, date);
//   devices->Save();  complexes->Save();
//
// Window thread only.

#include "DataSources/OVLSecondEquipmentCardDataSourcesU.h"

#include <QWidget>

#include <functional>

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class TOVLGridView;
class TOVLPopupCheckTreeList;
class TOVLPopupEdit;
class TOVLPopupGrid;
class TframeStaffCulpabilitiesDetail;

// The properties of one device or complex card; changes go into the card at once.
class TframeEstimatedCardProperties final : public QWidget {
  Q_OBJECT
 public:
  // AWithNotEstimate adds the check box "Не оценивать" (complex cards); AWithEnergyObject the energy
  // object of the device (device cards). ACulpabilities becomes the frame's.
  TframeEstimatedCardProperties(QWidget* AParent, const QString& ATitle, const QString& AnItemCaption,
                                bool AWithEnergyObject, bool AWithNotEstimate,
                                TframeStaffCulpabilitiesDetail* ACulpabilities);
  ~TframeEstimatedCardProperties() override;

  // Fills the panel from the card; none clears it.
  void SetCard(TOVLBaseEstimatedCard* ACard);
  TOVLBaseEstimatedCard* Card() const { return FCard; }
  // Writes the panel into the card: the flag, estimation, reasons and copies of the grid's rows, then
  // reasons and culpabilities go unless the estimation is negative without "Д".
  void GetCard();
  // After every change the panel wrote into the card.
  std::function<void()> OnChanged;

  QLineEdit* ItemEdit() const { return edtItem; }
  QCheckBox* NotEstimateBox() const { return chkNotEstimate; }
  TOVLPopupGrid* EstimationPopup() const { return FEstimationPopup; }
  TOVLPopupEdit* ReasonsEdit() const { return edtReasons; }
  TframeStaffCulpabilitiesDetail* Culpabilities() const { return FCulpabilities; }

 private:
  void Changed(bool AnEstimationChanged);
  void UpdateEnabledStates();

  TOVLBaseEstimatedCard* FCard = nullptr;
  int FUpdateCounter = 0;
  QLineEdit* edtItem;
  QLineEdit* edtEnergyObject = nullptr;
  QCheckBox* chkNotEstimate = nullptr;
  TOVLPopupEdit* edtEstimation;
  TOVLPopupEdit* edtReasons;
  TOVLPopupGrid* FEstimationPopup;
  TOVLPopupCheckTreeList* FReasonsPopup;
  TframeStaffCulpabilitiesDetail* FCulpabilities;
};

// The list, the information memo and the properties of one tab.
class TframeEquipmentCards : public QWidget {
  Q_OBJECT
 public:
  TOVLGridView* Grid() const { return FGrid; }
  QPlainTextEdit* InfoMemo() const { return memInfo; }
  TframeEstimatedCardProperties* Properties() const { return FProperties; }
  // The properties show the focused card and the memo its information.
  void FocusChanged();

 protected:
  TframeEquipmentCards(QWidget* AParent, TframeEstimatedCardProperties* AProperties);
  // The list shows ASource, a member of the subclass (constructed after this base).
  void Bind(QAbstractItemModel* ASource);
  virtual TOVLBaseEstimatedCard* CardAt(int ARecordIndex) const = 0;
  virtual QString InfoText(TOVLBaseEstimatedCard* ACard) const = 0;

 private:
  TOVLGridView* FGrid;
  QPlainTextEdit* memInfo;
  TframeEstimatedCardProperties* FProperties;
};

class TframeSECards final : public TframeEquipmentCards {
  Q_OBJECT
 public:
  explicit TframeSECards(QWidget* AParent = nullptr);
  ~TframeSECards() override;

  TOVLSecondEquipmentCardDataSource& Source() { return FSource; }
  void SetEventCard(TOVLEventCard* AnEventCard);
  void SetSecondEquipments(const QList<TFuncCardMod*>& AFuncCards, bool AnUpdateEstimation);
  QList<TOVLSecondEquipmentCard*> GetCardList() const { return FSource.GetCards(); }
  void Save();
  // After a property change of a device card (the complexes' estimations follow).
  std::function<void()> OnCardChanged;

 protected:
  TOVLBaseEstimatedCard* CardAt(int ARecordIndex) const override { return FSource.GetCard(ARecordIndex); }
  QString InfoText(TOVLBaseEstimatedCard* ACard) const override;

 private:
  TOVLSecondEquipmentCardDataSource FSource;
};

class TframeSETypeCards final : public TframeEquipmentCards {
  Q_OBJECT
 public:
  explicit TframeSETypeCards(QWidget* AParent = nullptr);
  ~TframeSETypeCards() override;

  TOVLSecondEquipmentTypeCardDataSource& Source() { return FSource; }
  void SetEventCard(TOVLEventCard* AnEventCard);
  void SetSecondEquipmentTypes(const QList<TOVLSecondEquipmentType*>& AComplexes,
                               const QList<TOVLSecondEquipmentCard*>& ADeviceCards, bool AnUpdateEstimation,
                               TDateTime AnEventDate);
  void UpdateSecondEquipmenTypeCardEstimation(const QList<TOVLSecondEquipmentCard*>& ADeviceCards);
  QList<TOVLSecondEquipmentTypeCard*> GetCardList() const { return FSource.GetCards(); }
  void Save();

 protected:
  TOVLBaseEstimatedCard* CardAt(int ARecordIndex) const override { return FSource.GetCard(ARecordIndex); }
  QString InfoText(TOVLBaseEstimatedCard* ACard) const override;

 private:
  TOVLSecondEquipmentTypeCardDataSource FSource;
};
