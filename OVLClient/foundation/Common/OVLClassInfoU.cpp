/*
 * Builds the class descriptors and carries out lookups and property access on them. The
 * constructor merges a class's own properties with its parent's finished list, so later reads need
 * no walk up the ancestors; the parent's descriptor must therefore exist first. Values pass
 * through the function objects stored by the builder, and an empty one means the access is
 * unsupported and raises std::logic_error. The ovl_detail converters turn loosely typed variants
 * into the property's type, and a separate name table serves the class registry.
 */
#include "Common/OVLClassInfoU.h"

#include <QHash>
#include <QSet>

#include <stdexcept>

// The empty draft means no attributes or properties of its own; the parent's properties are still
// inherited.
TClassInfo::TClassInfo(QString name, TClass parent, TFactory factory)
    : TClassInfo(std::move(name), parent, std::move(factory), TDraft{}) {}

TClassInfo::TClassInfo(QString AName, TClass AParent, TFactory AFactory, TDraft ADraft)
    : FName(std::move(AName)),
      FParent(AParent),
      FFactory(std::move(AFactory)),
      FAttributes(std::move(ADraft.Attributes)),
      FDeclared(std::move(ADraft.Properties)) {
  // Serves both to reject a name declared twice and to hide redeclared ones: own A, B with parent
  // B, C gives A, B, C, where B is the own one.
  QSet<QString> own;
  for (const auto& p : FDeclared) {
    if (own.contains(p->FName))
      throw std::logic_error("property " + p->FName.toStdString() + " declared twice in " +
                             FName.toStdString());
    own.insert(p->FName);
    // Stores this descriptor's address, so it must never move; copying is deleted, and Describe
    // returns its result constructed in place.
    p->FDeclaringClass = this;
    FProperties.push_back(p.get());
  }
  // Ancestors' properties follow, each base class in turn; a redeclared name hides the ancestor's.
  if (FParent)
    for (const TPropertyInfo* p : FParent->Properties())
      if (!own.contains(p->Name())) FProperties.push_back(p);
  FPropertyByName.reserve(static_cast<qsizetype>(FProperties.size()));
  for (const TPropertyInfo* p : FProperties) FPropertyByName.insert(p->Name(), p);
}

// Counts parent links: if C derives from B and B from A, C gives 2 for A, 0 for itself and -1 for
// an unrelated class or nullptr.
int TClassInfo::DistanceTo(TClass AAncestor) const {
  if (!AAncestor) return -1;
  int steps = 0;
  for (TClass c = this; c; c = c->FParent, ++steps)
    if (c == AAncestor) return steps;
  return -1;
}

// The factory is empty if none was passed or if FactoryOf found the class abstract or not
// default-constructible.
std::unique_ptr<TObject> TClassInfo::Create() const {
  if (!FFactory) throw std::logic_error("abstract class " + FName.toStdString() + " cannot be created");
  return FFactory();
}

const TPropertyInfo* TClassInfo::FindProperty(const QString& AName) const {
  return FPropertyByName.value(AName, nullptr);
}

const TOVLAttribute* TClassInfo::FindAttribute(TOVLAttributeKind AKind) const {
  for (const TOVLAttribute& a : FAttributes)
    if (a.Kind == AKind) return &a;
  return nullptr;
}

const TOVLAttribute* TPropertyInfo::FindAttribute(TOVLAttributeKind AKind) const {
  for (const TOVLAttribute& a : FAttributes)
    if (a.Kind == AKind) return &a;
  return nullptr;
}

const TOVLAttribute* TPropertyInfo::MappingAttribute() const {
  for (const TOVLAttribute& a : FAttributes)
    if (a.IsMapping()) return &a;
  return nullptr;
}

QString TPropertyInfo::ColumnName() const {
  const TOVLAttribute* a = MappingAttribute();
  return a ? a->ColumnName : QString();
}

bool TPropertyInfo::IsIdent() const {
  const TOVLAttribute* a = MappingAttribute();
  return a && a->Kind == TOVLAttributeKind::IdentProperty;
}

