/*
 * Turns the chosen registration groups into report columns and has a rows builder compute the
 * coefficients under them. Build first makes the map from column key to caption, then derives the
 * ordered keys from it and hands them to DoBuildRows; the read methods serve that map and those
 * rows, so they have nothing to show before Build. The base class settles columns and their order,
 * while the forms supply formula, builder and band title. Forms 15 to 17 share one formula and
 * differ in the kinds of actuation they pass to it.
 */
#include "Reports/Forms/OVLCoefficientsReportDataU.h"

#include "Classifiers/OVLFunctionsU.h"
#include "Reports/Common/ReportCalculationsU.h"
#include "Reports/Common/ReportRowsBuilderWithSecondEquipmentPanelsU.h"
#include "Reports/Common/ReportRowsBuilderWithSecondEquipmentsU.h"

#include <QSet>

using namespace Qt::StringLiterals;

OVL_DEFINE_CLASS(TOVLCoefficientsReportData, TOVLExtendedReportData)
OVL_DEFINE_CLASS(TOVLForm14ReportData, TOVLCoefficientsReportData)
OVL_DEFINE_CLASS(TOVLPanelCoefficientsReportData, TOVLCoefficientsReportData)
OVL_DEFINE_CLASS(TOVLForm15ReportData, TOVLPanelCoefficientsReportData)
OVL_DEFINE_CLASS(TOVLForm16ReportData, TOVLPanelCoefficientsReportData)
OVL_DEFINE_CLASS(TOVLForm17ReportData, TOVLPanelCoefficientsReportData)

namespace {

const QString KMfu = QStringLiteral("МФУ");

// Serves both as the display order and as the groups taken when none were chosen. РА is not in it,
// so a chosen РА group gets a caption in the map but no key from GetOrderedColumnKeys.
const QStringList& DefaultColumnOrder() {
  static const QStringList order{u"РЗ"_s, u"СА"_s, u"ПА"_s, u"УПАСК"_s, u"ТА"_s, KMfu};
  return order;
}

}  // namespace

void TOVLCoefficientsReportData::Build() {
  const TReportColumnList columns = CreateColumns(GetRegistrationGroups());
  // Emptied first, or columns of an earlier build would stay active. The map must be complete
  // before GetColumnKeys runs, because the keys are read from it.
  FColumnKeyToTitleMap.clear();
  for (const auto& column : columns) FColumnKeyToTitleMap.insert(column->GetKey(), column->GetCaption());
  FRows = DoBuildRows(GetColumnKeys());
}

const TReportColumnList& TOVLCoefficientsReportData::GetAllColumns() {
  static const TReportColumnList columns{
      TReportColumn::CreateColumn(u"РЗ"_s, u"   РЗ   "_s),
      TReportColumn::CreateColumn(u"СА"_s, u"   СА   "_s),
      TReportColumn::CreateColumn(u"ПА"_s, u"ПА\r\nкроме\r\nУПАСК"_s),
      TReportColumn::CreateColumn(u"РА"_s, u"   РА   "_s),
      TReportColumn::CreateColumn(u"УПАСК"_s, u" УПАСК "_s),
      TReportColumn::CreateColumn(u"ТА"_s, u"   ТА   "_s),
      TReportColumn::CreateColumn(KMfu, u"МФУ\r\nVOR *"_s),
  };
  return columns;
}

TReportColumnList TOVLCoefficientsReportData::GetActiveColumns(const TOVLReportItemList* ARegistrationGroups,
                                                               bool AWithMfu) {
  // A null list stands for no choice and takes the default groups, while an empty list takes none.
  // Groups meet columns by display text, so a group whose text is no column key adds nothing.
  QSet<QString> active;
  if (ARegistrationGroups) {
    for (TBaseClassifierItem* group : *ARegistrationGroups) active.insert(OVLGetDisplayText(group));
  } else {
    for (const QString& key : DefaultColumnOrder()) active.insert(key);
  }
  // The flag alone decides about МФУ: it overrides the chosen groups as well as the default order,
  // which contains it.
  if (AWithMfu)
    active.insert(KMfu);
  else
    active.remove(KMfu);
  TReportColumnList result;
  for (const auto& column : GetAllColumns())
    if (active.contains(column->GetKey())) result << column;
  return result;
}

