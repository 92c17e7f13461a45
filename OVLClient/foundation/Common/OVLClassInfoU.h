#pragma once

// Runtime class information and the metadata registry: class descriptors with their parent and factory,
// reflected properties and attributes. Every reader of mapping or markers (data access, undo, exchange,
// import review, property grids) reads this one registry.
//
// A class that only needs name, parent and factory declares itself with OVL_CLASS in its body and
// OVL_DEFINE_CLASS in its unit:
//
//   class TOVLFoo : public TBaseThing {
//     OVL_CLASS(TOVLFoo)
//   public: ...
//   };
//   OVL_DEFINE_CLASS(TOVLFoo, TBaseThing)            // in OVLFooU.cpp
//
//   TClass c = TOVLFoo::ClassInfo();
//   c->InheritsFrom(TBaseThing::ClassInfo());         // true
//   std::unique_ptr<TObject> o = c->Create();        // a new TOVLFoo
//   TClassRegistry::Find(u"TOVLFoo"_s) == c          // once the unit's registration function ran
//
// A mapped class describes its table and its mapped properties with the typed builder instead
// (member pointers; the value kind is deduced from the getter):
//
//   TClass TOVLVoltageClassifierItem::ClassInfo() {
//     static const TClassInfo info = TClassInfo::Describe<TOVLVoltageClassifierItem>(
//         u"TOVLVoltageClassifierItem"_s, TBaseClassifierItem::ClassInfo(), [](auto& c) {
//           c.ClassifierItemDALSupport(u"Voltage"_s);
//           c.Property(u"VoltageUnit"_s, &TOVLVoltageClassifierItem::GetVoltageUnit,
//                      &TOVLVoltageClassifierItem::SetVoltageUnit)
//               .PropertyMapping(u"Unit"_s).UndoField();
//           c.Property(u"Producer"_s, &TOVLPanelName::GetProducer, &TOVLPanelName::SetProducer)   // T*
//           getter:
//               .ForeignPropertyDALSupport(u"ProducerID"_s);                                    // a
//               reference
//           c.Property(u"StartDate"_s, &TOVLFoo::GetStartDate, &TOVLFoo::SetStartDate).AsDate();  //
//           TDateTime
//         });
//     return &info;
//   }
//
// Reading the registry (the same calls serve the data access service, the undo stack, the exchange and
// the import review):
//
//   TClass c = item->ClassType();
//   const TOVLAttribute* table = c->FindAttribute(TOVLAttributeKind::ClassifierItemDALSupport);  // own only
//   for (const TPropertyInfo* p : c->Properties()) {          // own class first, then each base
//     if (const TOVLAttribute* m = p->MappingAttribute()) {   // the first mapping attribute decides
//       if (p->IsIdent()) continue;                          // "ID", recognised by its attribute kind
//       if (p->IsObject()) bind(m->ColumnName, ObjectID(p->GetObject(item)));   // a reference
//       else bind(m->ColumnName, p->GetValue(item));          // QVariant of the property's kind
//     }
//     if (const TOVLAttribute* link = p->FindAttribute(TOVLAttributeKind::ClassifierLinkDalSupport))
//       link->AddProc(item, linkedItem);                     // the owner's add method, type-checked
//     if (p->IsList()) IObjectList* list = p->GetList(item);  // its item class: p->ValueClass()
//     if (p->HasAttribute(TOVLAttributeKind::UndoField)) snapshot.insert(p->Name(), p->GetValue(item));
//   }
//   p->SetValue(item, u"кВ"_s);       // converts the variant to the property's type; setters' checks run
//   OVLValueToStr(*p, p->GetValue(item));   // display text (OVLRttiFunctionsU.h)
//
// Programming errors (a read-only or non-object property used as such, an object of the wrong class)
// raise std::logic_error; errors of the model's own setters (a duplicate short name) pass on unchanged.
//
// Property order is part of the contract: the class's own properties first, in declaration order, then
// those of each base class in turn (a property redeclared under an ancestor's name hides the ancestor's).
// It drives statement texts, reading order, undo snapshots and exchange element order. Class attributes
// (tables) are not inherited; property attributes come with their property.
//
// Descriptors live for the whole run (function-local statics), so TClass and TPropertyInfo pointers
// never dangle. Classes named inside a descriptor (reference and list types, attribute arguments) are
// resolved on first use, so descriptors may name each other.

