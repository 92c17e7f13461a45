#pragma once

// Link crawling over items: a builder registers, per item class, how to get from an item to the item it
// is linked to (a function to its device, a device to its energy object, a tree item to its parent); the
// crawler it builds yields the chain of linked items of any item, nearest first, optionally only those a
// filter accepts.
//
//   auto builder = TGraphService<TBaseClassifierItem>::Create();
//   builder->AddNodeLinkFunction(TOVLSecondEquipment::ClassInfo(), toDevice);
//   builder->AddNodeLinkFunction(TOVLSecondEquipmentPanel::ClassInfo(), toEnergyObject);
//   builder->SetNodeFiltrationFunction(isEnergyObject);
//   auto links = builder->Build()->GetLinksEnumerator(function);
//   while (links->MoveNext()) use(links->GetCurrent());
//
// T is a TObject class (items are T*). Built on one thread at a time; no locks.

#include "Common/CollectionsU.h"
#include "Common/OVLClassInfoU.h"
#include "Common/OVLExceptionsU.h"

#include <QList>
#include <QSet>
#include <QString>

#include <functional>
#include <memory>
#include <utility>

template <class T>
using TGetLinkedItemFunction = std::function<T*(T* AnItem)>;
template <class T>
using TTryGetLinkedItemFunction = std::function<bool(T* AnItem, T*& AResult)>;
template <class T>
using TMatchFunc = std::function<bool(T* AnItem)>;
template <class T>
using TSearchingFunction = std::function<bool(T* AnItem)>;

template <class T>
class IGraphCrawler {
 public:
  virtual ~IGraphCrawler() = default;
  // The linked items after AItem, nearest first (never AItem itself).
  virtual std::shared_ptr<IEnumerator<T*>> GetLinksEnumerator(T* AItem) const = 0;
  // The next linked item (the filter's first accepted one when a filter is set); False and none at the end.
  virtual bool TryGetLinkedItem(T* AItem, T*& AResult) const = 0;
};

template <class T>
class ICrawlerBuilder {
 public:
  virtual ~ICrawlerBuilder() = default;
  // A crawler over a copy of what is registered now.
  virtual std::shared_ptr<IGraphCrawler<T>> Build() const = 0;
  // A class registered twice raises "Для класса %s уже задана функция связи".
  virtual void AddNodeLinkFunction(TClass AClass, TGetLinkedItemFunction<T> AFunction) = 0;
  virtual void SetNodeFiltrationFunction(TMatchFunc<T> AMatchFunc) = 0;
};

template <class T>
class TRelationEnumerator final : public IEnumerator<T*> {
 public:
  TRelationEnumerator(TTryGetLinkedItemFunction<T> AMoveNextFunction, T* AStart)
      : FMoveNextFunction(std::move(AMoveNextFunction)), FStart(AStart), FCurrent(AStart) {}
  bool MoveNext() override {
    T* next = nullptr;
    const bool result = FCurrent && FMoveNextFunction(FCurrent, next);
    FCurrent = result ? next : nullptr;
    return result;
  }
  void Reset() override { FCurrent = FStart; }
  T* GetCurrent() const override { return FCurrent; }
  T* GetCurrentGeneric() const { return FCurrent; }

 private:
  TTryGetLinkedItemFunction<T> FMoveNextFunction;
  T* FStart;
  T* FCurrent;
};

template <class T>
class TGraphCrawler final : public IGraphCrawler<T> {
 public:
  explicit TGraphCrawler(TTryGetLinkedItemFunction<T> ATryGetRelatedItemFunction)
      : FTryGetRelatedItemFunction(std::move(ATryGetRelatedItemFunction)) {}
  std::shared_ptr<IEnumerator<T*>> GetLinksEnumerator(T* AItem) const override {
    return std::make_shared<TRelationEnumerator<T>>(FTryGetRelatedItemFunction, AItem);
  }
  bool TryGetLinkedItem(T* AItem, T*& AResult) const override {
    return FTryGetRelatedItemFunction(AItem, AResult);
  }

 private:
  TTryGetLinkedItemFunction<T> FTryGetRelatedItemFunction;
};

template <class T>
class TGraphService final : public ICrawlerBuilder<T> {
 public:
  using TRelation = std::pair<TClass, TGetLinkedItemFunction<T>>;

  static std::shared_ptr<ICrawlerBuilder<T>> Create() { return std::make_shared<TGraphService<T>>(); }

  std::shared_ptr<IGraphCrawler<T>> Build() const override {
    auto step = [relations = FRelationFunctions](T* AItem, T*& AResult) {
      AResult = nullptr;
      if (!AItem) return false;
      for (const TRelation& relation : relations)
        if (AItem->InheritsFrom(relation.first)) {
          AResult = relation.second(AItem);
          return AResult != nullptr;
        }
      return false;
    };
    if (!FFiltrationFunction) return std::make_shared<TGraphCrawler<T>>(step);
    return std::make_shared<TGraphCrawler<T>>([step, filter = FFiltrationFunction](T* AItem, T*& AResult) {
      QSet<const T*> visited{AItem};  // a link cycle ends the chain instead of looping
      T* current = AItem;
      T* next = nullptr;
      while (step(current, next) && !visited.contains(next)) {
        if (filter(next)) {
          AResult = next;
          return true;
        }
        visited.insert(next);
        current = next;
      }
      AResult = nullptr;
      return false;
    });
  }

  void AddNodeLinkFunction(TClass AClass, TGetLinkedItemFunction<T> AFunction) override {
    for (const TRelation& relation : FRelationFunctions)
      if (relation.first == AClass)
        throw Exception(QStringLiteral("Для класса %1 уже задана функция связи").arg(AClass->Name()));
    // A class goes before every ancestor registered earlier, so the most derived function wins.
    for (qsizetype i = 0; i < FRelationFunctions.size(); ++i)
      if (AClass->InheritsFrom(FRelationFunctions.at(i).first)) {
        FRelationFunctions.insert(i, {AClass, std::move(AFunction)});
        return;
      }
    FRelationFunctions.append({AClass, std::move(AFunction)});
  }

  void SetNodeFiltrationFunction(TMatchFunc<T> AMatchFunc) override {
    FFiltrationFunction = std::move(AMatchFunc);
  }

 private:
  QList<TRelation> FRelationFunctions;
  TMatchFunc<T> FFiltrationFunction;
};
