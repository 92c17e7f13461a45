#pragma once

// The three distributions of device cards by factory device name: one row per factory name met, sorted by
// name. The statistics report counts the cards by kind of actuation with their percents and ends with a
// total row; its twins count the staff culpabilities or technical reasons the cards name, as percents of
// the row's cards, with the total line kept apart:
//
//   TOVLPanelStaffCulpabilityByPanelNameData data;  ...  data.Build();
//   data.GetValue(u"Ошибка"_s, 0);          // "100 %"
//   data.GetTotalValue(u"PT"_s);             // "100 %"
//
// Built on the report task; read on the window thread.

#include "Reports/Common/OVLCardFilterU.h"
#include "Reports/Common/ReportRowsU.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <vector>

class TBaseClassifierItem;
class TOVLSecondEquipmentCard;

// The rows and what the three share: the card list and the order of the rows.
class TOVLByPanelNameData : public TOVLBaseReportData {
  OVL_CLASS(TOVLByPanelNameData)
 public:
  void Build() override;

  int GetRowCount() const { return static_cast<int>(FRows.size()); }
  const TRowStat* GetRow(int AnIndex) const { return FRows.at(static_cast<size_t>(AnIndex)).get(); }
  // Unassigned without rows or outside them; "PN" the label; a key the row lacks "-".
  QVariant GetValue(const QString& AField, int AnIndex) const;

 protected:
  // The card criteria of the report.
  virtual TCardFilterTypeSet Filters() const;
  // Counts the cards into rows (in any order) and the report's own totals.
  virtual void Count(const QList<TOVLSecondEquipmentCard*>& ACards) = 0;
  // A row's stored value as the dataset shows it.
  virtual QVariant FormatValue(const QVariant& AValue) const = 0;
  // Called after the rows are sorted.
  virtual void AfterSort() {}

  // Progress 50..100 by the cards counted so far.
  static void CountProgress(int ACounted, int ACount);

  std::vector<std::unique_ptr<TRowStat>> FRows;
};

class TOVLPanelStatsByPanelNameData final : public TOVLByPanelNameData {
  OVL_CLASS(TOVLPanelStatsByPanelNameData)
 public:
  static QString TotalRowIdent() { return QStringLiteral("Всего случаев работы устройств"); }

 protected:
  TCardFilterTypeSet Filters() const override;
  void Count(const QList<TOVLSecondEquipmentCard*>& ACards) override;
  QVariant FormatValue(const QVariant& AValue) const override;
  void AfterSort() override;

 private:
  std::unique_ptr<TRowStat> FTotalRow;
};

// The twins: what a card names, one code per entry (nullptr for an entry without one).
class TOVLByPanelNameTwinData : public TOVLByPanelNameData {
  OVL_CLASS(TOVLByPanelNameTwinData)
 public:
  // The total row holds it: the count; else the total percent row: its text; else "-".
  QString GetTotalValue(const QString& AName) const;
  const TRowStat& GetTotalRow() const { return FTotalRow; }
  // The short names counted, ordinal.
  QStringList GetCodes() const;

 protected:
  virtual QList<TBaseClassifierItem*> CardCodes(const TOVLSecondEquipmentCard* ACard) const = 0;
  void Count(const QList<TOVLSecondEquipmentCard*>& ACards) override;
  QVariant FormatValue(const QVariant& AValue) const override { return AValue; }

 private:
  TRowStat FTotalRow{QString()};
  TRowStat FTotalPercentRow{QString()};
};

class TOVLPanelStaffCulpabilityByPanelNameData final : public TOVLByPanelNameTwinData {
  OVL_CLASS(TOVLPanelStaffCulpabilityByPanelNameData)
 protected:
  QList<TBaseClassifierItem*> CardCodes(const TOVLSecondEquipmentCard* ACard) const override;
};

class TOVLPanelTechnicalReasonByPanelNameData final : public TOVLByPanelNameTwinData {
  OVL_CLASS(TOVLPanelTechnicalReasonByPanelNameData)
 protected:
  QList<TBaseClassifierItem*> CardCodes(const TOVLSecondEquipmentCard* ACard) const override;
};