#include "Common/DateTimeU.h"
#include "Common/OVLCustomAttributesU.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QUuid>
#include <QVariant>

#include <functional>
#include <memory>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <vector>

class TObject;
class TClassInfo;
using TClass = const TClassInfo*;

// The text form of an object (items and item lists implement it).
class IStringable {
 public:
  virtual ~IStringable() = default;
  virtual QString ConvertToString() const = 0;
};

// The untyped view of a list property (typed item lists implement it through IBaseClassifierItemList).
class IObjectList {
 public:
  virtual ~IObjectList() = default;
  virtual int GetCount() const = 0;
  virtual TObject* GetObjectIntf(int AIndex) const = 0;
  virtual void Clear() = 0;
  // Position of the new entry; a duplicate adds nothing. std::logic_error for an object of another class.
  virtual int AddObjectIntf(TObject* AObject) = 0;
};

enum class TPropertyKind {
  Integer,      // int
  Int64,        // qint64
  Boolean,      // bool
  Enumeration,  // an enum; the variant holds its ordinal, EnumNames() gives the names
  Float,        // double
  Date,         // TDateTime holding a date (AsDate())
  DateTime,     // TDateTime
  String,       // QString
  Guid,         // QUuid
  Blob,         // QByteArray
  Variant,      // QVariant
  Object,       // a reference to an object of ValueClass(); the variant holds TObject*
  List,         // a list of objects of ValueClass(); the variant holds IObjectList*
};

class TPropertyInfo final {
 public:
  using TGetter = std::function<QVariant(const TObject*)>;
  using TSetter = std::function<void(TObject*, const QVariant&)>;
  using TObjectGetter = std::function<TObject*(const TObject*)>;
  using TObjectSetter = std::function<void(TObject*, TObject*)>;
  using TListGetter = std::function<IObjectList*(const TObject*)>;

  TPropertyInfo(const TPropertyInfo&) = delete;
  TPropertyInfo& operator=(const TPropertyInfo&) = delete;

  const QString& Name() const { return FName; }
  TPropertyKind Kind() const { return FKind; }
  TClass DeclaringClass() const { return FDeclaringClass; }
  // The referenced class of an Object property, the item class of a List property, else nullptr.
  TClass ValueClass() const { return FValueClass ? FValueClass() : nullptr; }
  const QStringList& EnumNames() const { return FEnumNames; }
  bool IsReadOnly() const { return !FSet; }
  bool IsObject() const { return FKind == TPropertyKind::Object; }
  bool IsList() const { return FKind == TPropertyKind::List; }

  // Attributes in declaration order.
  const std::vector<TOVLAttribute>& Attributes() const { return FAttributes; }
  const TOVLAttribute* FindAttribute(TOVLAttributeKind AKind) const;
  bool HasAttribute(TOVLAttributeKind AKind) const { return FindAttribute(AKind) != nullptr; }
  // The first mapping attribute decides the column; nullptr when the property has none.
  const TOVLAttribute* MappingAttribute() const;
  QString ColumnName() const;
  bool IsIdent() const;  // its first mapping attribute is the identity attribute

  // Typed access. SetValue converts the variant to the property's type (an invalid variant gives 0,
  // empty or none); for Object properties it takes a TObject* variant. Read-only properties and a
  // wrong object class raise std::logic_error (programming errors); exceptions of setters pass on.
  QVariant GetValue(const TObject* AObject) const { return FGet(AObject); }
  void SetValue(TObject* AObject, const QVariant& AValue) const;
  TObject* GetObject(const TObject* AObject) const;
  void SetObject(TObject* AObject, TObject* AValue) const;
  IObjectList* GetList(const TObject* AObject) const;