// The stored setter casts AObject to the declaring class without a check, so the caller must pass
// an instance of that class or a descendant.
void TPropertyInfo::SetValue(TObject* AObject, const QVariant& AValue) const {
  if (!FSet) ovl_detail::ThrowReadOnly(FName);
  FSet(AObject, AValue);
}

TObject* TPropertyInfo::GetObject(const TObject* AObject) const {
  if (!FGetObject) throw std::logic_error("property " + FName.toStdString() + " holds no object");
  return FGetObject(AObject);
}

void TPropertyInfo::SetObject(TObject* AObject, TObject* AValue) const {
  // Tested before the setter, so a property of another kind is reported as holding no object
  // rather than as read-only.
  if (!FGetObject) throw std::logic_error("property " + FName.toStdString() + " holds no object");
  if (!FSetObject) ovl_detail::ThrowReadOnly(FName);
  FSetObject(AObject, AValue);
}

IObjectList* TPropertyInfo::GetList(const TObject* AObject) const {
  if (!FGetList) throw std::logic_error("property " + FName.toStdString() + " is no list");
  return FGetList(AObject);
}

namespace ovl_detail {

QUuid UuidFromVariant(const QVariant& AValue) {
  if (AValue.metaType() == QMetaType::fromType<QUuid>()) return AValue.value<QUuid>();
  if (!AValue.isValid() || AValue.isNull()) return {};
  // Text that is no valid UUID gives the null QUuid, not an error.
  return QUuid::fromString(AValue.toString().trimmed());
}

TDateTime DateTimeFromVariant(const QVariant& AValue) {
  const QMetaType type = AValue.metaType();
  if (type == QMetaType::fromType<TDateTime>()) return AValue.value<TDateTime>();
  if (!AValue.isValid() || AValue.isNull()) return {};
  if (type == QMetaType::fromType<QDateTime>()) return TDateTime::FromQDateTime(AValue.toDateTime());
  if (type == QMetaType::fromType<QDate>()) return TDateTime::FromQDate(AValue.toDate());
  // Everything else is read as a number, so text that does not parse as one becomes
  // TDateTime(0.0).
  return TDateTime(AValue.toDouble());
}

// A name gives its position in ANames, so the enum's values must run from 0 in that order. With
// names Low and High, "High" gives 1, "1" also gives 1 through toInt, and an unknown word gives 0.
int EnumFromVariant(const QVariant& AValue, const QStringList& ANames) {
  if (AValue.metaType() == QMetaType::fromType<QString>()) {
    const qsizetype index = ANames.indexOf(AValue.toString());
    if (index >= 0) return static_cast<int>(index);
  }
  return AValue.toInt();
}

void ThrowReadOnly(const QString& AProperty) {
  throw std::logic_error("property " + AProperty.toStdString() + " is read-only");
}

void ThrowWrongClass(const QString& AProperty, TClass AExpected, TClass AGot) {
  throw std::logic_error("property " + AProperty.toStdString() + " takes " + AExpected->Name().toStdString() +
                         ", not " + AGot->Name().toStdString());
}

}  // namespace ovl_detail

namespace {
// Being function-local, the table is created on first call, whatever the initialisation order of
// the units. Nothing locks it, so registration must not overlap lookups from other threads.
QHash<QString, TClass>& ClassesByName() {
  static QHash<QString, TClass> classes;
  return classes;
}
}  // namespace

void TClassRegistry::Register(TClass AClass) {
  // A second class with the same name replaces the first; nullptr is ignored.
  if (AClass) ClassesByName().insert(AClass->Name(), AClass);
}

TClass TClassRegistry::Find(const QString& AName) { return ClassesByName().value(AName, nullptr); }

TClass TObject::ClassInfo() {
  // The root of the hierarchy: no parent ends the walk in DistanceTo, and without a factory Create
  // throws for TObject itself.
  static const TClassInfo info(QStringLiteral("TObject"), nullptr);
  return &info;
}
