#pragma once

// Small helpers for the reference-book tests: named items of flat and tree books behind one interface.

#include "Classifiers/BaseClassifierU.h"
#include "Classifiers/OVLBaseNameClassifierU.h"
#include "Classifiers/OVLBaseNameHierarchyClassifierU.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <ostream>

// Readable texts in failure messages.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& AValue, std::ostream* AStream) {
  *AStream << '"' << AValue.toStdString() << '"';
}
QT_END_NAMESPACE

inline void SetItemShortName(TBaseClassifierItem* AnItem, const QString& AValue) {
  if (auto* flat = ObjectCast<TBaseNameClassifierItem>(AnItem))
    flat->SetShortName(AValue);
  else
    ObjectCast<TBaseNameHierarchyClassifierItem>(AnItem)->SetShortName(AValue);
}

inline QString ItemShortName(const TBaseClassifierItem* AnItem) {
  if (const auto* flat = ObjectCast<TBaseNameClassifierItem>(AnItem)) return flat->GetShortName();
  return ObjectCast<TBaseNameHierarchyClassifierItem>(AnItem)->GetShortName();
}

// A new root (tree book) or item (flat book) with that short name.
inline TBaseClassifierItem* AddNamedItem(TBaseClassifier& ABook, const QString& AShortName) {
  TBaseClassifierItem* item = nullptr;
  if (auto* tree = ObjectCast<TBaseHierarchyClassifier>(&ABook))
    item = tree->AddRootItem();
  else
    item = ABook.Add();
  SetItemShortName(item, AShortName);
  return item;
}

inline TBaseClassifierItem* AddNamedChild(TBaseClassifierItem* AParent, const QString& AShortName) {
  TBaseClassifierItem* child = static_cast<TBaseHierarchyClassifierItem*>(AParent)->AddChild();
  SetItemShortName(child, AShortName);
  return child;
}

template <class TBook>
std::unique_ptr<TBaseClassifier> NewBook() {
  return std::make_unique<TBook>();
}