  // Setters taking the value itself, set where the property's type is one of these; empty otherwise.
  // The reader uses them to pass millions of cells without building a variant for each.
  const std::function<void(TObject*, int)>& IntSetter() const { return FSetInt; }
  const std::function<void(TObject*, bool)>& BoolSetter() const { return FSetBool; }
  const std::function<void(TObject*, double)>& FloatSetter() const { return FSetFloat; }
  const std::function<void(TObject*, const QString&)>& StringSetter() const { return FSetString; }
  const std::function<void(TObject*, TDateTime)>& DateTimeSetter() const { return FSetDateTime; }
  const std::function<void(TObject*, const QUuid&)>& GuidSetter() const { return FSetGuid; }
  // The setter of an Object property for a value the caller knows to be of ValueClass() (or none): it
  // skips the class check, which asks the value for its class (a read of the object itself).
  const TObjectSetter& ObjectOfClassSetter() const { return FSetObjectOfClass; }

 private:
  template <class T>
  friend class TClassBuilder;
  template <class T>
  friend class TPropertyBuilder;
  friend class TClassInfo;
  TPropertyInfo() = default;

  QString FName;
  TPropertyKind FKind = TPropertyKind::Integer;
  TClass FDeclaringClass = nullptr;
  TClassRef FValueClass = nullptr;
  QStringList FEnumNames;
  std::vector<TOVLAttribute> FAttributes;
  TGetter FGet;
  TSetter FSet;
  TObjectGetter FGetObject;
  TObjectSetter FSetObject;
  TObjectSetter FSetObjectOfClass;
  TListGetter FGetList;
  std::function<void(TObject*, int)> FSetInt;
  std::function<void(TObject*, bool)> FSetBool;
  std::function<void(TObject*, double)> FSetFloat;
  std::function<void(TObject*, const QString&)> FSetString;
  std::function<void(TObject*, TDateTime)> FSetDateTime;
  std::function<void(TObject*, const QUuid&)> FSetGuid;
};

template <class T>
class TClassBuilder;

class TClassInfo final {
 public:
  using TFactory = std::function<std::unique_ptr<TObject>()>;

  TClassInfo(QString name, TClass parent, TFactory factory = {});
  TClassInfo(const TClassInfo&) = delete;
  TClassInfo& operator=(const TClassInfo&) = delete;

  // A mapped class: ADescribe(TClassBuilder<T>&) declares the class attributes and properties.
  template <class T, class F>
  static TClassInfo Describe(QString AName, TClass AParent, F&& ADescribe);

  const QString& Name() const { return FName; }
  TClass Parent() const { return FParent; }
  // True for the class itself and for every class derived from AAncestor. The class itself is checked
  // inline before the walk up its ancestors: the typed setters of the reader check every reference they
  // set, nearly always of exactly that class.
  bool InheritsFrom(TClass AAncestor) const { return this == AAncestor || DistanceTo(AAncestor) >= 0; }
  // Number of steps from this class up to AAncestor, -1 when it is not an ancestor.
  int DistanceTo(TClass AAncestor) const;
  bool CanCreate() const { return static_cast<bool>(FFactory); }
  // A new instance; throws std::logic_error for an abstract class.
  std::unique_ptr<TObject> Create() const;

  // Every property, own first, then those of each base class in turn.
  const std::vector<const TPropertyInfo*>& Properties() const { return FProperties; }
  // The properties this class declares itself, in declaration order.
  const std::vector<std::unique_ptr<TPropertyInfo>>& DeclaredProperties() const { return FDeclared; }
  // By exact name among Properties(); nullptr when absent.
  const TPropertyInfo* FindProperty(const QString& AName) const;
  // Class attributes of this very class, in declaration order.
  const std::vector<TOVLAttribute>& Attributes() const { return FAttributes; }
  const TOVLAttribute* FindAttribute(TOVLAttributeKind AKind) const;

