#pragma once

// Device complexes ("Комплекс VOR"): named groups of devices. A device belongs to any number of
// complexes; the link rows live in SecondEquipmentType_SecondEquipmentPanels and are written by the
// devices' save. Both sides list each other after the books are read, whichever is read last:
//
//   complex->GetSecondEquipments();          // the devices (refers, owns none)
//   device->GetSecondEquipmentTypes();       // holds complex as well
//
// Window thread only.

#include "Classifiers/OVLBaseItemListU.h"
#include "Classifiers/OVLBaseNameClassifierU.h"
#include "Classifiers/OVLClassifierCommonU.h"
#include "Classifiers/OVLUnlinkingClassifierU.h"
#include "Common/DateTimeU.h"

#include <QHash>
#include <QList>
#include <QString>

class TOVLSecondEquipmentType final : public TBaseNameClassifierItem {
  OVL_CLASS(TOVLSecondEquipmentType)
 public:
  using TSecondEquipmentList = TOVLBaseItemList<TBaseNameClassifierItem>;

  // The named copy, both dates, and the device list replaced by the source's entries.
  void Assign(const TBaseClassifierItem& ASource) override;
  // IsEqualWithoutSecondEquipments and equal device lists regardless of order.
  bool IsEqual(const TBaseClassifierItem* AValue) const override;
  QString GetItemName() const override;
  // The short name must be unique in the book (case-blind), even while the no-check flag is set.
  void SetShortName(const QString& AValue) override;

  // Name and short name exactly, the other is a complex, equal start and stop.
  bool IsEqualWithoutSecondEquipments(const TBaseClassifierItem* AValue) const;
  // One line "* <device short name>" with a line break per device; empty without devices.
  QString SecondEquipmentsToStr() const;

  TDateTime GetStartDate() const { return FStartDate; }
  void SetStartDate(TDateTime AValue) { FStartDate = AValue; }
  TDateTime GetStopDate() const { return FStopDate; }
  void SetStopDate(TDateTime AValue) { FStopDate = AValue; }
  TSecondEquipmentList& GetSecondEquipments() { return FSecondEquipments; }
  const TSecondEquipmentList& GetSecondEquipments() const { return FSecondEquipments; }

 private:
  TDateTime FStartDate;
  TDateTime FStopDate;
  TSecondEquipmentList FSecondEquipments;
};

class TOVLSecondEquipmentTypeClassifier final
    : public TOVLClassifierOf<TOVLSecondEquipmentType, TOVLUnlinkingClassifier<TBaseNameClassifier>> {
  OVL_CLASS(TOVLSecondEquipmentTypeClassifier)
 public:
  using TLinkMap = QHash<int, QList<int>>;

  QString GetClassifierName() const override;
  QString GetItemHintPart() const override;
  // The ordinary read, then each complex's device list is refilled from the link table.
  void Read() override;

  // Complex ID -> device IDs of the link table, in row order (empty without a database connection).
  static TLinkMap GetTypeToPanelMap();
  // Empties every complex's device list and refills it from AMap with the devices book's items, adding
  // the complex to each device's complex list; IDs that match no device are skipped.
  void FillSecondEquipments(const TLinkMap& AMap);

 protected:
  // A complex leaving the book leaves the complex list of every device of the book first.
  void ItemLeaving(TBaseClassifierItem* AnItem) override;
  // The items leave every list of the other book in one pass over it.
  void ItemsLeaving(const QSet<TBaseClassifierItem*>& AItems) override;
};

// The whole device-to-complex link table as (key column -> value column) lists, in row order (empty
// without a database connection).
QHash<int, QList<int>> OVLReadComplexLinks(const QString& AKeyColumn, const QString& AValueColumn);
