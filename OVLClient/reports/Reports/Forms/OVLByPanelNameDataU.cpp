/*
 * Builds report tables with one row per panel factory name from the filtered device cards. Build
 * loads the cards, lets the derived class count them into FRows, sorts the rows by label and then
 * calls AfterSort, so a row appended there stays last. The statistics table counts actuation types
 * and adds percentages beside the counts, with the total as a last row. The twin tables count the
 * codes that CardCodes returns, replace the counts in the rows by percentage texts and keep the
 * totals apart, for GetTotalValue and GetCodes.
 */
#include "Reports/Forms/OVLByPanelNameDataU.h"

#include "Classifiers/OVLClassifierCommonU.h"
#include "Classifiers/OVLFunctionsU.h"
#include "Classifiers/OVLPanelNameClassifierU.h"
#include "Classifiers/OVLStaffCulpabilityClassifierU.h"
#include "Classifiers/OVLTechnicalReasonClassifierU.h"
#include "Classifiers/SecondEquipmentPanel/OVLSecondEquipmentPanelClassifierU.h"
#include "EventCards/OVLBaseStaffCulpabilitiesU.h"
#include "Reports/Common/OVLReportHelpersU.h"
#include "Reports/Common/ReportValueFormatterU.h"
#include "Reports/OVLReportProgressBarU.h"

#include <QHash>

#include <algorithm>

using namespace Qt::StringLiterals;

OVL_DEFINE_CLASS(TOVLByPanelNameData, TOVLBaseReportData)
OVL_DEFINE_CLASS(TOVLPanelStatsByPanelNameData, TOVLByPanelNameData)
OVL_DEFINE_CLASS(TOVLByPanelNameTwinData, TOVLByPanelNameData)
OVL_DEFINE_CLASS(TOVLPanelStaffCulpabilityByPanelNameData, TOVLByPanelNameTwinData)
OVL_DEFINE_CLASS(TOVLPanelTechnicalReasonByPanelNameData, TOVLByPanelNameTwinData)

namespace {

// Null for a card without a device as well as for a device without a factory name; both Count
// methods leave such cards out.
const TOVLPanelName* PanelNameOf(const TOVLSecondEquipmentCard* ACard) {
  const TOVLSecondEquipmentPanel* device = ACard->GetSecondEquipment();
  return device ? device->GetPanelName() : nullptr;
}

// An item that does not implement IActuable counts as actual.
bool IsActual(const TBaseClassifierItem* AnItem) {
  const auto* actuable = dynamic_cast<const IActuable*>(AnItem);
  return !actuable || actuable->GetActual();
}

// The rows of one build by factory name; a factory name is one row whatever its label.
class TRowsByPanelName {
 public:
  // Holds a reference to the caller's row list and plain pointers to its rows. The pointers
  // survive growth of the vector because each row is a separate heap object, but the list must not
  // be cleared while this index is in use.
  explicit TRowsByPanelName(std::vector<std::unique_ptr<TRowStat>>& ARows) : FRows(ARows) {}
  TRowStat* Row(const TOVLPanelName* APanelName) {
    // operator[] inserts a null pointer for a name not seen before, and the reference lets the new
    // row be stored without a second lookup. Two factory names with the same label still get two
    // rows.
    TRowStat*& row = FByName[APanelName];
    if (!row) {
      FRows.push_back(std::make_unique<TRowStat>(OVLGetDisplayText(APanelName)));
      row = FRows.back().get();
    }
    return row;
  }

 private:
  std::vector<std::unique_ptr<TRowStat>>& FRows;
  QHash<const TOVLPanelName*, TRowStat*> FByName;
};

QString PercentText(int ACount, int ATotal) {
  // The long double factor keeps the fraction: 1 of 3 gives "33,33 %", 1 of 2 gives "50 %", and a
  // zero total gives "0 %".
  return TReportValueFormatter::GetFormattedValue2(ATotal == 0 ? 0.0L : ACount * 100.0L / ATotal) + u" %"_s;
}

}  // namespace

// ---- common
// --------------------------------------------------------------------------------------------

TCardFilterTypeSet TOVLByPanelNameData::Filters() const {
  return {cftDate,
          cftVoltage,
          cftEnergyObjectGroupType,
          cftEnergyObjectType,
          cftRegistrationGroup,
          cftExecution,
          cftEquipmentGroup,
          cftPanelName,
          cftOrganizationsOVL};
}

void TOVLByPanelNameData::CountProgress(int ACounted, int ACount) {
  // Counting reports in the range 50 to 100, following the card loading in Build, which uses 0 to
  // 50.
  OVLReportProgressBar()->SetProgress(static_cast<float>(ACounted), static_cast<float>(std::max(ACount, 1)),
                                      50.0F, 100.0F);
}

