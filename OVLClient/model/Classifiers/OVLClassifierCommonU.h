#pragma once

// Pieces shared by the reference books: the actual flag of items that can be retired, and the
// uniqueness rule of keys as it holds both for edits and while books are filled from the database.
//
//   void TOVLExecution::SetShortName(const QString& AValue) {
//     OVLCheckUniqueShortName(this, AValue, TShortNameComparison::CaseBlind, TShortNameScope::AllItems,
//                             true, u"Исполнение \""_s + AValue + u"\" уже существует."_s);
//     StoreShortName(AValue);
//   }
//
// An edit that repeats a taken key is refused with EOVLDBUniqueConstraint. While the storage fills
// books (inside a TClassifierLoadingScope) a repeated key is what the database holds: refusing it would
// leave the field empty in memory and the next save would overwrite the stored value, so the value is
// kept and the duplicate is written to the application log once.
//
// Window thread only.

#include "Classifiers/BaseClassifierU.h"
#include "Common/OVLExceptionsU.h"

#include <QString>

// Items that can be retired; screens and popups hide items that are not actual. Items without the
// interface count as actual.
class IActuable {
 public:
  virtual ~IActuable() = default;
  virtual bool GetActual() const = 0;
};

// An item of TBase that can be retired; a new item is actual when AActualAtCreation. The flag is read
// and written without checks; the item class copies it in its Assign and decides whether IsEqual
// compares it.
template <class TBase, bool AActualAtCreation>
class TOVLActuableItem : public TBase, public IActuable {
 public:
  bool GetActual() const override { return FActual; }
  void SetActual(bool AValue) { FActual = AValue; }

 protected:
  bool FActual = AActualAtCreation;
};

// What every book over one item class repeats: the item class, and its items typed (a tree book's
// GetItem counts the root items). The book class itself keeps its own descriptor and texts:
//
//   class TOVLExecutions final : public TOVLClassifierOf<TOVLExecution, TBaseNameClassifier> { ... };
template <class TItem, class TBase>
class TOVLClassifierOf : public TBase {
 public:
  TClass GetItemClass() const override { return TItem::ClassInfo(); }
  TItem* GetItem(int AIndex) const { return static_cast<TItem*>(TBaseClassifier::GetItem(AIndex)); }
};

// Both none, or both set and equal by the left item's IsEqual: how item values compare references.
inline bool OVLSameValue(const TBaseClassifierItem* ALeft, const TBaseClassifierItem* ARight) {
  if (!ALeft || !ARight) return ALeft == ARight;
  return ALeft->IsEqual(ARight);
}

// Marks the filling of books from storage; scopes nest. A repeated key is logged once per outermost
// scope (one read of the database, the nested reads of referenced books included).
class TClassifierLoadingScope final {
 public:
  TClassifierLoadingScope();
  ~TClassifierLoadingScope();
  TClassifierLoadingScope(const TClassifierLoadingScope&) = delete;
  TClassifierLoadingScope& operator=(const TClassifierLoadingScope&) = delete;
};

bool OVLIsClassifierLoading();

// A key of AnItem that another item already holds: EOVLDBUniqueConstraint(AMessage); while loading,
// logs AMessage (once per book and message in a read) and returns so the caller stores the value.
void OVLRefuseDuplicate(const TBaseClassifierItem* AnItem, const QString& AMessage);

// The short-name rule: nothing when AHonourNoCheckFlag and the item's no-check flag is set, when AValue
// equals the stored short name exactly or when the item has no book; otherwise OVLRefuseDuplicate when
// another item of the book's scope matches AValue under AComparison.
void OVLCheckUniqueShortName(const TBaseClassifierItem* AnItem, const QString& AValue,
                             TShortNameComparison AComparison, TShortNameScope AScope,
                             bool AHonourNoCheckFlag, const QString& AMessage);

// The message of a taken short name: ALeadText, the value, then "\" уже существует.".
QString OVLUniqueShortNameMessage(const QString& ALeadText, const QString& AValue);

// A number in its shortest text form ("110", "0.4", "110.5"), "." as the decimal separator.
QString OVLNumberToText(double AValue);

// The source of an Assign as the item's own class; EConvertError for an item of another class.
template <class T>
const T& OVLAssignSource(const TBaseClassifierItem& ASource) {
  const T* source = ObjectCast<T>(&ASource);
  if (!source)
    throw EConvertError(
        QStringLiteral("Invalid class typecast: %1 to %2").arg(ASource.ClassName(), T::ClassInfo()->Name()));
  return *source;
}