QHash<QString, QString> TOVLCoefficientsReportData::GetActiveColumns(
    const TOVLReportItemList* ARegistrationGroups) {
  QHash<QString, QString> result;
  for (const auto& column : GetActiveColumns(ARegistrationGroups, false))
    result.insert(column->GetKey(), column->GetCaption());
  return result;
}

QStringList TOVLCoefficientsReportData::GetOrderedColumnKeys(const QList<QString>& AColumnKeys) {
  QStringList result;
  // Walks the fixed order instead of the argument, since hash keys arrive in arbitrary order: ТА,
  // РЗ, СА becomes РЗ, СА, ТА. Repeated keys come out once.
  for (const QString& key : DefaultColumnOrder())
    if (AColumnKeys.contains(key)) result << key;
  return result;
}

QStringList TOVLCoefficientsReportData::GetColumnKeys() const {
  return GetOrderedColumnKeys(FColumnKeyToTitleMap.keys());
}

QString TOVLCoefficientsReportData::GetColumnTitle(const QString& AColumnKey) const {
  return FColumnKeyToTitleMap.value(AColumnKey);
}

QVariant TOVLCoefficientsReportData::GetValue(int ARowIndex, const QString& AColumnIdent) const {
  if (ARowIndex < 0 || ARowIndex >= FRows.size()) return {};
  return FRows.at(ARowIndex).GetValue(AColumnIdent);
}

int TOVLCoefficientsReportData::GetRowCount() const { return static_cast<int>(FRows.size()); }

// The base CreateColumns always adds МФУ, so after Build this is false only for a form that leaves
// МФУ out, such as form 14 when the chosen groups match no column.
bool TOVLCoefficientsReportData::GetHasAnyRegGroup() const { return !FColumnKeyToTitleMap.isEmpty(); }

QString TOVLCoefficientsReportData::GetNoDataText() const {
  return GetHasAnyRegGroup() ? QString() : QStringLiteral("Не задана ни одна из подходящих групп учета");
}

TReportColumnList TOVLCoefficientsReportData::CreateColumns(
    const TOVLReportItemList* ARegistrationGroups) const {
  return GetActiveColumns(ARegistrationGroups, true);
}

// K1 does not depend on the column; the unnamed parameter gives the function the shape the rows
// builder is passed in DoBuildRows.
long double TOVLForm14ReportData::Calculate(const TIntegerParameters& AParameters, const QString&) {
  return TReportCalculations::CalculateK1(AParameters);
}

TReportColumnList TOVLForm14ReportData::CreateColumns(const TOVLReportItemList* ARegistrationGroups) const {
  return GetActiveColumns(ARegistrationGroups, false);
}

QString TOVLForm14ReportData::DoColumnBandTitle() const {
  return QStringLiteral("Коэффициенты\r\nправильной работы (K1)\r\nфункций, %");
}

TDataRowList TOVLForm14ReportData::DoBuildRows(const QStringList& AColumns) {
  return TReportRowsBuilderWithSecondEquipments::BuildRows(this, Calculate, AColumns);
}

TDataRowList TOVLPanelCoefficientsReportData::DoBuildRows(const QStringList& AColumns) {
  // Asked once and copied into the lambda, so the formula needs neither this local nor another
  // virtual call while the rows are built.
  const QList<TActuationType> types = WrongTypes();
  return TReportRowsBuilderWithSecondEquipmentPanels::BuildRows(
      this,
      [types](const TIntegerParameters& AParameters, const QString&) {
        return TReportCalculations::CalculateK(AParameters, types);
      },
      AColumns);
}

QString TOVLForm15ReportData::DoColumnBandTitle() const {
  return QStringLiteral("Показатель\r\nобщей надежности (R)\r\nустройств");
}

QString TOVLForm16ReportData::DoColumnBandTitle() const {
  return QStringLiteral("Показатель\r\nнадежности срабатывания\r\nустройств (D)");
}

QString TOVLForm17ReportData::DoColumnBandTitle() const {
  return QStringLiteral("Показатель\r\nнадежности несрабатывания\r\nустройств (S)");
}