  template <class T>
  static TFactory FactoryOf() {
    if constexpr (std::is_abstract_v<T> || !std::is_default_constructible_v<T>)
      return {};
    else
      return [] { return std::unique_ptr<TObject>(new T()); };
  }

 private:
  template <class T>
  friend class TClassBuilder;
  struct TDraft {
    std::vector<TOVLAttribute> Attributes;
    std::vector<std::unique_ptr<TPropertyInfo>> Properties;
  };
  TClassInfo(QString AName, TClass AParent, TFactory AFactory, TDraft ADraft);

  QString FName;
  TClass FParent;
  TFactory FFactory;
  std::vector<TOVLAttribute> FAttributes;
  std::vector<std::unique_ptr<TPropertyInfo>> FDeclared;
  std::vector<const TPropertyInfo*> FProperties;
  QHash<QString, const TPropertyInfo*> FPropertyByName;
};

// Class lookup by name (exchange files and settings name classes by text).
// Filled by the explicit registration functions of each subsystem, never by static initialisers.
class TClassRegistry final {
 public:
  static void Register(TClass AClass);
  static TClass Find(const QString& AName);
};

class TObject {
 public:
  virtual ~TObject() = default;
  static TClass ClassInfo();
  virtual TClass ClassType() const { return ClassInfo(); }
  QString ClassName() const { return ClassType()->Name(); }
  bool InheritsFrom(TClass AClass) const { return ClassType()->InheritsFrom(AClass); }
  template <class T>
  bool Is() const {
    return InheritsFrom(T::ClassInfo());
  }
};

// Declares the class information accessors inside a class body.
#define OVL_CLASS(Name)                                           \
 public:                                                          \
  static TClass ClassInfo();                                      \
  TClass ClassType() const override { return Name::ClassInfo(); } \
                                                                  \
 private:

