/*
 * Offers the items of reference books to report templates as datasets, working from the property
 * descriptions of the item classes. Creating the report builds one dataset per book of the
 * classifier controller and indexes it by name; the dataset's constructor walks the item class to
 * list dotted field paths. While a report runs, the dataset steps an index through the book's flat
 * items and resolves such a path on the current one. The template path depends on a page that must
 * have registered itself through the shared source pointer.
 */
#include "Reports/CustomReport/OVLCustomReportU.h"

#include "Classifiers/BaseClassifierU.h"
#include "Common/OVLRttiFunctionsU.h"
#include "OVLUndoRecordsU.h"

#include <QSet>

using namespace Qt::StringLiterals;

OVL_DEFINE_CLASS(TOVLCustomReport, TOVLReport)

namespace {

// Returned by reference so that one function serves both the setter and the reader. The pointer is
// null until a page registers and owns nothing.
const ICustomReportTemplateSource*& TemplateSource() {
  static const ICustomReportTemplateSource* source = nullptr;
  return source;
}

// Parents are followed this many levels up from a tree item.
constexpr int KMaxParentLevels = 4;

bool IsHierarchyItemClass(TClass AType) {
  return AType->FindAttribute(TOVLAttributeKind::HierarchyClassifierItemDALSupport) != nullptr;
}

// The classes on the current path stop a reference cycle between flat item classes.
void EnumFields(const QString& ABase, TClass AType, QSet<TClass>& APath, QStringList& AFields);

// A parent reference re-enters this function with the same class and bypasses APath, so ALevel
// alone ends that recursion. Levels 0 to 3 descend and level 4 does not: "Name" is followed by at
// most "Parent.Parent.Parent.Parent.Name" for a parent property called Parent.
void EnumHierarchyFields(const QString& ABase, TClass AType, int ALevel, QSet<TClass>& APath,
                         QStringList& AFields) {
  for (const TPropertyInfo* property : AType->Properties()) {
    // Tested before the mapping, so the parent reference itself never becomes a field, even at the
    // last level.
    if (property->HasAttribute(TOVLAttributeKind::HierarchyClassifierParentDALSupport)) {
      if (!property->IsObject())
        throw EAssertionFailed(u"Ссылка на родителя не объект: "_s + property->Name());
      if (ALevel < KMaxParentLevels)
        EnumHierarchyFields(ABase + property->Name() + u'.', AType, ALevel + 1, APath, AFields);
      continue;
    }
    if (!property->MappingAttribute()) continue;
    if (property->IsObject() && property->ValueClass())
      EnumFields(ABase + property->Name() + u'.', property->ValueClass(), APath, AFields);
    else
      AFields.append(ABase + property->Name());
  }
}

void EnumFields(const QString& ABase, TClass AType, QSet<TClass>& APath, QStringList& AFields) {
  // A class already being expanded adds nothing, so a reference leading back to it yields no
  // fields.
  if (APath.contains(AType)) return;
  APath.insert(AType);
  if (IsHierarchyItemClass(AType)) {
    EnumHierarchyFields(ABase, AType, 0, APath, AFields);
  } else {
    for (const TPropertyInfo* property : AType->Properties()) {
      if (property->HasAttribute(TOVLAttributeKind::HierarchyClassifierParentDALSupport))
        throw EAssertionFailed(u"Ссылка на родителя у элемента плоского справочника: "_s + property->Name());
      if (!property->MappingAttribute()) continue;
      if (property->IsObject() && property->ValueClass())
        EnumFields(ABase + property->Name() + u'.', property->ValueClass(), APath, AFields);
      else
        AFields.append(ABase + property->Name());
    }
  }
  // Leaving the path lets a sibling reference to the same class be expanded again: APath holds the
  // ancestors, not everything visited.
  APath.remove(AType);
}

// The property of AType whose upper-cased name is AUpperName, looked up through a per-class index.
const TPropertyInfo* FindUpper(TClass AType, const QString& AUpperName) {
  static QHash<TClass, QHash<QString, const TPropertyInfo*>> cache;
  auto found = cache.find(AType);
  if (found == cache.end()) {
    QHash<QString, const TPropertyInfo*> byName;
    for (const TPropertyInfo* property : AType->Properties()) {
      const QString upper = property->Name().toUpper();
      // Of names that differ only in case, the first property in the class order is kept.
      if (!byName.contains(upper)) byName.insert(upper, property);
    }
    found = cache.insert(AType, byName);
  }
  return found->value(AUpperName, nullptr);
}

}  // namespace

