/*
 * Passes requests from screens to the main window through one shared object, so that a screen
 * needs no pointer to the window. The window registers its implementations, and the calls are
 * forwarded to them; a call with nothing registered throws an assertion error. Navigation also
 * uses the classifiers controller to find the item and the page form controller to find its page.
 */
#include "Shell/OVLMenuServiceU.h"

#include "EventCards/OVLEventCardClassifierU.h"
#include "OVLUndoControllerU.h"
#include "Shell/OVLPageFormControllerU.h"

using namespace Qt::StringLiterals;

namespace {

class TMenuServiceImpl final : public IApplicationCloseControl,
                               public IUIMenuServiceRegistrator,
                               public IUIMenuControl,
                               public INavigationService {
 public:
  void RegisterApplicationCloseControl(IApplicationCloseControl* AnImpl) override {
    // Null is accepted at any time, which is how a window withdraws. A second implementation is
    // refused instead of silently replacing the first.
    if (AnImpl && FApplicationCloseControl)
      throw EAssertionFailed(u"Реализация управления закрытием приложения уже зарегистрирована."_s);
    FApplicationCloseControl = AnImpl;
  }
  void RegisterUIMenuControl(IUIMenuControl* AnImpl) override {
    if (AnImpl && FUIMenuControl)
      throw EAssertionFailed(u"Реализация управления меню уже зарегистрирована."_s);
    FUIMenuControl = AnImpl;
  }
  void RegisterUIMenuNavigation(IUIMenuNavigation* AnImpl) override {
    if (AnImpl && FUIMenuNavigation)
      throw EAssertionFailed(u"Реализация навигации по меню уже зарегистрирована."_s);
    FUIMenuNavigation = AnImpl;
  }
  void EnableClose(bool AnEnabled) override {
    if (!FApplicationCloseControl)
      throw EAssertionFailed(u"Реализация управления закрытием приложения не зарегистрирована."_s);
    FApplicationCloseControl->EnableClose(AnEnabled);
  }
  void EnableMenu(bool AnEnabled) override {
    if (!FUIMenuControl) throw EAssertionFailed(u"Реализация управления меню не зарегистрирована."_s);
    FUIMenuControl->EnableMenu(AnEnabled);
  }
  void NavigateTo(TBaseClassifierItem* AnItem) override;

 private:
  IApplicationCloseControl* FApplicationCloseControl = nullptr;
  IUIMenuControl* FUIMenuControl = nullptr;
  IUIMenuNavigation* FUIMenuNavigation = nullptr;
};

void TMenuServiceImpl::NavigateTo(TBaseClassifierItem* AnItem) {
  if (!FUIMenuNavigation)
    throw EAssertionFailed(
        u"Реализация навигации невозможна пока не зарегистрирована реализация навигации по меню."_s);
  if (!AnItem || !AnItem->GetClassifier()) return;
  TClass bookClass = AnItem->GetClassifier()->ClassType();
  TBaseClassifierItem* item = AnItem;
  // A sub-card opens its event card on the events page.
  if (auto* card = ObjectCast<TOVLBaseCard>(AnItem); card && !ObjectCast<TOVLEventCard>(AnItem)) {
    // The class has to change together with the item, because the book and the page below are both
    // looked up by it. For a sub-card that gives the event card's book and page.
    item = card->GetEventCard();
    bookClass = TOVLEventCards::ClassInfo();
  }
  TBaseClassifier* book = ClassifiersController()->Get(bookClass);
  // The item is looked up again by id, so the page receives the object its own book holds. When
  // the book has no such id the result is null, and the page is opened all the same.
  TBaseClassifierItem* current = book && item ? book->GetItemByID(item->GetID()) : nullptr;
  TCustomPageForm* page = OVLPageFormController()->GetPageByServicedClass(bookClass);
  if (!page) return;
  // The page is opened before the item is selected in it, because opening refreshes the page's
  // data and views.
  FUIMenuNavigation->NavigateByItemObject(page);
  if (auto* classifierPage = dynamic_cast<TCustomClassifierPageForm*>(page))
    classifierPage->NavigateTo(current);
}

TMenuServiceImpl& Service() {
  // The accessors below return different interfaces of this one object, so what is registered
  // through one is seen through the others.
  static TMenuServiceImpl service;
  return service;
}

}  // namespace

IApplicationCloseControl* OVLApplicationCloseControl() { return &Service(); }
IUIMenuControl* OVLIUIMenuControl() { return &Service(); }
INavigationService* OVLNavigationService() { return &Service(); }
IUIMenuServiceRegistrator* OVLUIMenuServiceRegistrator() { return &Service(); }
