#pragma once

// Small report utilities, and the row tables whose counted objects are estimated cards.
//
//   TReportUtils::GetCol(u"A12"_s)                    // 12
//   TReportUtils::GetValueOrDefault(0)                // "-"
//   class TByObject : public TOVLCardBuildedReportData<TOVLSEBuildedReportTableItem> {
//     void AddCardValue(TOVLSEBuildedReportTableItem* ARow, TOVLBaseEstimatedCard* ACard) override { ... }
//   };
//   data.AddObjectValueWithParents(card);             // at each energy object of the card and its ancestors

#include "Classifiers/BaseClassifierU.h"
#include "Classifiers/EnergyObject/OVLEnergyObjectsClassifierU.h"
#include "Classifiers/OVLClassifierCommonU.h"
#include "Common/OVLExceptionsU.h"
#include "EventCards/OVLEventCardClassifierU.h"
#include "Reports/OVLBaseReportDataU.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

class TOVLPrimaryEquipment;
class TOVLVoltageClassifierItem;

class EOVLCardBuildedReportData final : public Exception {
  OVL_CLASS(EOVLCardBuildedReportData)
 public:
  using Exception::Exception;
};

class TReportUtils final {
 public:
  TReportUtils() = delete;

  // The integer after the first character ("A12" -> 12); EConvertError when the rest is no number.
  static int GetCol(const QString& AFieldName);
  // AValue / ATotal * 100; 0 for a zero total.
  static double GetPercent(double AValue, double ATotal);
  // Short names of the named items (flat and tree); other items are skipped.
  static QSet<QString> GetShortNames(const IBaseClassifierItemList& AList);
  // A function card's actuation count; 1 for any other card.
  static int GetActuationCount(const TOVLBaseEstimatedCard* ACard);
  // The decimal text, "-" for 0.
  static QString GetValueOrDefault(int AValue);
  // The text's words (split at blanks and control characters; a part in double quotes is one word without
  // its quotes) in lines that each begin with a space and hold at most AMaxWidth + 1 characters; a longer
  // word stands alone on its line. No words, no lines.
  static QStringList WholeWordDelimAddToList(const QString& AText, int AMaxWidth = 118);
  // The higher voltage; ALeft on a tie (and the one given when the other is none).
  static const TOVLVoltageClassifierItem* GetMaxVoltage(const TOVLVoltageClassifierItem* ALeft,
                                                        const TOVLVoltageClassifierItem* ARight);
  // Among the equipment voltages in kV the first with the highest value; none without one in kV.
  static const TOVLVoltageClassifierItem* GetMaxVoltage(const IBaseClassifierItemList& APrimaryEquipments);
  // The tree book's items in flat order, without items not actual (AOnlyActual, for items that know it)
  // and without items with children (AIgnoreGroups).
  template <class T>
  static QList<T*> GetClassifierItems(const TBaseHierarchyClassifier& AClassifier, bool AIgnoreGroups,
                                      bool AOnlyActual) {
    QList<T*> result;
    const int count = AClassifier.GetFlatItemCount();
    for (int i = 0; i < count; ++i) {
      auto* item = static_cast<TBaseHierarchyClassifierItem*>(AClassifier.GetFlatItem(i));
      if (AIgnoreGroups && item->GetChildCount() > 0) continue;
      if (const auto* actuable = dynamic_cast<const IActuable*>(item);
          AOnlyActual && actuable && !actuable->GetActual())
        continue;
      result.append(static_cast<T*>(item));
    }
    return result;
  }
};

// The energy objects a card counts at: a function card's device's, a device card's device's, and for a
// complex card those of every device card of its event card, repeats kept.
QList<TOVLEnergyObject*> OVLReportCardEnergyObjects(const TObject* ACard);

// A row table whose objects are estimated cards; T is the row class.
template <class T>
class TOVLCardBuildedReportData : public TOVLSEBuildedReportData<T> {
 public:
  using TOVLSEBuildedReportData<T>::AddObjectValueWithParents;

  // EOVLCardBuildedReportData "GetEnergyObjects" for an object that is no card.
  QList<TOVLEnergyObject*> GetEnergyObjects(const TObject* ACard) const {
    return OVLReportCardEnergyObjects(ACard);
  }
  // Adds the card at each of its energy objects and their ancestors.
  void AddObjectValueWithParents(TOVLBaseEstimatedCard* ACard) {
    for (TOVLEnergyObject* object : GetEnergyObjects(ACard))
      TOVLSEBuildedReportData<T>::AddObjectValueWithParents(ACard, object);
  }
  void AddObjectValue(T* ATableDataItem, TObject* AObject) override {
    AddCardValue(ATableDataItem, static_cast<TOVLBaseEstimatedCard*>(AObject));
  }

 protected:
  // The row-specific counting of one card.
  virtual void AddCardValue(T* ATableDataItem, TOVLBaseEstimatedCard* ACard) = 0;
};

// Function cards counted at the energy object of their function's device.
template <class T>
class TOVLFuncCardBuildedReportData : public TOVLCardBuildedReportData<T> {
 public:
  using TOVLCardBuildedReportData<T>::AddObjectValueWithParents;
  void AddObjectValueWithParents(TOVLFunctionCard* AFuncCard) {
    TOVLCardBuildedReportData<T>::AddObjectValueWithParents(static_cast<TOVLBaseEstimatedCard*>(AFuncCard));
  }
};

// The base of the by-voltage reports: the card table as it is.
template <class T>
class TOVLEstimatedCardBuildedReportData : public TOVLCardBuildedReportData<T> {};