// ---- dataset -------------------------------------------------------------------------------------------

TOVLCustomDataSet::TOVLCustomDataSet(TBaseClassifier* AClassifier) : FClassifier(AClassifier) {
  SetName(AClassifier->ClassName());
  SetUserName(AClassifier->ClassName());
  // A book without an item class keeps an empty field list.
  if (TClass itemClass = AClassifier->GetItemClass()) Fields = EnumClassifierItemFields({}, itemClass);
}

QStringList TOVLCustomDataSet::EnumClassifierItemFields(const QString& ABase, TClass AType) {
  QStringList fields;
  QSet<TClass> path;
  EnumFields(ABase, AType, path, fields);
  return fields;
}

// Walks all segments but the last through object references, then reads the last as a property.
// "Parent.Name" becomes PARENT and NAME: the parent object is fetched first, then its Name is
// formatted as text. Upper-casing matches the index in FindUpper and makes paths case-insensitive.
QVariant TOVLCustomDataSet::FieldValue(const TObject* AnItem, const QString& AVarName) {
  const QStringList segments = AVarName.toUpper().split(u'.');
  const TObject* current = AnItem;
  for (qsizetype i = 0; i + 1 < segments.size(); ++i) {
    if (!current) return u"-"_s;
    const TPropertyInfo* property = FindUpper(current->ClassType(), segments[i]);
    // An unknown segment is skipped and the walk stays on the same object, so "Unknown.Name" gives
    // the item's own Name. A known property that is no object gives "-" instead.
    if (!property) continue;
    current = property->IsObject() ? property->GetObject(current) : nullptr;
    if (!current) return u"-"_s;
  }
  if (!current) return u"-"_s;
  const TPropertyInfo* property = FindUpper(current->ClassType(), segments.last());
  if (!property) return {};
  return OVLValueToStr(*property, property->GetValue(current));
}

void TOVLCustomDataSet::OnPriorHandler() {
  throw EAssertionFailed(u"TOVLCustomDataSet.Prior не поддерживается"_s);
}

// The count is read on every check; an empty book is at its end right after First, as 0 >= 0.
void TOVLCustomDataSet::OnCheckEOFHandler(bool& AEof) { AEof = FIndex >= FClassifier->GetFlatItemCount(); }

void TOVLCustomDataSet::OnGetValueHandler(const QString& AVarName, QVariant& AValue) {
  if (FIndex < 0 || FIndex >= FClassifier->GetFlatItemCount())
    throw EAssertionFailed(u"TOVLCustomDataSet: нет текущей записи"_s);
  AValue = FieldValue(FClassifier->GetFlatItem(FIndex), AVarName);
}

// ---- handler -------------------------------------------------------------------------------------------

TOVLCustomReport::TOVLCustomReport() = default;
TOVLCustomReport::~TOVLCustomReport() = default;

void TOVLCustomReport::Create() {
  TOVLReport::Create();
  TClassifierController* books = ClassifiersController();
  FDatasetList.reserve(static_cast<size_t>(books->GetItemCount()));
  for (int i = 0; i < books->GetItemCount(); ++i) {
    // FByName points into objects owned by FDatasetList. When two books share a class name, the
    // later one answers by name, while both stay reachable by index.
    FDatasetList.push_back(std::make_unique<TOVLCustomDataSet>(books->GetItem(i)));
    FByName.insert(FDatasetList.back()->Name(), FDatasetList.back().get());
  }
}

TClass TOVLCustomReport::GetServicedReportDataClass() { return TOVLCustomReportData::ClassInfo(); }

QString TOVLCustomReport::GetFastReportPath() {
  if (!TemplateSource()) throw EAssertionFailed(u"Страница конструктора отчетов не активна"_s);
  return u"custom/"_s + TemplateSource()->GetTemplateName() + u".fr3"_s;
}

TfrxUserDataSet* TOVLCustomReport::GetUserDataSet(const QString& AName) {
  // An unknown name gives null, whereas the lookup by index throws when out of range.
  return FByName.value(AName, nullptr);
}

TfrxUserDataSet* TOVLCustomReport::GetUserDataSetByIndex(int AnIndex) {
  return FDatasetList.at(static_cast<size_t>(AnIndex)).get();
}

QVariant TOVLCustomReport::GetVar(const QString&) { return u"Not implemented"_s; }

// The pointer is kept as it is, so the page must pass null here before it is destroyed.
void TOVLCustomReport::SetTemplateSource(const ICustomReportTemplateSource* ASource) {
  TemplateSource() = ASource;
}