void TOVLByPanelNameData::Build() {
  FRows.clear();
  const QList<TOVLSecondEquipmentCard*> cards = TOVLCardFilter::GetCards<TOVLSecondEquipmentCard>(
      this, Filters(), [](int APercent) { OVLReportProgressBar()->SetProgress(APercent, 0, 50); });
  // The rows were cleared above, so a cancelled build leaves the table without rows.
  if (IsBuildCancelled()) return;
  Count(cards);
  // Compares character codes, not the locale's alphabet, so "B" comes before "a". Rows with equal
  // labels stay in the order in which they were first met.
  std::stable_sort(FRows.begin(), FRows.end(), [](const auto& A, const auto& B) {
    return QString::compare(A->GetRowIdent(), B->GetRowIdent(), Qt::CaseSensitive) < 0;
  });
  AfterSort();
}

QVariant TOVLByPanelNameData::GetValue(const QString& AField, int AnIndex) const {
  if (AnIndex < 0 || AnIndex >= GetRowCount()) return {};
  const TRowStat* row = GetRow(AnIndex);
  if (AField == u"PN") return row->GetRowIdent();
  // A key that was never counted prints "-", not 0.
  if (!row->GetHasKey(AField)) return u"-"_s;
  return FormatValue(row->GetValue(AField));
}

// ---- statistics
// ----------------------------------------------------------------------------------------

TCardFilterTypeSet TOVLPanelStatsByPanelNameData::Filters() const {
  TCardFilterTypeSet filters = TOVLByPanelNameData::Filters();
  filters.Include(cftNoSignalEstimations);
  filters.Include(cftNoNEstimation);
  return filters;
}

void TOVLPanelStatsByPanelNameData::Count(const QList<TOVLSecondEquipmentCard*>& ACards) {
  FTotalRow = std::make_unique<TRowStat>(TotalRowIdent());
  TRowsByPanelName rows(FRows);
  int counted = 0;
  for (const TOVLSecondEquipmentCard* card : ACards) {
    CountProgress(++counted, static_cast<int>(ACards.size()));
    const TOVLPanelName* panelName = PanelNameOf(card);
    // Skipped before anything is counted, so the total row covers exactly the cards that appear in
    // the rows.
    if (!panelName) continue;
    TRowStat* row = rows.Row(panelName);
    // Every counted card adds to "T", even with an actuation type that has no case below; the
    // shares of "R", "N" and "D" can therefore add up to less than 100.
    QStringList keys{u"T"_s};
    switch (OVLGetActuationType(card)) {
      case atRight:
        keys << u"R"_s;
        break;
      case atFake:
        // "N" gathers "NL", "NO" and "NI", so such a card counts under both its own key and "N".
        keys << u"NL"_s << u"N"_s;
        break;
      case atFail:
        keys << u"NO"_s << u"N"_s;
        break;
      case atExcessive:
        keys << u"NI"_s << u"N"_s;
        break;
      case atAllow:
        keys << u"D"_s;
        break;
      default:
        break;
    }
    for (const QString& key : keys) {
      row->Inc(key);
      FTotalRow->Inc(key);
    }
  }
  static const std::pair<QString, QString> percents[] = {{u"RP"_s, u"R"_s},   {u"NP"_s, u"N"_s},
                                                         {u"NLP"_s, u"NL"_s}, {u"NIP"_s, u"NI"_s},
                                                         {u"NOP"_s, u"NO"_s}, {u"DP"_s, u"D"_s}};
  // Runs after all cards are counted, since the shares need the final "T". Three atRight cards and
  // one atFake give T=4, R=3, NL=1, N=1, hence RP=75, NP=25 and NLP=25. A count that is missing
  // gets no share, and its cell prints "-".
  auto addPercents = [](TRowStat* ARow) {
    if (!ARow->GetHasKey(u"T"_s)) return;
    const int total = ARow->GetValue(u"T"_s).toInt();
    for (const auto& [percent, count] : percents)
      if (ARow->GetHasKey(count))
        ARow->SetValue(percent, total == 0 ? 0.0 : ARow->GetValue(count).toInt() * 100.0 / total);
  };
  for (const auto& row : FRows) addPercents(row.get());
  // The total's shares come from its own counts; they are not sums or means of the rows' shares.
  addPercents(FTotalRow.get());
}

void TOVLPanelStatsByPanelNameData::AfterSort() {
  // Added only after the sort, which would otherwise place the total among the names. An empty
  // table gets no total row.
  if (!FRows.empty()) FRows.push_back(std::move(FTotalRow));
  FTotalRow.reset();
}

