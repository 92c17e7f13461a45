#pragma once

// The lists of the card editor's device and complex tabs: copies of the event card's device cards
// (complex cards), rebuilt from the editor's function card working copies and written back into the
// event card only by Save:
//
//   TOVLSecondEquipmentCardDataSource devices;  TOVLSecondEquipmentTypeCardDataSource complexes;
//   devices.SetEventCard(card);  complexes.SetEventCard(card);
//   devices.SetSecondEquipments(copies, true);                    // one card per device and flag
//   complexes.SetSecondEquipmentTypes(TOVLSecondEquipmentTypeCardDataSource::ComplexesOf(copies),
//                                     devices.GetCards(), true, card->GetTimestamp().DateOnly());
//   devices.Save();  complexes.Save();                            // after the function cards
//
// Window thread only.

#include "EventCards/OVLCardModsU.h"

#include "DataSources/OVLCardTableModelU.h"

#include <QList>
#include <QString>

class TOVLSecondEquipmentType;

// What both lists share: an owning list of copies and the grid's reset.
template <class TCard>
class TOVLCardCopyList {
 public:
  TOVLCardCopyList() : FCards(true) {}
  TOVLEventCard* GetEventCard() const { return FEventCard; }
  int GetRecordCount() const { return FCards.GetCount(); }
  TCard* GetCard(int ARecordIndex) const {
    return ARecordIndex >= 0 && ARecordIndex < FCards.GetCount() ? FCards.GetItem(ARecordIndex) : nullptr;
  }
  QList<TCard*> GetCards() const { return FCards.ToArray(); }

 protected:
  TOVLEventCard* FEventCard = nullptr;
  TOVLBaseItemList<TCard> FCards;
};

class TOVLSecondEquipmentCardDataSource final : public TOVLCardTableModel,
                                                public TOVLCardCopyList<TOVLSecondEquipmentCard> {
  Q_OBJECT
 public:
  enum TColumn {
    cSecondEquipment,
    cEstimation,
    cTechnicalReasons,
    cEnergyObject,
    cRepeatedAction,
    ColumnCount
  };

  explicit TOVLSecondEquipmentCardDataSource(QObject* AParent = nullptr);

  // The list takes copies of the card's device cards.
  void SetEventCard(TOVLEventCard* AnEventCard);
  // A card per device and repeated flag of the copies, none for a pair no copy has; with
  // AUpdateEstimation (or a card added) the estimations follow the copies' (AutoFillEstimationInCards).
  void SetSecondEquipments(const QList<TFuncCardMod*>& AFuncCards, bool AUpdateEstimation);
  // Replaces the event card's device cards with new rows of the list's cards, after the function cards
  // were saved; one transaction.
  void Save();
  // The stored function cards of the card's device and repeated flag, with their estimations and reasons.
  QString GetInfoText(const TOVLSecondEquipmentCard* ACard) const;

  static QString ColumnCaption(int AColumn);
  QVariant GetValue(int ARecordIndex, int AColumn) const;
  // The repeated flag is a check box.
  QVariant data(const QModelIndex& AIndex, int ARole = Qt::DisplayRole) const override;

 protected:
  int ModelRecordCount() const override { return GetRecordCount(); }
  int ModelColumnCount() const override { return ColumnCount; }
  QString ModelCaption(int AColumn) const override { return ColumnCaption(AColumn); }
  QVariant ModelValue(int ARecordIndex, int AColumn) const override {
    return GetValue(ARecordIndex, AColumn);
  }
};

class TOVLSecondEquipmentTypeCardDataSource final : public TOVLCardTableModel,
                                                    public TOVLCardCopyList<TOVLSecondEquipmentTypeCard> {
  Q_OBJECT
 public:
  enum TColumn { cSecondEquipmentType, cEstimation, cTechnicalReasons, ColumnCount };

  explicit TOVLSecondEquipmentTypeCardDataSource(QObject* AParent = nullptr);

  // The distinct complexes of the copies' devices, first seen first.
  static QList<TOVLSecondEquipmentType*> ComplexesOf(const QList<TFuncCardMod*>& AFuncCards);

  void SetEventCard(TOVLEventCard* AnEventCard);
  // A card per complex of the list that was not stopped before AnEventDate, none for the others; with
  // AUpdateEstimation (or a card added) the estimations follow the device cards'.
  void SetSecondEquipmentTypes(const QList<TOVLSecondEquipmentType*>& AComplexes,
                               const QList<TOVLSecondEquipmentCard*>& ADeviceCards, bool AUpdateEstimation,
                               TDateTime AnEventDate);
  // After a device card changed: the estimations follow the device cards'.
  void UpdateSecondEquipmenTypeCardEstimation(const QList<TOVLSecondEquipmentCard*>& ADeviceCards);
  // Replaces the event card's complex cards with new rows of the list's cards, after the device cards
  // were saved; one transaction.
  void Save();
  // The stored device cards of the complex's devices, with their estimations and reasons.
  QString GetInfoText(const TOVLSecondEquipmentTypeCard* ACard) const;

  static QString ColumnCaption(int AColumn);
  QVariant GetValue(int ARecordIndex, int AColumn) const;

 protected:
  int ModelRecordCount() const override { return GetRecordCount(); }
  int ModelColumnCount() const override { return ColumnCount; }
  QString ModelCaption(int AColumn) const override { return ColumnCaption(AColumn); }
  QVariant ModelValue(int ARecordIndex, int AColumn) const override {
    return GetValue(ARecordIndex, AColumn);
  }
};
