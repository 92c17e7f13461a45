/*
 * Implements the settings pages of a report: their delayed refresh, the passing of changes between
 * them, and the registry that creates them by type. A stale flag drives the refresh: resets and
 * changes raise it, and UpdateControls does the work and lowers it. A changeable page calls its
 * subscribers, and a dependent page subscribes to those it follows, marks itself stale and passes
 * the change on. A form creates its pages first, then wires them, and can afterwards reset or
 * validate them as one list.
 */
#include "Reports/OVLBaseReportSettingsPageU.h"

#include "Common/OVLCoreU.h"
#include "OVLUndoRecordsU.h"
#include "platform/db/OVLDbConnection.h"  // the core holds a connection

#include <QLayout>
#include <QVBoxLayout>

OVL_DEFINE_CLASS(TBaseReportSettingsPage, TObject)
OVL_DEFINE_CLASS(TChangableReportSettingsPage, TBaseReportSettingsPage)
OVL_DEFINE_CLASS(TDependentReportSettingsPage, TChangableReportSettingsPage)
OVL_DEFINE_CLASS(TReportSettingsController, TBaseSingleton)

TBaseReportSettingsPage::TBaseReportSettingsPage(QWidget* AOwner, TBaseReportSettingsPageClass AClass)
    : QWidget(AOwner), FPageClass(AClass) {
  // Every page class must carry a caption attribute; a null class ends in the same exception as a
  // class without one.
  const auto* caption = AClass ? AClass->FindAttribute<ReportSettingsCaptionAttribute>() : nullptr;
  if (!caption) throw EAssertionFailed(QStringLiteral("У класса страницы настроек отчёта нет заголовка"));
  FCaption = caption->Caption;
  setObjectName(AClass->Class->Name());
}

TBaseReportSettingsPage::~TBaseReportSettingsPage() = default;

void TBaseReportSettingsPage::Register(TBaseReportSettingsPageClass AClass) {
  OVLReportSettingsController()->RegisterClass(AClass);
}

void TBaseReportSettingsPage::Unregister(TBaseReportSettingsPageClass AClass) {
  OVLReportSettingsController()->UnregisterClass(AClass);
}

bool TBaseReportSettingsPage::Validate(QString& AMessage) {
  AMessage.clear();
  return true;
}

void TBaseReportSettingsPage::ResetControls() {
  DoResetControls();
  // Raised after the reset, so the next UpdateControls refills the page whatever DoResetControls
  // did to the flag.
  FIsNeedUpdate = true;
}

void TBaseReportSettingsPage::UpdateControls() {
  if (!FIsNeedUpdate) return;
  DoUpdateControls();
  // Lowered only after the work: if DoUpdateControls throws, the page stays stale and the next
  // call tries again. A flag raised during the work is lowered too.
  FIsNeedUpdate = false;
}

void TBaseReportSettingsPage::SetAllowNotActual(bool AValue) {
  // A page that does not support the option ignores the call entirely and is not refreshed.
  if (!GetSupportAllowNotActual()) return;
  FAllowNotActual = AValue;
  // Without this a page already up to date would return early from UpdateControls and keep showing
  // the old selection.
  FIsNeedUpdate = true;
  UpdateControls();
}

// ---- changeable and dependent pages ---------------------------------------------------------------------

void TChangableReportSettingsPage::AddOnChangeSubscription(TReportSettingsPageChangeHandler AnOnEvent) {
  FOnChangeSubscriptions.append(std::move(AnOnEvent));
}

void TChangableReportSettingsPage::Change() {
  // While the books load their items are not all there yet: nobody may refill from them.
  if (OVLCore()->GetIsProgramLoading()) return;
  // A copy: a subscriber may subscribe further handlers.
  const QList<TReportSettingsPageChangeHandler> subscribers = FOnChangeSubscriptions;
  for (const TReportSettingsPageChangeHandler& handler : subscribers)
    if (handler) handler(this);
}

void TChangableReportSettingsPage::showEvent(QShowEvent* AEvent) {
  // Runs at every show event, not just the first, and before the inherited handling.
  PageLoaded();
  TBaseReportSettingsPage::showEvent(AEvent);
}

void TDependentReportSettingsPage::AddDependingOnPage(TChangableReportSettingsPage* APage) {
  FClassPageToPageMap.insert(APage->ClassType(), APage);
  // The handler keeps a plain pointer to this page, so the page must still exist whenever APage
  // reports a change.
  APage->AddOnChangeSubscription(
      [this](TBaseReportSettingsPage* ASender) { OnDependingPageChanged(ASender); });
}

