#pragma once

// The cause tables of the distributions of wrong actuations over grouping items or voltage classes: each
// built row is one column of a cross view whose rows are the codes of a tree book (staff culpabilities or
// technical reasons) with group headings, subtotals and section totals. A twin is one TOVLCauseBook:
//
//   OVLAddCauseValue(OVLStaffCulpabilityBook(), row, card);             // report task: counts the card
//   OVLFillCauseCrossView(cross, OVLStaffCulpabilityBook(), allowNotActual, data->GetTableData(),
//                         data->GetTotalTableItem());                   // window thread, while it prints
//
// Cells are added in the order they print: the cross view keeps rows and columns in arrival order.

#include "Classifiers/BaseClassifierU.h"
#include "Common/OVLClassInfoU.h"
#include "Reports/Common/OVLCardFilterU.h"
#include "Reports/OVLBaseReportDataU.h"
#include "Reports/OVLReportSettingsPageTypeU.h"

#include <QList>
#include <QSet>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class TfrxCrossView;
class TOVLBaseEstimatedCard;
class TBaseNameHierarchyClassifierItem;

// What differs between the staff-culpability and the technical-reason twins.
struct TOVLCauseBook {
  TClass Book = nullptr;
  // The codes the card names, in its order, repeats kept.
  std::function<QList<TBaseClassifierItem*>(const TOVLBaseEstimatedCard*)> CardCodes;
  // Short names whose items stand at the level of their parent, without a group heading.
  QSet<QString> Separated;
  // The settings page and the card criteria of the other kind of cause.
  TOVLReportSettingsPageType OtherCausePage = rspDate;
  TCardFilterTypeSet OtherCauseFilters;
};

// A code whose book keeps no actual flag is actual.
bool OVLIsActualCode(const TBaseClassifierItem* AnItem);
// The short name of a code of a tree book.
QString OVLCodeShortName(const TBaseClassifierItem* AnItem);

const TOVLCauseBook& OVLStaffCulpabilityBook();
const TOVLCauseBook& OVLTechnicalReasonBook();

// Adds the card's actuation count to the row under the short name of every code the card names.
void OVLAddCauseValue(const TOVLCauseBook& ABook, TOVLSEBuildedReportTableItem* ARow,
                      const TOVLBaseEstimatedCard* ACard);

// Fills the cells of one column after another into the cross view.
class TOVLCauseCrossView final {
 public:
  TOVLCauseCrossView(TfrxCrossView* ACross, const TOVLCauseBook& ABook, bool AnAllowNotActual);

  // Every cell of the row's column under the caption.
  void FillColumn(const TOVLSEBuildedReportTableItem* AnItem, const QString& ADisplayText);

 private:
  int Value(const TBaseClassifierItem* AnItem) const;
  bool Taken(const TBaseClassifierItem* AnItem) const;
  void CalColTotal();
  void FillItemChildRows(TBaseNameHierarchyClassifierItem* ARoot, int ASectionTotal);
  void FillChildRows(TBaseNameHierarchyClassifierItem* AnItem, int ASectionTotal, int& ARunningSum);
  void AddCodeRow(TBaseNameHierarchyClassifierItem* AnItem);
  void AddGroupRow(const QString& AText);
  void AddTotalRow(const QString& AText, int ASubTotal, int ATotal);

  TfrxCrossView* FCross;
  const TOVLCauseBook& FBook;
  bool FAllowNotActual;
  const TOVLSEBuildedReportTableItem* FCurrentItemData = nullptr;
  QString FDisplayText;
  QString FSubTotalCaption;
  int FInactiveTotalValue = 0;
  int FActiveTotalValue = 0;
  int FTotalValue = 0;
};

// Hides the cross view when there are no rows; else one column per row in table order, each captioned by
// its item, then the total column "Всего:", moving the report progress bar along.
void OVLFillCauseCrossView(TfrxCrossView* ACross, const TOVLCauseBook& ABook, bool AnAllowNotActual,
                           const std::vector<std::unique_ptr<TOVLSEBuildedReportTableItem>>& ARows,
                           const TOVLSEBuildedReportTableItem* ATotal);