QVariant TOVLPanelStatsByPanelNameData::FormatValue(const QVariant& AValue) const {
  // Two decimals also for small shares: 0.5 prints "0,50" and not "0,50000"; counts are whole and
  // print without decimals.
  return TReportValueFormatter::GetFormattedValue2(AValue);
}

// ---- twins
// ---------------------------------------------------------------------------------------------

void TOVLByPanelNameTwinData::Count(const QList<TOVLSecondEquipmentCard*>& ACards) {
  FTotalRow.Clear();
  FTotalPercentRow.Clear();
  TRowsByPanelName rows(FRows);
  int counted = 0;
  for (const TOVLSecondEquipmentCard* card : ACards) {
    CountProgress(++counted, static_cast<int>(ACards.size()));
    const QList<TBaseClassifierItem*> codes = CardCodes(card);
    const TOVLPanelName* panelName = PanelNameOf(card);
    if (codes.isEmpty() || !panelName) continue;
    // Stays null until a code counts, so a card with only null or non-actual codes neither creates
    // a row nor adds to "T".
    TRowStat* row = nullptr;
    for (const TBaseClassifierItem* code : codes) {
      if (!code || !IsActual(code)) continue;
      row = rows.Row(panelName);
      const QString key = OVLGetDisplayText(code);
      row->Inc(key);
      FTotalRow.Inc(key);
    }
    if (!row) continue;
    // Once per card, while each of its codes was counted above. With codes A and B on one card and
    // A on another, T=2, A=2 and B=1, so A shows "100 %" and B "50 %": the shares may exceed 100
    // in sum.
    row->Inc(u"T"_s);
    FTotalRow.Inc(u"T"_s);
  }
  static const QStringList KKept{u"T"_s, u"PT"_s, u"PN"_s};
  QStringList keys;  // every key met, in the order first met
  for (const auto& row : FRows) {
    const int total = row->GetValue(u"T"_s).toInt();
    // The counts are copied out first, so that the row is not changed while it is being walked.
    QList<std::pair<QString, int>> counts;
    for (const auto& [key, value] : *row) {
      if (!keys.contains(key) && key != u"PN" && !key.trimmed().isEmpty()) keys << key;
      if (!KKept.contains(key) && !key.trimmed().isEmpty()) counts.append({key, value.toInt()});
    }
    // From here on the code cells of the row hold text, while "T" remains a number.
    for (const auto& [key, count] : counts) row->SetValue(key, PercentText(count, total));
  }
  const int total = FTotalRow.GetValue(u"T"_s).toInt();
  // The totals keep their counts, and the shares go to a second row under "P" plus the key. As "T"
  // is among the keys, "PT" becomes "100 %". Without any counted card both rows stay empty and
  // GetTotalValue returns "-".
  if (FTotalRow.GetHasKey(u"T"_s))
    for (const QString& key : keys)
      if (FTotalRow.GetHasKey(key))
        FTotalPercentRow.SetValue(u"P"_s + key, PercentText(FTotalRow.GetValue(key).toInt(), total));
}

QString TOVLByPanelNameTwinData::GetTotalValue(const QString& AName) const {
  // Counts are looked up before shares: for a code "A", the name "A" gives its count and "PA" its
  // share.
  if (FTotalRow.GetHasKey(AName)) return TReportValueFormatter::GetFormattedValue(FTotalRow.GetValue(AName));
  if (FTotalPercentRow.GetHasKey(AName)) return FTotalPercentRow.GetValue(AName).toString();
  return u"-"_s;
}

QStringList TOVLByPanelNameTwinData::GetCodes() const {
  QStringList codes;
  // The total row has met every counted code, so each code comes once, even when only one row has
  // it.
  for (const auto& [key, value] : FTotalRow)
    if (key != u"T" && !key.trimmed().isEmpty()) codes << key;
  std::sort(codes.begin(), codes.end());
  return codes;
}

QList<TBaseClassifierItem*> TOVLPanelStaffCulpabilityByPanelNameData::CardCodes(
    const TOVLSecondEquipmentCard* ACard) const {
  QList<TBaseClassifierItem*> codes;
  // An entry that is null gives a null code, which Count passes over.
  for (TOVLBaseStaffCulpability* entry : ACard->GetStaffCulpabilities())
    codes.append(entry ? entry->GetStaffCulpability() : nullptr);
  return codes;
}

QList<TBaseClassifierItem*> TOVLPanelTechnicalReasonByPanelNameData::CardCodes(
    const TOVLSecondEquipmentCard* ACard) const {
  QList<TBaseClassifierItem*> codes;
  for (TOVLTechnicalReason* reason : ACard->GetTechnicalReasons()) codes.append(reason);
  return codes;
}
