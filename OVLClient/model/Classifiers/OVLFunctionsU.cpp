#include "Classifiers/OVLFunctionsU.h"

#include "Classifiers/OVLBaseNameClassifierU.h"
#include "Classifiers/OVLBaseNameHierarchyClassifierU.h"
#include "Classifiers/OVLClassifierCommonU.h"
#include "Classifiers/OVLOrganizationsClassifierU.h"
#include "Classifiers/OVLRegistrationGroupClassifierU.h"
#include "Classifiers/OVLSecondEquipmentNameClassifierU.h"
#include "Classifiers/OVLVoltageClassClassifierU.h"
#include "Classifiers/OVLVoltageClassifierU.h"
#include "Classifiers/SecondEquipment/OVLSecondEquipmentClassifierU.h"

#include <algorithm>

namespace {
const QString KNone = QStringLiteral("-");

QString CommaTextEntry(const QString& AValue) {
  const bool quote = std::any_of(AValue.begin(), AValue.end(),
                                 [](QChar ch) { return ch == u' ' || ch == u',' || ch == u'"'; });
  if (!quote) return AValue;
  QString text = AValue;
  text.replace(u'"', QStringLiteral("\"\""));
  return u'"' + text + u'"';
}

bool HasOrganizationRole(const TBaseClassifierItem* AnItem, const QString& ATypeName) {
  const auto* organization = ObjectCast<TOVLOrganization>(AnItem);
  if (!organization || !organization->GetOrganizationType() || !organization->IsRequiredFieldFilling())
    return false;
  return organization->GetOrganizationType()->GetShortName().trimmed() == ATypeName;
}
}  // namespace

QString OVLGetDisplayText(const TBaseClassifierItem* AnItem) {
  if (!AnItem) return KNone;
  if (const auto* named = ObjectCast<TBaseNameClassifierItem>(AnItem)) return named->GetShortName();
  if (const auto* named = ObjectCast<TBaseNameHierarchyClassifierItem>(AnItem)) return named->GetShortName();
  if (ObjectCast<TOVLVoltageClassifierItem>(AnItem) || ObjectCast<TOVLVoltageClassClassifierItem>(AnItem))
    return AnItem->ConvertToString();
  return {};
}

QString OVLGetDisplayText(const IBaseClassifierItemList& AList, const QString& ADelimiter) {
  QStringList texts;
  for (int i = 0; i < AList.GetCount(); ++i) texts.append(OVLGetDisplayText(AList.GetItemIntf(i)));
  return texts.join(ADelimiter);
}

QString OVLGetDisplayFullText(const TBaseClassifierItem* AnItem) {
  if (!AnItem) return KNone;
  QString shortName;
  QString name;
  if (const auto* named = ObjectCast<TBaseNameClassifierItem>(AnItem)) {
    shortName = named->GetShortName();
    name = named->GetName();
  } else if (const auto* node = ObjectCast<TBaseNameHierarchyClassifierItem>(AnItem)) {
    shortName = node->GetShortName();
    name = node->GetName();
  } else {
    Q_ASSERT_X(false, "OVLGetDisplayFullText", "not a named item");
    return {};
  }
  if (!name.trimmed().isEmpty()) shortName += QStringLiteral(" (") + name + u')';
  return shortName.trimmed();
}

QString OVLGetDisplayFullText(const IBaseClassifierItemList& AList) {
  QStringList entries;
  for (int i = 0; i < AList.GetCount(); ++i)
    entries.append(CommaTextEntry(OVLGetDisplayFullText(AList.GetItemIntf(i))));
  return entries.join(u',');
}

QString OVLPopupGetDisplayText(const IBaseClassifierItemList& AList, bool ADisplayFullItemName) {
  QStringList texts;
  for (int i = 0; i < AList.GetCount(); ++i) {
    const TBaseClassifierItem* item = AList.GetItemIntf(i);
    texts.append(ADisplayFullItemName ? OVLGetDisplayFullText(item) : OVLGetDisplayText(item));
  }
  return texts.join(u';');
}

bool OVLIsRequirementFieldFilling(const TBaseClassifierItem* AnItem) {
  return AnItem && AnItem->IsRequiredFieldFilling();
}

bool OVLIsActual(const TBaseClassifierItem* AnItem) {
  const auto* actuable = dynamic_cast<const IActuable*>(AnItem);
  return !actuable || actuable->GetActual();
}

bool OVLIsRequirementAndActualFieldFilling(const TBaseClassifierItem* AnItem) {
  return OVLIsRequirementFieldFilling(AnItem) && OVLIsActual(AnItem);
}

bool OVLIsOrganizationTypeFilled(const TBaseClassifierItem* AnItem) {
  const auto* organization = ObjectCast<TOVLOrganization>(AnItem);
  Q_ASSERT_X(organization || !AnItem, "OVLIsOrganizationTypeFilled", "not an organisation");
  return organization && organization->IsRequiredFieldFilling() && organization->GetOrganizationType();
}

bool OVLIsManagingOrganization(const TBaseClassifierItem* AnItem) {
  return HasOrganizationRole(AnItem, KOwnerOrganizationTypeName);
}

bool OVLIsDispatchingOrganization(const TBaseClassifierItem* AnItem) {
  return HasOrganizationRole(AnItem, KDispatchingOrganizationTypeName);
}

bool IsSecondEquipmentRZ(const TBaseClassifierItem* AnItem) {
  const auto* function = ObjectCast<TOVLSecondEquipment>(AnItem);
  const TOVLSecondEquipmentName* name = function ? function->GetSecondEquipmentName() : nullptr;
  const TOVLRegistrationGroup* group = name ? name->GetRegistrationGroup() : nullptr;
  return group && group->GetShortName().compare(QStringLiteral("РЗ"), Qt::CaseInsensitive) == 0;
}
