#pragma once

// "Справка по архиву (таблица)" (sort number 12 in Отчёты): the event cards of a period as a table, one
// block per event (time, enterprises, energy objects, equipment and voltage), under it a line per counted
// function card and the event's description in lines, and the actuation totals by kind at the end.
//
// Three datasets linked master to detail: "MasterData" (the events), "SubMasterData" (the function cards of
// the current event, by number) and "DescriptionData" (its description lines). Their fields are a letter
// and a column number ("A3"); the letter is not looked at.

#include "Reports/Common/ReportRowsU.h"
#include "Reports/OVLReportFormU.h"
#include "Reports/OVLReportU.h"
#include "Reports/OVLUserDataSetsU.h"

#include <QHash>
#include <QList>
#include <QStringList>

#include <memory>
#include <vector>

class TOVLEventCard;
class TOVLFunctionCard;
class TOVLSecondEquipmentPanel;

// The built result: the totals, the events of the counted cards and, per event, its cards and lines.
class TOVLEventCardTableData final : public TAbstractReportData {
  OVL_CLASS(TOVLEventCardTableData)
 public:
  explicit TOVLEventCardTableData(const TOVLBaseReportData* AReportData) : FReportData(AReportData) {}
  void Build() override;

  const TCountRow& GetRow() const { return FRow; }
  // By event time, then ID.
  const std::vector<TOVLEventCard*>& GetEventCards() const { return FEventCards; }
  // In counting order.
  QList<TOVLFunctionCard*> GetFunctionCards(TOVLEventCard* AnEvent) const {
    return FEventCardToFunctionCard.value(AnEvent);
  }
  // Broken into lines when the template reaches the event: a build of every card of an installation
  // need not split descriptions nobody prints.
  static QStringList GetDescriptionLines(const TOVLEventCard* AnEvent);

 private:
  const TOVLBaseReportData* FReportData;
  TCountRow FRow;
  std::vector<TOVLEventCard*> FEventCards;
  QHash<TOVLEventCard*, QList<TOVLFunctionCard*>> FEventCardToFunctionCard;
};

// The parameter object of the report; building it builds the card data.
class TOVLEventCardTableReportData final : public TReportDataProvider {
  OVL_CLASS(TOVLEventCardTableReportData)
 public:
  TOVLEventCardTableReportData();
  TOVLEventCardTableData* GetCardData() const {
    return static_cast<TOVLEventCardTableData*>(GetReportData(0));
  }
};

class TEventCardFunctionsDataset;
class TEventCardDescriptionDataset;

// "MasterData": each read makes its event current in both detail datasets.
class TEventCardsDataset final : public TOVLUserDataSet2<TOVLEventCardTableReportData> {
 public:
  TEventCardsDataset(TOVLEventCardTableReportData* AReportData, TEventCardFunctionsDataset* AFunctions,
                     TEventCardDescriptionDataset* ADescriptions)
      : TOVLUserDataSet2(AReportData), FFunctions(AFunctions), FDescriptions(ADescriptions) {}
  int GetCount() override;
  QVariant GetVar(const QString& AName, int AnIndex) override;
  void OnProgress(int ACurrent, int ATotal) override;

 protected:
  // The details follow the current event even before a field of it is read, and each print starts with
  // the same span markers.
  void OnFirstHandler() override;
  void OnNextHandler() override;

 private:
  void MakeCurrent(int AnIndex);
  TEventCardFunctionsDataset* FFunctions;
  TEventCardDescriptionDataset* FDescriptions;
};

// "SubMasterData": the counted function cards of the current event, by number.
class TEventCardFunctionsDataset final : public TOVLUserDataSet2<TOVLEventCardTableReportData> {
 public:
  using TOVLUserDataSet2::TOVLUserDataSet2;
  void SetEventCard(TOVLEventCard* AnEvent);
  // A new print: the first device starts a new span again.
  void ResetSpans();
  int GetCount() override { return static_cast<int>(FFunctionCards.size()); }
  QVariant GetVar(const QString& AName, int AnIndex) override;

 private:
  TOVLEventCard* FEventCard = nullptr;
  QList<TOVLFunctionCard*> FFunctionCards;
  const TOVLSecondEquipmentPanel* FPredSE = nullptr;
  QString FRowSpanChars;
};

// "DescriptionData": the description lines of the current event; one empty line when it has none.
class TEventCardDescriptionDataset final : public TOVLUserDataSet2<TOVLEventCardTableReportData> {
 public:
  using TOVLUserDataSet2::TOVLUserDataSet2;
  void SetEventCard(TOVLEventCard* AnEvent);
  int GetCount() override { return static_cast<int>(FDescrList.size()); }
  QVariant GetVar(const QString& AName, int AnIndex) override;

 private:
  TOVLEventCard* FEventCard = nullptr;
  QStringList FDescrList;
};

class TOVLEventCardTableReport final : public TOVLReport {
  OVL_CLASS(TOVLEventCardTableReport)
 public:
  QString GetFastReportPath() override { return QStringLiteral("fr/OVLEventCardTableReport.fr3"); }
  TClass GetServicedReportDataClass() override { return TOVLEventCardTableReportData::ClassInfo(); }
  void Create() override;
  // "MasterDataNote", then the three datasets; EAssertionFailed for another name.
  TfrxUserDataSet* GetUserDataSet(const QString& AName) override;
  // The period, the executor, "NoData", else the total of that name (0 for one never counted).
  QVariant GetVar(const QString& AName) override;
  TOVLReportSettingsPageTypeList GetSettingsPages() override;

 private:
  TOVLEventCardTableReportData* Data() const {
    return static_cast<TOVLEventCardTableReportData*>(GetReportData());
  }
  std::unique_ptr<TEventCardFunctionsDataset> FFunctions;
  std::unique_ptr<TEventCardDescriptionDataset> FDescriptions;
  std::unique_ptr<TEventCardsDataset> FEvents;
  TDatasetProvider FDatasets;
};

class TOVLEventCardTableReportForm final : public TOVLReportForm {
  OVL_CLASS(TOVLEventCardTableReportForm)
 public:
  using TOVLReportForm::TOVLReportForm;
  static TClass ServicedClass() { return TOVLEventCardTableReport::ClassInfo(); }
  static QString GetName() { return QStringLiteral("Справка по архиву (таблица)"); }
  static QString ResourceID() { return QStringLiteral("IDB_DEFAULT_REPORT_32X32"); }
  static int SortOrder() { return 12; }
  TOVLReportSettingsPageTypeList GetSettingsPages() override;
  TClass ServicedChartReportClass() override { return nullptr; }
};
