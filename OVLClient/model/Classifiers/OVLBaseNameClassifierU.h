#pragma once

// Named flat items and books: a full name and a short name (the column "Identifier", the key of exchange
// files), optionally a GUID. A book that wants its short names unique overrides SetShortName:
//
//   void TOVLExecution::SetShortName(const QString& AValue) {
//     CheckUniqueShortName(AValue, TShortNameComparison::CaseBlind, TShortNameScope::AllItems, true,
//                          u"Исполнение \""_s + AValue + u"\" уже существует."_s);
//     StoreShortName(AValue);
//   }

#include "Classifiers/BaseClassifierU.h"

#include <QUuid>

class TBaseNameClassifierItem : public TBaseClassifierItem {
  OVL_CLASS(TBaseNameClassifierItem)
 public:
  // The base assign, then the name and the source's GetShortName (straight into the fields: copying
  // never runs a uniqueness check). The source must be a named item.
  void Assign(const TBaseClassifierItem& ASource) override;
  bool IsEqual(const TBaseClassifierItem* AValue) const override;
  bool IsRequiredFieldFilling() const override;
  QString ConvertToString() const override { return FShortName; }  // the stored short name
  QString GetStoredShortName() const override { return FShortName; }

  // Item classes may derive the short name otherwise.
  virtual QString GetShortName() const { return FShortName; }
  virtual void SetShortName(const QString& AValue) { StoreShortName(AValue); }
  const QString& GetName() const { return FName; }
  virtual void SetName(const QString& AValue) { FName = AValue; }

 protected:
  // Stores the short name without any check and keeps the book's indexes current.
  void StoreShortName(const QString& AValue);

 private:
  QString FName;
  QString FShortName;
};

class TBaseNameClassifierItemWithGuid : public TBaseNameClassifierItem {
  OVL_CLASS(TBaseNameClassifierItemWithGuid)
 public:
  TBaseNameClassifierItemWithGuid();  // draws a new GUID
  // Also copies the GUID; EConvertError when the source has none.
  void Assign(const TBaseClassifierItem& ASource) override;
  const QUuid& GetGUID() const { return FGUID; }
  void SetGUID(const QUuid& AValue) { FGUID = AValue; }
  // Braced, upper-case.
  QString GetGUIDAsString() const;

 private:
  QUuid FGUID;
};

class TBaseNameClassifier : public TBaseClassifier {
  OVL_CLASS(TBaseNameClassifier)
 public:
  TClass GetItemClass() const override;
  TBaseNameClassifierItem* GetItem(int AIndex) const {
    return static_cast<TBaseNameClassifierItem*>(TBaseClassifier::GetItem(AIndex));
  }
};

// Null-safe name helpers: "Не определено" (or ADefaultValue) for none.
QString GetShortNameSafe(const TBaseNameClassifierItem* AItem, const QString& ADefaultValue);
QString GetShortNameSafe(const TBaseNameClassifierItem* AItem);
QString GetNameSafe(const TBaseNameClassifierItem* AItem);
