#pragma once

// The broadcaster of linked records: every window with a linked-items panel registers the panel, and
// the reference-book screens tell the broadcaster to show or hide the records that refer to an item,
// without knowing which windows are open. Window thread only.
//
//   class TLinkedItemsPanel final : public QWidget, public IClassifierItemLinksDisplayServiceImpl { ... };
//   auto panel = std::make_shared<TLinkedItemsPanelService>(panelWidget);
//   ClassifierItemLinksDisplayController()->RegisterDisplayService(panel);   // when the window opens
//   ClassifierItemLinksDisplayController()->Show(item, linkedItems);         // every panel shows them
//   ClassifierItemLinksDisplayController()->UnRegisterDisplayService(panel); // when it hides or closes

#include "Common/CollectionsU.h"
#include "Common/CommonClassesU.h"

#include <QList>

#include <memory>

class TBaseClassifierItem;

// A linked-items panel.
class IClassifierItemLinksDisplayServiceImpl {
 public:
  virtual ~IClassifierItemLinksDisplayServiceImpl() = default;
  // Fill the panel with the items that refer to AnItem and show it.
  virtual void DoShowItems(TBaseClassifierItem* AnItem, const QList<TBaseClassifierItem*>& ALinkedItems) = 0;
  virtual void DoHideItems() = 0;
};

using IClassifierItemLinksDisplayService = std::shared_ptr<IClassifierItemLinksDisplayServiceImpl>;

class TClassifierItemLinksDisplayController final : public TBaseSingleton {
  OVL_SINGLETON(TClassifierItemLinksDisplayController)
 public:
  // Appends the panel unless it is registered already.
  void RegisterDisplayService(const IClassifierItemLinksDisplayService& AService);
  // Removes the panel; nothing when it is not registered.
  void UnRegisterDisplayService(const IClassifierItemLinksDisplayService& AService);
  int ServiceCount() const;
  // Every panel registered now, in registration order.
  void Show(TBaseClassifierItem* AnItem, const QList<TBaseClassifierItem*>& ALinkedItems);
  void Hide();

 protected:
  TClassifierItemLinksDisplayController() = default;
  void InitializeInstance() override;
  void FinalizeInstance() override;

 private:
  // A copy of the list: a panel may unregister itself while it is told to hide.
  QList<IClassifierItemLinksDisplayService> Snapshot() const;

  IInterfaceList<IClassifierItemLinksDisplayServiceImpl> FServices;
};

TClassifierItemLinksDisplayController* ClassifierItemLinksDisplayController();
