/*
 * Counts cards into report rows by cause, and later turns those rows into the cells of a cause
 * cross view. Counts are kept under the short names of the codes. Each row then becomes one
 * column: its totals are summed first, because the percentages are taken from them, and then the
 * code tree is walked to add code rows, headings and subtotals. One builder serves all columns of
 * a fill and starts its totals and captions afresh for each. The two halves meet only in the
 * short-name keys, so both must be given the same TOVLCauseBook.
 */
#include "Reports/StatReports/OVLCauseCrossViewU.h"

#include "Classifiers/OVLBaseNameHierarchyClassifierU.h"
#include "Classifiers/OVLClassifierCommonU.h"
#include "Classifiers/OVLFunctionsU.h"
#include "Classifiers/OVLStaffCulpabilityClassifierU.h"
#include "Classifiers/OVLTechnicalReasonClassifierU.h"
#include "EventCards/OVLBaseStaffCulpabilitiesU.h"
#include "EventCards/OVLEventCardClassifierU.h"
#include "Reports/Common/OVLReportHelpersU.h"
#include "Reports/Common/ReportUtilsU.h"
#include "Reports/OVLReportProgressBarU.h"
#include "platform/report/OVLReportCrossView.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// KCount and KPercent form the lower level of the column header under each caption. KTotalCaption
// serves twice: for the group subtotals and for the total column.
const QString KCount = QStringLiteral("Кол-во");
const QString KPercent = QStringLiteral("%");
const QString KTotalCaption = QStringLiteral("Всего:");

}  // namespace

bool OVLIsActualCode(const TBaseClassifierItem* AnItem) {
  // A null item also fails the cast and so passes as actual.
  const auto* actuable = dynamic_cast<const IActuable*>(AnItem);
  return !actuable || actuable->GetActual();
}

QString OVLCodeShortName(const TBaseClassifierItem* AnItem) {
  // The cast is unchecked: the item must be non-null and come from a name hierarchy book.
  return static_cast<const TBaseNameHierarchyClassifierItem*>(AnItem)->GetShortName();
}

const TOVLCauseBook& OVLStaffCulpabilityBook() {
  // Built at the first call and kept until the program ends, so TOVLCauseCrossView may hold a
  // plain reference to it. The language makes this initialisation thread-safe, which matters
  // because the report task and the window thread both ask for the book.
  static const TOVLCauseBook book{
      TOVLStaffCulpabilitys::ClassInfo(),
      [](const TOVLBaseEstimatedCard* ACard) {
        QList<TBaseClassifierItem*> codes;
        for (const TOVLBaseStaffCulpability* entry : ACard->GetStaffCulpabilities())
          if (entry && entry->GetStaffCulpability()) codes.append(entry->GetStaffCulpability());
        return codes;
      },
      {u"5"_s, u"6"_s, u"7"_s, u"8"_s, u"9"_s, u"10"_s, u"20"_s},
      rspTechnicalReason,
      {cftTechnicalReason, cftEmptyTechnicalReason}};
  return book;
}

const TOVLCauseBook& OVLTechnicalReasonBook() {
  static const TOVLCauseBook book{TOVLTechnicalReasons::ClassInfo(),
                                  [](const TOVLBaseEstimatedCard* ACard) {
                                    QList<TBaseClassifierItem*> codes;
                                    // The card lists the codes themselves here, so there is no
                                    // entry to unwrap as in the staff book.
                                    for (TOVLTechnicalReason* reason : ACard->GetTechnicalReasons())
                                      if (reason) codes.append(reason);
                                    return codes;
                                  },
                                  {},
                                  rspStaffCulpability,
                                  {cftStaffCulpability, cftEmptyStaffCulpability}};
  return book;
}

void OVLAddCauseValue(const TOVLCauseBook& ABook, TOVLSEBuildedReportTableItem* ARow,
                      const TOVLBaseEstimatedCard* ACard) {
  // Each named code gets the full count, so code sums can exceed the card's actuations: 2
  // actuations with two childless codes add 2 to each code and 4 to the column total.
  const int count = TReportUtils::GetActuationCount(ACard);
  for (const TBaseClassifierItem* code : ABook.CardCodes(ACard))
    ARow->AddColValue(OVLCodeShortName(code), count);
}