// Defines ClassInfo() of a class that needs no more than name, parent and factory.
#define OVL_DEFINE_CLASS(Name, Parent)                                                                       \
  TClass Name::ClassInfo() {                                                                                 \
    static const TClassInfo info(QStringLiteral(#Name), Parent::ClassInfo(), TClassInfo::FactoryOf<Name>()); \
    return &info;                                                                                            \
  }

// Checked downcast by class information; nullptr when AObject is not a T.
template <class T>
T* ObjectCast(TObject* AObject) {
  return AObject && AObject->InheritsFrom(T::ClassInfo()) ? static_cast<T*>(AObject) : nullptr;
}
template <class T>
const T* ObjectCast(const TObject* AObject) {
  return AObject && AObject->InheritsFrom(T::ClassInfo()) ? static_cast<const T*>(AObject) : nullptr;
}

// ---- value conversion of the builder ---------------------------------------------------------------

namespace ovl_detail {

template <class V, class = void>
struct TValueTraits;  // a property type the registry does not know: add a specialisation

#define OVL_VALUE_TRAITS(Type, KindName, FromVariantExpr)                                 \
  template <>                                                                             \
  struct TValueTraits<Type> {                                                             \
    static constexpr TPropertyKind Kind = TPropertyKind::KindName;                        \
    static QVariant ToVariant(const Type& AValue) { return QVariant::fromValue(AValue); } \
    static Type FromVariant(const QVariant& v) { return FromVariantExpr; }                \
  };
OVL_VALUE_TRAITS(int, Integer, v.toInt())
OVL_VALUE_TRAITS(qint64, Int64, v.toLongLong())
OVL_VALUE_TRAITS(bool, Boolean, v.toBool())
OVL_VALUE_TRAITS(double, Float, v.toDouble())
OVL_VALUE_TRAITS(QString, String, v.toString())
OVL_VALUE_TRAITS(QByteArray, Blob, v.toByteArray())
OVL_VALUE_TRAITS(QVariant, Variant, v)
#undef OVL_VALUE_TRAITS

QUuid UuidFromVariant(const QVariant& AValue);
TDateTime DateTimeFromVariant(const QVariant& AValue);
int EnumFromVariant(const QVariant& AValue, const QStringList& ANames);

template <>
struct TValueTraits<QUuid> {
  static constexpr TPropertyKind Kind = TPropertyKind::Guid;
  static QVariant ToVariant(const QUuid& AValue) { return QVariant::fromValue(AValue); }
  static QUuid FromVariant(const QVariant& v) { return UuidFromVariant(v); }
};
template <>
struct TValueTraits<TDateTime> {
  static constexpr TPropertyKind Kind = TPropertyKind::DateTime;
  static QVariant ToVariant(const TDateTime& AValue) { return QVariant::fromValue(AValue); }
  static TDateTime FromVariant(const QVariant& v) { return DateTimeFromVariant(v); }
};

template <class V>
constexpr bool IsObjectPointer =
    std::is_pointer_v<V>&& std::is_base_of_v<TObject, std::remove_cv_t<std::remove_pointer_t<V>>>;
template <class V>
using TListOf = std::remove_cv_t<std::remove_pointer_t<std::remove_reference_t<V>>>;
template <class V>
constexpr bool IsListAccess = (std::is_pointer_v<std::remove_reference_t<V>> ||
                               std::is_lvalue_reference_v<V>)&&std::is_base_of_v<IObjectList, TListOf<V>>;

// Writes through a setter method, a callable or a data member pointer.
template <class S, class T, class V>
void Store(const S& ASetter, T& AObject, V&& AValue) {
  if constexpr (std::is_member_object_pointer_v<S>)
    AObject.*ASetter = std::forward<V>(AValue);
  else
    std::invoke(ASetter, AObject, std::forward<V>(AValue));
}

[[noreturn]] void ThrowReadOnly(const QString& AProperty);
[[noreturn]] void ThrowWrongClass(const QString& AProperty, TClass AExpected, TClass AGot);

}  // namespace ovl_detail

// Adds attributes to the property just declared (TClassBuilder::Property); each returns the builder.
template <class T>
class TPropertyBuilder {
 public:
  explicit TPropertyBuilder(TPropertyInfo* AProperty) : FProperty(AProperty) {}

  TPropertyBuilder& PropertyMapping(QString AColumnName) {
    return Column(TOVLAttributeKind::PropertyMapping, AColumnName);
  }
  TPropertyBuilder& IdentProperty(QString AColumnName) {
    return Column(TOVLAttributeKind::IdentProperty, AColumnName);
  }
  TPropertyBuilder& ForeignPropertyDALSupport(QString AColumnName) {
    return Column(TOVLAttributeKind::ForeignPropertyDALSupport, AColumnName);
  }
  TPropertyBuilder& NullableForeignPropertyDALSupport(QString AColumnName) {
    return Column(TOVLAttributeKind::NullableForeignPropertyDALSupport, AColumnName);
  }
  TPropertyBuilder& HierarchyClassifierParentDALSupport(QString AColumnName) {
    return Column(TOVLAttributeKind::HierarchyClassifierParentDALSupport, AColumnName);
  }
  TPropertyBuilder& DetailPropertyDALSupport(QString AColumnName) {
    return Column(TOVLAttributeKind::DetailPropertyDALSupport, AColumnName);
  }
  TPropertyBuilder& OnDemand() { return Flag(TOVLAttributeKind::OnDemand); }
  TPropertyBuilder& ParentRecordField() { return Flag(TOVLAttributeKind::ParentRecordField); }
  TPropertyBuilder& UndoField() { return Flag(TOVLAttributeKind::UndoField); }
  TPropertyBuilder& UndoListField() { return Flag(TOVLAttributeKind::UndoListField); }

  // A many-to-many link table; AAddProc is the owner's method named AProcName that adds one linked
  // item, and its parameter type is the linked item class.
  template <class L>
  TPropertyBuilder& ClassifierLinkDalSupport(QString ATableName, QString AIDColumnName,
                                             QString ALinkedIDColumnName, QString AProcName,
                                             void (T::*AAddProc)(L*)) {
    TOVLAttribute& a = Add(TOVLAttributeKind::ClassifierLinkDalSupport);
    a.TableName = std::move(ATableName);
    a.ColumnName = std::move(AIDColumnName);
    a.LinkedIDColumnName = std::move(ALinkedIDColumnName);
    a.ProcName = std::move(AProcName);
    a.LinkedTypeRef = &L::ClassInfo;
    QString property = FProperty->FName;
    a.AddProc = [AAddProc, property](TObject* AOwner, TObject* ALinked) {
      L* linked = ObjectCast<L>(ALinked);
      if (ALinked && !linked) ovl_detail::ThrowWrongClass(property, L::ClassInfo(), ALinked->ClassType());
      (static_cast<T*>(AOwner)->*AAddProc)(linked);
    };
    return *this;
  }
  template <class B>
  TPropertyBuilder& LinkedWithClassifier() {
    Add(TOVLAttributeKind::LinkedWithClassifier).ClassifierClassRef = &B::ClassInfo;
    return *this;
  }
  TPropertyBuilder& LinkType(TOVLLinkType ALinkType) {
    Add(TOVLAttributeKind::LinkType).LinkType = ALinkType;
    return *this;
  }
  TPropertyBuilder& PropertyInfo(QString APropertyDescription, int AVisibleOrder, int ASortAsType = 0,
                                 QString AMappedProperty = {}, QString AChildImportConflictClassName = {},
                                 QString AGroup = {}) {
    TOVLAttribute& a = Add(TOVLAttributeKind::PropertyInfo);
    a.PropertyDescription = std::move(APropertyDescription);
    a.VisibleOrder = AVisibleOrder;
    a.SortAsType = ASortAsType;
    a.MappedProperty = std::move(AMappedProperty);
    a.ChildImportConflictClassName = std::move(AChildImportConflictClassName);
    a.Group = std::move(AGroup);
    return *this;
  }
  TPropertyBuilder& ExportConflict(QString AMappedProperty) {
    Add(TOVLAttributeKind::ExportConflict).MappedProperty = std::move(AMappedProperty);
    return *this;
  }
  TPropertyBuilder& PropertyName(QString AName) {
    Add(TOVLAttributeKind::PropertyName).Name = std::move(AName);
    return *this;
  }
  TPropertyBuilder& ClassifierXMLImport(QString ANodeName) {
    Add(TOVLAttributeKind::ClassifierXMLImport).NodeName = std::move(ANodeName);
    return *this;
  }
  TPropertyBuilder& ClassifierXMLImportLinkedObject(QString ANodeName, QString AKeyProperty) {
    TOVLAttribute& a = Add(TOVLAttributeKind::ClassifierXMLImportLinkedObject);
    a.NodeName = std::move(ANodeName);
    a.KeyProperty = std::move(AKeyProperty);
    return *this;
  }

  // A TDateTime property that holds a date only.
  TPropertyBuilder& AsDate() {
    if (FProperty->FKind != TPropertyKind::DateTime)
      throw std::logic_error("AsDate on a property that is no TDateTime");
    FProperty->FKind = TPropertyKind::Date;
    return *this;
  }
  // The names of an enumeration's values, by ordinal.
  TPropertyBuilder& EnumNames(QStringList ANames) {
    FProperty->FEnumNames = std::move(ANames);
    return *this;
  }

 private:
  TOVLAttribute& Add(TOVLAttributeKind AKind) {
    FProperty->FAttributes.push_back(TOVLAttribute(AKind));
    return FProperty->FAttributes.back();
  }
  TPropertyBuilder& Column(TOVLAttributeKind AKind, QString& AColumnName) {
    Add(AKind).ColumnName = std::move(AColumnName);
    return *this;
  }
  TPropertyBuilder& Flag(TOVLAttributeKind AKind) {
    Add(AKind);
    return *this;
  }
  TPropertyInfo* FProperty;
};

// Declares the class attributes and the properties of class T (see the header comment).
template <class T>
class TClassBuilder {
 public:
  TClassBuilder& ClassifierDALSupport(QString ATableName) {
    return Table(TOVLAttributeKind::ClassifierDALSupport, ATableName);
  }
  TClassBuilder& ClassifierItemDALSupport(QString ATableName) {
    return Table(TOVLAttributeKind::ClassifierItemDALSupport, ATableName);
  }
  TClassBuilder& HierarchyClassifierDALSupport(QString ATableName) {
    return Table(TOVLAttributeKind::HierarchyClassifierDALSupport, ATableName);
  }
  TClassBuilder& HierarchyClassifierItemDALSupport(QString ATableName) {
    return Table(TOVLAttributeKind::HierarchyClassifierItemDALSupport, ATableName);
  }
  template <class B>
  TClassBuilder& ForeignClassifierNotUpdated() {
    TOVLAttribute a(TOVLAttributeKind::ForeignClassifierNotUpdated);
    a.ClassifierClassRef = &B::ClassInfo;
    FDraft.Attributes.push_back(std::move(a));
    return *this;
  }
  TClassBuilder& SortOrderDALSupport(QString AFieldName) {
    TOVLAttribute a(TOVLAttributeKind::SortOrderDALSupport);
    a.FieldName = std::move(AFieldName);
    FDraft.Attributes.push_back(std::move(a));
    return *this;
  }

  // A property read by AGetter and, unless ASetter is nullptr, written by ASetter. Getters and setters
  // are member function pointers, data member pointers or callables taking const T& / T&.
  //  - getter returning R* (R a TObject class), setter taking R*: a reference (Object);
  //  - getter returning L* or L& (L an IObjectList class with `using TItem = ...`): a list, read-only;
  //  - getter returning an enum: Enumeration (declare names with EnumNames);
  //  - otherwise int, qint64, bool, double, QString, QUuid, QByteArray, QVariant, TDateTime.
  template <class G, class S = std::nullptr_t>
  TPropertyBuilder<T> Property(QString AName, G AGetter, S ASetter = nullptr) {
    using R = std::invoke_result_t<G, const T&>;
    using V = std::remove_cvref_t<R>;
    auto p = std::unique_ptr<TPropertyInfo>(new TPropertyInfo());
    p->FName = AName;
    if constexpr (ovl_detail::IsListAccess<R>) {
      static_assert(std::is_same_v<S, std::nullptr_t>, "list properties are read-only");
      using L = ovl_detail::TListOf<R>;
      p->FKind = TPropertyKind::List;
      p->FValueClass = &L::TItem::ClassInfo;
      p->FGetList = [AGetter](const TObject* o) -> IObjectList* {
        if constexpr (std::is_pointer_v<std::remove_reference_t<R>>)
          return std::invoke(AGetter, *static_cast<const T*>(o));
        else
          return &std::invoke(AGetter, *static_cast<const T*>(o));
      };
      auto getList = p->FGetList;
      p->FGet = [getList](const TObject* o) { return QVariant::fromValue(getList(o)); };
    } else if constexpr (ovl_detail::IsObjectPointer<V>) {
      using O = std::remove_cv_t<std::remove_pointer_t<V>>;
      p->FKind = TPropertyKind::Object;
      p->FValueClass = &O::ClassInfo;
      p->FGetObject = [AGetter](const TObject* o) -> TObject* {
        return const_cast<O*>(std::invoke(AGetter, *static_cast<const T*>(o)));
      };
      auto getObject = p->FGetObject;
      p->FGet = [getObject](const TObject* o) { return QVariant::fromValue(getObject(o)); };
      if constexpr (!std::is_same_v<S, std::nullptr_t>) {
        p->FSetObject = [ASetter, AName](TObject* o, TObject* AValue) {
          O* value = ObjectCast<O>(AValue);
          if (AValue && !value) ovl_detail::ThrowWrongClass(AName, O::ClassInfo(), AValue->ClassType());
          ovl_detail::Store(ASetter, *static_cast<T*>(o), value);
        };
        p->FSetObjectOfClass = [ASetter](TObject* o, TObject* AValue) {
          ovl_detail::Store(ASetter, *static_cast<T*>(o), static_cast<O*>(AValue));
        };
        auto setObject = p->FSetObject;
        p->FSet = [setObject](TObject* o, const QVariant& AValue) { setObject(o, AValue.value<TObject*>()); };
      }
    } else if constexpr (std::is_enum_v<V>) {
      p->FKind = TPropertyKind::Enumeration;
      p->FGet = [AGetter](const TObject* o) {
        return QVariant(static_cast<int>(std::invoke(AGetter, *static_cast<const T*>(o))));
      };
      if constexpr (!std::is_same_v<S, std::nullptr_t>) {
        TPropertyInfo* self = p.get();
        p->FSet = [ASetter, self](TObject* o, const QVariant& AValue) {
          ovl_detail::Store(ASetter, *static_cast<T*>(o),
                            static_cast<V>(ovl_detail::EnumFromVariant(AValue, self->FEnumNames)));
        };
      }
    } else {
      using Traits = ovl_detail::TValueTraits<V>;
      p->FKind = Traits::Kind;
      p->FGet = [AGetter](const TObject* o) {
        return Traits::ToVariant(std::invoke(AGetter, *static_cast<const T*>(o)));
      };
      if constexpr (!std::is_same_v<S, std::nullptr_t>) {
        p->FSet = [ASetter](TObject* o, const QVariant& AValue) {
          ovl_detail::Store(ASetter, *static_cast<T*>(o), Traits::FromVariant(AValue));
        };
        auto typed = [ASetter](TObject* o, const V& AValue) {
          ovl_detail::Store(ASetter, *static_cast<T*>(o), AValue);
        };
        if constexpr (std::is_same_v<V, int>)
          p->FSetInt = typed;
        else if constexpr (std::is_same_v<V, bool>)
          p->FSetBool = typed;
        else if constexpr (std::is_same_v<V, double>)
          p->FSetFloat = typed;
        else if constexpr (std::is_same_v<V, QString>)
          p->FSetString = typed;
        else if constexpr (std::is_same_v<V, TDateTime>)
          p->FSetDateTime = typed;
        else if constexpr (std::is_same_v<V, QUuid>)
          p->FSetGuid = typed;
      }
    }
    FDraft.Properties.push_back(std::move(p));
    return TPropertyBuilder<T>(FDraft.Properties.back().get());
  }

 private:
  friend class TClassInfo;
  TClassBuilder& Table(TOVLAttributeKind AKind, QString& ATableName) {
    TOVLAttribute a{AKind};
    a.TableName = std::move(ATableName);
    FDraft.Attributes.push_back(std::move(a));
    return *this;
  }
  TClassInfo::TDraft FDraft;
};

template <class T, class F>
TClassInfo TClassInfo::Describe(QString AName, TClass AParent, F&& ADescribe) {
  static_assert(std::is_base_of_v<TObject, T>);
  TClassBuilder<T> builder;
  ADescribe(builder);
  return TClassInfo(std::move(AName), AParent, FactoryOf<T>(), std::move(builder.FDraft));
}
