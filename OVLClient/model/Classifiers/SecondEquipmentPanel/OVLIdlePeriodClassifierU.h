#pragma once

// Idle periods: spans of time in which a device or a device function was out of work. The book is flat
// and owns them; after each read the device and function books hand them to their items' lists.
//
//   auto* period = static_cast<TOVLIdlePeriod*>(ClassifiersController()->Get<TOVLIdlePeriods>()->Add());
//   period->GetStartDate();            // the current minute; the stop equals it
//   period->GetSecondEquipmentID();    // -1: none (stored as NULL)
//
// Window thread only.

#include "Classifiers/BaseClassifierU.h"
#include "Classifiers/OVLClassifierCommonU.h"
#include "Classifiers/OVLUnlinkingClassifierU.h"
#include "Common/DateTimeU.h"

#include <QHash>
#include <QList>
#include <QString>

#include <utility>

class TOVLIdlePeriod final : public TBaseClassifierItem {
  OVL_CLASS(TOVLIdlePeriod)
 public:
  static constexpr int NoID = -1;

  // Starts and stops at the current minute (seconds and milliseconds cut), belongs to nothing.
  TOVLIdlePeriod();

  // The tag, book, both owner IDs and both dates.
  void Assign(const TBaseClassifierItem& ASource) override;
  // Another idle period with equal start, stop, function ID and device ID.
  bool IsEqual(const TBaseClassifierItem* AValue) const override;
  QString GetItemName() const override { return {}; }
  // The base hash combined with the device ID, the start and the stop (not the function ID), so that
  // unsaved periods of one device with different spans are told apart in item lists.
  int GetHashCode() const override;
  // "dd.mm.yyyy - dd.mm.yyyy".
  QString ToString() const;
  bool IsEqualByDates(const TOVLIdlePeriod* AOther) const;

  // The owners by ID; NoID for none. Any value below 1 is none: a NULL column reads back as 0, and no
  // stored row has an ID below 1, so none never becomes a reference to a row that does not exist.
  int GetSecondEquipmentID() const { return FSecondEquipmentID; }
  void SetSecondEquipmentID(int AValue) { FSecondEquipmentID = AValue > 0 ? AValue : NoID; }
  int GetSecondEquipmentPanelID() const { return FSecondEquipmentPanelID; }
  void SetSecondEquipmentPanelID(int AValue) { FSecondEquipmentPanelID = AValue > 0 ? AValue : NoID; }
  TDateTime GetStartDate() const { return FStartDate; }
  void SetStartDate(TDateTime AValue) { FStartDate = AValue; }
  TDateTime GetStopDate() const { return FStopDate; }
  void SetStopDate(TDateTime AValue) { FStopDate = AValue; }

 private:
  int FSecondEquipmentID = NoID;
  int FSecondEquipmentPanelID = NoID;
  TDateTime FStartDate;
  TDateTime FStopDate;
};

class TOVLIdlePeriods final
    : public TOVLClassifierOf<TOVLIdlePeriod, TOVLUnlinkingClassifier<TBaseClassifier>> {
  OVL_CLASS(TOVLIdlePeriods)
 public:
  QString GetClassifierName() const override;
  // The periods of that function / that device, in book order.
  QList<TOVLIdlePeriod*> GetItems(int ASecondEquipmentID) const;
  QList<TOVLIdlePeriod*> GetItemsBySecondEquipmentPanel(int ASecondEquipmentPanelID) const;

 protected:
  // A period leaving the book leaves the lists of its device and its function first.
  void ItemLeaving(TBaseClassifierItem* AnItem) override;
};

// Refills the idle-period list of every item of ABook with the periods of the idle-period book whose
// owner ID (AOwnerID of the period) is the item's ID, in idle-period book order.
template <class TBook>
void OVLRefillIdlePeriods(TBook& ABook, int (TOVLIdlePeriod::*AOwnerID)() const) {
  QHash<int, QList<TOVLIdlePeriod*>> byOwner;
  if (const auto* periods = ClassifiersController()->Get<TOVLIdlePeriods>())
    for (int i = 0; i < periods->GetCount(); ++i)
      byOwner[(periods->GetItem(i)->*AOwnerID)()].append(periods->GetItem(i));
  for (int i = 0; i < ABook.GetCount(); ++i) {
    auto* item = ABook.GetItem(i);
    const QList<TOVLIdlePeriod*> periods = byOwner.value(item->GetID());
    // An item without periods keeps no list of its own.
    if (periods.isEmpty() && std::as_const(*item).GetIdlePeriods().IsEmpty()) continue;
    auto& list = item->GetIdlePeriods();
    list.Clear();
    list.AddRange(periods);
  }
}