void TDependentReportSettingsPage::AddDependingOnPage(IReportSettingsPage* APage) {
  // The cast also yields null for a null APage, which then throws with an empty caption in the
  // message.
  auto* changeable = dynamic_cast<TChangableReportSettingsPage*>(APage);
  if (!changeable)
    throw EAssertionFailed(QStringLiteral("Страница настроек отчёта \"%1\" не сообщает об изменениях")
                               .arg(APage ? APage->GetCaption() : QString()));
  AddDependingOnPage(changeable);
}

void TDependentReportSettingsPage::OnDependingPageChanged(TBaseReportSettingsPage*) {
  // The page is marked before it reports, so its own followers find it stale. If C follows B and B
  // follows A, a change in A marks B and then C. While the program loads, Change returns at once
  // but the mark stays. Pages must not follow each other in a circle, as each report would start
  // the next.
  SetIsNeedUpdate(true);
  Change();
}

// ---- registry -------------------------------------------------------------------------------------------

TBaseReportSettingsPageClass TReportSettingsController::FindClass(
    TOVLReportSettingsPageType APageType) const {
  // The first registered class of a type wins; a second one with the same type is never reached.
  for (TBaseReportSettingsPageClass pageClass : FClasses)
    if (pageClass->PageType == APageType) return pageClass;
  return nullptr;
}

TBaseReportSettingsPage* TReportSettingsController::CreateSettingsPage(TOVLReportSettingsPageType APageType,
                                                                       QWidget* AOwner) {
  TBaseReportSettingsPageClass pageClass = FindClass(APageType);
  if (!pageClass) throw EAssertionFailed(QStringLiteral("Не зарегистрирован класс настроек отчёта"));
  TBaseReportSettingsPage* page = pageClass->Create(AOwner);
  if (AOwner) {
    QLayout* layout = AOwner->layout();
    // An owner without a layout gets a vertical one without margins; later pages for the same
    // owner are added to it in creation order.
    if (!layout) {
      layout = new QVBoxLayout(AOwner);
      layout->setContentsMargins(0, 0, 0, 0);
    }
    layout->addWidget(page);
  }
  // Qt does not show a child added to an already visible parent by itself, so the page is shown
  // explicitly, after it has its place in the layout.
  page->show();
  return page;
}

TReportSettingsController* OVLReportSettingsController() { return TReportSettingsController::Instance(); }

// ---- the form's side ------------------------------------------------------------------------------------

void OVLWireSettingsPages(const QList<TBaseReportSettingsPage*>& APages) {
  // Compares every dependent page with the whole list, so the order of the pages does not matter.
  // Call it once per set of pages: each run subscribes again, and a second run would make every
  // change arrive twice.
  for (TBaseReportSettingsPage* page : APages) {
    auto* dependent = ObjectCast<TDependentReportSettingsPage>(page);
    if (!dependent) continue;
    const TOVLReportSettingsPageTypes followed = dependent->GetDependedOnPageTypes();
    for (TBaseReportSettingsPage* other : APages) {
      if (!followed.Contains(other->GetSettingsPageType())) continue;
      auto* changeable = ObjectCast<TChangableReportSettingsPage>(other);
      // A page that is followed but cannot report changes is a setup error and stops the wiring,
      // leaving the links made so far in place.
      if (!changeable)
        throw EAssertionFailed(QStringLiteral("Страница настроек отчёта \"%1\" не сообщает об изменениях")
                                   .arg(other->GetCaption()));
      dependent->AddDependingOnPage(changeable);
    }
  }
}

void OVLResetSettingsPages(const QList<TBaseReportSettingsPage*>& APages) {
  // Three separate passes, because resetting one page can mark its followers stale. The flags are
  // lowered only after all resets, and PageLoaded runs only when every page is in its reset state.
  for (TBaseReportSettingsPage* page : APages) page->ResetControls();
  for (TBaseReportSettingsPage* page : APages) page->SetIsNeedUpdate(false);
  for (TBaseReportSettingsPage* page : APages)
    if (auto* changeable = ObjectCast<TChangableReportSettingsPage>(page)) changeable->PageLoaded();
}

bool OVLValidateSettingsPages(const QList<TBaseReportSettingsPage*>& APages, QString& AMessage) {
  AMessage.clear();
  bool result = true;
  // Goes on after a failure so that the user sees all the messages at once. Two failing pages with
  // "A" and "B" give "A\r\nB\r\n", with a line break after the last one as well; text from a page
  // that passes is dropped.
  for (TBaseReportSettingsPage* page : APages) {
    QString message;
    if (page->Validate(message)) continue;
    AMessage += message + QStringLiteral("\r\n");
    result = false;
  }
  return result;
}