TOVLCauseCrossView::TOVLCauseCrossView(TfrxCrossView* ACross, const TOVLCauseBook& ABook,
                                       bool AnAllowNotActual)
    : FCross(ACross), FBook(ABook), FAllowNotActual(AnAllowNotActual) {
  FCross->SetAllowDuplicates(false);
}

int TOVLCauseCrossView::Value(const TBaseClassifierItem* AnItem) const {
  // A code that no card named has no key and reads as 0.
  return FCurrentItemData->GetIntegers().value(OVLCodeShortName(AnItem), 0);
}

bool TOVLCauseCrossView::Taken(const TBaseClassifierItem* AnItem) const {
  return FAllowNotActual || OVLIsActualCode(AnItem);
}

void TOVLCauseCrossView::FillColumn(const TOVLSEBuildedReportTableItem* AnItem, const QString& ADisplayText) {
  // Value() reads FCurrentItemData and the row writers read FDisplayText, so both are set before
  // the totals and rows. The row is borrowed, not owned.
  FCurrentItemData = AnItem;
  FDisplayText = ADisplayText;
  CalColTotal();
  const auto* book = static_cast<const TBaseHierarchyClassifier*>(ClassifiersController()->Get(FBook.Book));
  // Book order is kept within each list. When old codes are not allowed, Taken() has already
  // dropped their roots and "old" stays empty.
  QList<TBaseNameHierarchyClassifierItem*> actual, old;
  for (int i = 0; book && i < book->GetItemCount(); ++i) {
    auto* root = static_cast<TBaseNameHierarchyClassifierItem*>(book->GetItem(i));
    if (!Taken(root)) continue;
    (OVLIsActualCode(root) ? actual : old).append(root);
  }
  // Reset for each column, so that the n-th subtotal has the same caption, and thus the same row,
  // in every column.
  FSubTotalCaption = KTotalCaption;
  if (FAllowNotActual) {
    for (TBaseNameHierarchyClassifierItem* root : old) FillItemChildRows(root, FInactiveTotalValue);
    AddTotalRow(u"Всего по старым кодам:"_s, FInactiveTotalValue, FTotalValue);
  }
  for (TBaseNameHierarchyClassifierItem* root : actual) FillItemChildRows(root, FActiveTotalValue);
  // Section totals are shares of the whole column: 3 old and 9 new give 25% and 75%.
  AddTotalRow(u"Всего по новым кодам:"_s, FActiveTotalValue, FTotalValue);
  AddTotalRow(u"Всего по таблице:"_s, FTotalValue, FTotalValue);
}

void TOVLCauseCrossView::CalColTotal() {
  FInactiveTotalValue = 0;
  FActiveTotalValue = 0;
  const std::function<void(const TBaseHierarchyClassifierItem*)> walk =
      [&](const TBaseHierarchyClassifierItem* AnItem) {
        // An item that is not taken removes its whole subtree from the totals. Values are read
        // from childless items only.
        if (!Taken(AnItem)) return;
        if (AnItem->GetChildCount() > 0) {
          for (int i = 0; i < AnItem->GetChildCount(); ++i) walk(AnItem->GetChild(i));
          return;
        }
        (OVLIsActualCode(AnItem) ? FActiveTotalValue : FInactiveTotalValue) += Value(AnItem);
      };
  const auto* book = static_cast<const TBaseHierarchyClassifier*>(ClassifiersController()->Get(FBook.Book));
  for (int i = 0; book && i < book->GetItemCount(); ++i)
    walk(static_cast<const TBaseHierarchyClassifierItem*>(book->GetItem(i)));
  FTotalValue = FInactiveTotalValue + FActiveTotalValue;
}

void TOVLCauseCrossView::FillItemChildRows(TBaseNameHierarchyClassifierItem* ARoot, int ASectionTotal) {
  int runningSum = 0;
  FillChildRows(ARoot, ASectionTotal, runningSum);
}

