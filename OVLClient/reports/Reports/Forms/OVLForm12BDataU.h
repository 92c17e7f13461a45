#pragma once

// Form 12B, "Результаты анализа функционирования": the outcome of the actuations of the period by
// registration group. Table 1 counts device cards by the report group of the device (a device whose
// functions fall into several groups is "МФУ"), table 2 function cards by the group of the function; each
// table has a row per group and "Итого:", with the counts by kind of actuation, their percents and K1:
//
//   TOVLForm12BData data;  ...  data.Build();
//   data.GetTable2()->GetRows()[0].GetValue(u"RP"_s);      // 33.3333 for one right card of three
//
// Built on the report task, in the order card lists, table 1, table 2; read on the window thread.

#include "Reports/Common/ReportRowsU.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <vector>

class TOVLFunctionCard;
class TOVLSecondEquipmentCard;
class TOVLSecondEquipmentPanel;

// A filtered card list of kind T: the form's criteria and the subclass's test.
template <class T>
class TBaseCardData : public TAbstractReportData {
 public:
  explicit TBaseCardData(const TOVLBaseReportData* AReportData) : FReportData(AReportData) {}
  void Build() override;
  const QList<T*>& GetCards() const { return FCards; }

 protected:
  virtual bool Filter(const T* ACard) const = 0;
  // The card's estimation is one the form counts.
  bool HasExpectedEstimation(const T* ACard) const;

  const TOVLBaseReportData* FReportData;
  const QSet<QString> FExpectedRegGroups{QStringLiteral("РЗ"), QStringLiteral("СА"), QStringLiteral("ПА"),
                                         QStringLiteral("УПАСК")};
  const QSet<QString> FExpectedEstimations{QStringLiteral("П"),   QStringLiteral("ПУ"), QStringLiteral("ПУ1"),
                                           QStringLiteral("ПУ2"), QStringLiteral("ПН"), QStringLiteral("НЛ"),
                                           QStringLiteral("НО"),  QStringLiteral("НИ"), QStringLiteral("Д")};
  QList<T*> FCards;
};

class TSecondEquipmentCardData final : public TBaseCardData<TOVLSecondEquipmentCard> {
 public:
  using TBaseCardData::TBaseCardData;

 protected:
  // A function card of the same event for a function of the card's device in a counted group.
  bool Filter(const TOVLSecondEquipmentCard* ACard) const override;
};

class TFunctionCardData final : public TBaseCardData<TOVLFunctionCard> {
 public:
  using TBaseCardData::TBaseCardData;

 protected:
  bool Filter(const TOVLFunctionCard* ACard) const override;
};

// One table: a row per group in list order, then "Итого:"; no rows when no card found a row.
template <class T>
class TBaseTableData : public TAbstractReportData {
 public:
  TBaseTableData(const TBaseCardData<T>* ACardData, const QStringList& AGroups);
  void Build() override;
  const std::vector<TCountRow>& GetRows() const { return FRows; }

 protected:
  virtual void BeforeCalculate() {}
  // The group of a card; empty: none.
  virtual QString GetCardRegGroup(const T* ACard) const = 0;
  virtual QString RowLabel(const QString& AGroup) const { return AGroup; }

 private:
  const TBaseCardData<T>* FCardData;
  QStringList FGroups;
  QHash<QString, int> FRegGroupToRowMap;
  std::vector<TCountRow> FRows;
};

class TTableData1 final : public TBaseTableData<TOVLSecondEquipmentCard> {
 public:
  explicit TTableData1(const TBaseCardData<TOVLSecondEquipmentCard>* ACardData);

 protected:
  // The devices' report groups over every function of the book.
  void BeforeCalculate() override;
  QString GetCardRegGroup(const TOVLSecondEquipmentCard* ACard) const override;
  QString RowLabel(const QString& AGroup) const override;

 private:
  const QSet<QString> FSameRegGroups{QStringLiteral("РАС"), QStringLiteral("ОМП"), QStringLiteral("СМПР")};
  const QHash<QString, QString> FRegGroupsToReportRegGroupMap{
      {QStringLiteral("РЗ"), QStringLiteral("РЗ")}, {QStringLiteral("СА"), QStringLiteral("СА")},
      {QStringLiteral("ПА"), QStringLiteral("ПА")}, {QStringLiteral("УПАСК"), QStringLiteral("ПА")},
      {QStringLiteral("ТА"), QStringLiteral("ТА")}, {QStringLiteral("РА"), QStringLiteral("РА")}};
  QHash<const TOVLSecondEquipmentPanel*, QString> FPanelToRegGroupMap;
};

class TTableData2 final : public TBaseTableData<TOVLFunctionCard> {
 public:
  explicit TTableData2(const TBaseCardData<TOVLFunctionCard>* ACardData);

 protected:
  QString GetCardRegGroup(const TOVLFunctionCard* ACard) const override;
};

class TOVLForm12BData final : public TReportDataProvider {
  OVL_CLASS(TOVLForm12BData)
 public:
  // The four parts, built in this order: device cards, function cards, table 1, table 2.
  TOVLForm12BData();

  const TTableData1* GetTable1() const { return FTable1; }
  const TTableData2* GetTable2() const { return FTable2; }

 private:
  TTableData1* FTable1 = nullptr;
  TTableData2* FTable2 = nullptr;
};
