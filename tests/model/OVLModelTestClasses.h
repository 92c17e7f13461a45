#pragma once

// Small test-only books: a flat named book with a case-blind unique short name, a tree book whose
// roots must be unique, a sorted tree, a GUID book and a detail book; and a storage that records calls.

#include "Classifiers/BaseDetailClassesU.h"
#include "Classifiers/OVLBaseNameClassifierU.h"
#include "Classifiers/OVLBaseNameHierarchyClassifierU.h"
#include "Common/OVLExceptionsU.h"
#include "Common/OVLObjectStorageU.h"

#include <QStringList>

class TTestItem : public TBaseNameClassifierItem {
  OVL_CLASS(TTestItem)
 public:
  void SetShortName(const QString& AValue) override {
    CheckUniqueShortName(AValue, TShortNameComparison::CaseBlind, TShortNameScope::AllItems, true,
                         QStringLiteral("Тест \"") + AValue + QStringLiteral("\" уже существует."));
    StoreShortName(AValue);
  }
  QString GetItemName() const override { return QStringLiteral("Тестовый элемент"); }
};

class TTestBook : public TBaseNameClassifier {
  OVL_CLASS(TTestBook)
 public:
  TClass GetItemClass() const override { return TTestItem::ClassInfo(); }
  QString GetClassifierName() const override { return QStringLiteral("Тестовый справочник"); }
};

// Same item class, another book class.
class TOtherTestBook final : public TTestBook {
  OVL_CLASS(TOtherTestBook)
};

class TTestTreeItem final : public TBaseNameHierarchyClassifierItem {
  OVL_CLASS(TTestTreeItem)
 public:
  void SetShortName(const QString& AValue) override {
    CheckUniqueShortName(AValue, TShortNameComparison::LatinCaseBlind, TShortNameScope::RootItems, true,
                         QStringLiteral("Корень \"") + AValue + QStringLiteral("\" уже существует."));
    StoreShortName(AValue);
  }
};

class TTestTreeBook final : public TBaseNameHierarchyClassifier {
  OVL_CLASS(TTestTreeBook)
 public:
  TClass GetItemClass() const override { return TTestTreeItem::ClassInfo(); }
};

class TTestSortedBook final : public TBaseSortedNameHierarchyClassifier {
  OVL_CLASS(TTestSortedBook)
};

class TTestGuidItem final : public TBaseNameClassifierItemWithGuid {
  OVL_CLASS(TTestGuidItem)
};
class TTestDerivedGuidItem final : public TBaseNameClassifierItemWithGuid {
  OVL_CLASS(TTestDerivedGuidItem)
};

class TTestDetailItem final : public TBaseDetailClassifierItem {
  OVL_CLASS(TTestDetailItem)
};

class TTestDetailBook final : public TBaseDetailClassifier<TTestDetailItem> {
  OVL_CLASS(TTestDetailBook)
};

// Records every read and save; an item's save sees its modified flag at that moment.
class TRecordingStorage final : public IClassifierStorage {
 public:
  void ReadObject(TObject* AObject) override { Calls.append(QStringLiteral("read ") + AObject->ClassName()); }
  void SaveObject(TObject* AObject, bool) override {
    QString text = QStringLiteral("save ") + AObject->ClassName();
    if (auto* item = ObjectCast<TBaseClassifierItem>(AObject))
      text +=
          QStringLiteral(" modified=") + (item->GetModified() ? QStringLiteral("1") : QStringLiteral("0"));
    Calls.append(text);
  }
  QStringList Calls;
};

// Registers the test books for one test and frees them afterwards.
class TScopedTestBooks final {
 public:
  TScopedTestBooks();
  ~TScopedTestBooks();
  TTestBook* Book() const;
  TTestTreeBook* Tree() const;
};