void TOVLCauseCrossView::FillChildRows(TBaseNameHierarchyClassifierItem* AnItem, int ASectionTotal,
                                       int& ARunningSum) {
  if (AnItem->GetChildCount() == 0) {
    AddCodeRow(AnItem);
    // A code the column does not count (not actual, not allowed) shows its row but adds to no sum.
    if (Taken(AnItem)) ARunningSum += Value(AnItem);
    return;
  }
  // Separated children print first, wherever they stand in the book. If no other child is left,
  // the node gets neither heading nor subtotal.
  QList<TBaseNameHierarchyClassifierItem*> separated, grouped;
  for (int i = 0; i < AnItem->GetChildCount(); ++i) {
    auto* child = static_cast<TBaseNameHierarchyClassifierItem*>(AnItem->GetChild(i));
    (FBook.Separated.contains(child->GetShortName()) ? separated : grouped).append(child);
  }
  for (TBaseNameHierarchyClassifierItem* child : separated) FillChildRows(child, ASectionTotal, ARunningSum);
  if (!grouped.isEmpty()) {
    AddGroupRow(AnItem->GetShortName());
    for (TBaseNameHierarchyClassifierItem* child : grouped) FillChildRows(child, ASectionTotal, ARunningSum);
    // Grouped codes with 3 and 4 in a section of 14 give a subtotal of 7 and 50%.
    AddTotalRow(FSubTotalCaption, ARunningSum, ASectionTotal);
    // Each further subtotal gets one more trailing space. With equal captions the row headers
    // would coincide and the subtotals of different groups would fall into one row.
    FSubTotalCaption += u' ';
  }
  // The sum is shared by the whole recursion, so a node with children hands it back as zero to
  // whatever follows.
  ARunningSum = 0;
}

void TOVLCauseCrossView::AddCodeRow(TBaseNameHierarchyClassifierItem* AnItem) {
  // The row is added even for a zero count, so each column brings the same rows in the same order.
  const int value = Value(AnItem);
  const QVariantList rowHeader{AnItem->GetShortName(), AnItem->GetName()};
  FCross->AddValue(rowHeader, {FDisplayText, KCount}, {TReportUtils::GetValueOrDefault(value)});
  FCross->AddValue(rowHeader, {FDisplayText, KPercent},
                   {OVLReportGetPercentOrDefault(
                       value, OVLIsActualCode(AnItem) ? FActiveTotalValue : FInactiveTotalValue, 2)});
}

void TOVLCauseCrossView::AddGroupRow(const QString& AText) {
  // The space in the first header cell keeps a heading apart from a subtotal row, whose first cell
  // is empty. The empty value only brings the row into being.
  FCross->AddValue({u" "_s, AText}, {FDisplayText, KCount}, {QString()});
}

void TOVLCauseCrossView::AddTotalRow(const QString& AText, int ASubTotal, int ATotal) {
  const QVariantList rowHeader{QString(), AText};
  FCross->AddValue(rowHeader, {FDisplayText, KCount}, {TReportUtils::GetValueOrDefault(ASubTotal)});
  FCross->AddValue(rowHeader, {FDisplayText, KPercent}, {OVLReportGetPercentOrDefault(ASubTotal, ATotal, 2)});
}

void OVLFillCauseCrossView(TfrxCrossView* ACross, const TOVLCauseBook& ABook, bool AnAllowNotActual,
                           const std::vector<std::unique_ptr<TOVLSEBuildedReportTableItem>>& ARows,
                           const TOVLSEBuildedReportTableItem* ATotal) {
  // Cleared before the check for rows, so a hidden view keeps no cells of an earlier fill.
  ACross->ClearValues();
  if (ARows.empty()) {
    ACross->SetVisible(false);
    return;
  }
  ACross->SetVisible(true);
  TOVLCauseCrossView builder(ACross, ABook, AnAllowNotActual);
  const int count = static_cast<int>(ARows.size());
  for (int i = 0; i < count; ++i) {
    builder.FillColumn(ARows[i].get(), OVLGetDisplayText(ARows[i]->GetClassifierItem()));
    // 100.0 avoids integer division: three rows report 33, 67 and 100.
    OVLReportProgressBar()->SetProgress(static_cast<int>(std::lround((i + 1) * 100.0 / count)));
  }
  builder.FillColumn(ATotal, KTotalCaption);
}
