#include "Reports/OVLBaseReportDataU.h"

#include "EventCards/CommonFilterRoutinesU.h"
#include "OVLUndoControllerU.h"
#include "Reports/Common/OVLReportHelpersU.h"

OVL_DEFINE_CLASS(TAbstractReportData, TObject)
OVL_DEFINE_CLASS(TOVLBaseReportData, TAbstractReportData)
OVL_DEFINE_CLASS(TOVLEnergoReportData, TOVLBaseReportData)
OVL_DEFINE_CLASS(TOVLSEBuildedReportTableItem, TObject)
OVL_DEFINE_CLASS(TOVLExtendedReportData, TOVLBaseReportData)
OVL_DEFINE_CLASS(TOVLCustomReportData, TOVLBaseReportData)

void OVLReportAbstractError(const TObject* AnObject, const char* AnOperation) {
  throw ENotImplemented(AnObject->ClassName() + u'.' + QLatin1StringView(AnOperation));
}

TOVLBaseReportData::~TOVLBaseReportData() = default;

void TOVLBaseReportData::Build() { OVLReportAbstractError(this, "Build"); }

QString TOVLBaseReportData::EnergyObjectGroupTypeToString() const {
  switch (FEnergyObjectGroupType) {
    case TOVLEnergyObjectsGroupType::ByTESNEnterprise:
      return QStringLiteral("по территории");
    case TOVLEnergyObjectsGroupType::ByManagingOrganization:
      return QStringLiteral("по принадлежности");
    case TOVLEnergyObjectsGroupType::ByDispatchingOrganization:
      return QStringLiteral("по операционным зонам");
    default:
      throw EAssertionFailed(QStringLiteral("Неверный тип группировки энергообъектов"));
  }
}

QString TOVLBaseReportData::GetCardViewTypeDisplayText() const {
  switch (FCardViewType) {
    case cvFunctionCard:
      return QStringLiteral("функциям устройств VOR");
    case cvSecondEquipmentCard:
      return QStringLiteral("устройствам VOR");
    case cvSecondEquipmentTypeCard:
      return QStringLiteral("комплексам VOR");
  }
  return {};
}

QString TOVLBaseReportData::CardViewTypeToStr() const {
  switch (FCardViewType) {
    case cvFunctionCard:
      return QStringLiteral("Функции устройств VOR");
    case cvSecondEquipmentCard:
      return QStringLiteral("Устройства VOR");
    case cvSecondEquipmentTypeCard:
      return QStringLiteral("Комплексы VOR");
  }
  return {};
}

bool TOVLBaseReportData::CheckNeedCorrect(const TOVLEventCard* AnEventCard) const {
  return TCommonFilterRoutines::CheckNeedCorrection(AnEventCard, FCalcWithNeedCorrect);
}

QVariant TOVLSEBuildedReportTableItem::GetColValueOrDefault(const QString& AColName,
                                                            const QVariant& ADefaultValue) const {
  const auto integer = FIntegers.constFind(AColName);
  if (integer != FIntegers.constEnd()) return *integer;
  const auto text = FStrings.constFind(AColName);
  if (text != FStrings.constEnd()) return *text;
  return ADefaultValue;
}

void TOVLExtendedReportData::AddObjectValue(TOVLSEBuildedReportTableItem*, TObject*) {
  OVLReportAbstractError(this, "AddObjectValue");
}

TOVLCustomReportData::TOVLCustomReportData()
    : FEnergoData(std::make_unique<TOVLEnergoReportData>()),
      FExtendedData(std::make_unique<TOVLExtendedReportData>()) {}

TOVLCustomReportData::~TOVLCustomReportData() = default;

namespace ovl_detail {

TBaseClassifierItem* ReportParentInGroup(TOVLEnergyObjectsGroupType AGroupType, TBaseClassifierItem* AnItem,
                                         const TOVLReportItemList* AGroupItems) {
  // Without chosen group items no ancestor has a row: the object counts at its own row and the total.
  if (!AGroupItems) return nullptr;
  return OVLReportGetParent(AGroupType, AnItem, AGroupItems);
}

TBaseClassifier* RegisteredReportBook(TClass AClassifierClass) {
  // The registry's lookup by class memoises its answers; the build task only scans, which writes nothing.
  const TClassifierController* books = ClassifiersController();
  int index = -1;
  if (!books->Find(AClassifierClass, index))
    throw EAssertionFailed(QStringLiteral("Справочник %1 не зарегистрирован").arg(AClassifierClass->Name()));
  return books->GetItem(index);
}

}  // namespace ovl_detail
