#pragma once

// The settings pages of the report wizard: the page bases (plain, changeable, dependent), the attributes a
// page class declares, and the registry that turns a page kind into a page. Report forms name their pages
// only by kind; the first registered class serving a kind decides.
//
//   class TMyPage final : public TChangableReportSettingsPage {
//     OVL_CLASS(TMyPage)
//    public:
//     static TOVLReportSettingsPageType SettingsPageType() { return rspVoltage; }
//     static TReportSettingsAttributes Attributes() { return
//     {ReportSettingsCaptionAttribute{u"Напряжение"_s}}; } explicit TMyPage(QWidget* AOwner,
//     TBaseReportSettingsPageClass AClass = ClassOf<TMyPage>());
//     ...
//   };
//   TBaseReportSettingsPage::Register<TMyPage>();                      // at start, in the fixed order
//   auto* page = OVLReportSettingsController()->CreateSettingsPage(rspVoltage, tab);
//
// Pages only meet pages of the same form: a dependent page follows the pages the form wires to it
// (OVLWireSettingsPages) and finds them by exact class through DependencePage<T>. Window thread only.

#include "Reports/OVLBaseReportDataU.h"
#include "Reports/OVLReportSettingsPageHostU.h"
#include "Reports/OVLReportSettingsPageTypeU.h"

#include "Common/CommonClassesU.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QWidget>

#include <functional>
#include <variant>

class TBaseReportSettingsPage;
class TChangableReportSettingsPage;

// The caption shown in the wizard list and on the page; every page class carries one.
struct ReportSettingsCaptionAttribute {
  QString Caption;
};
// The flat reference book a check-grid page lists.
struct ReportSettingsClassifierClassAttribute {
  TClass ClassifierClass = nullptr;
};
// The tree reference book a check-tree page lists.
struct ReportSettingsHierarchyClassifierClassAttribute {
  TClass ClassifierClass = nullptr;
};
using TReportSettingsAttribute =
    std::variant<ReportSettingsCaptionAttribute, ReportSettingsClassifierClassAttribute,
                 ReportSettingsHierarchyClassifierClassAttribute>;
using TReportSettingsAttributes = QList<TReportSettingsAttribute>;

// What the registry knows of a page class without an instance.
struct TReportSettingsPageClass {
  TClass Class = nullptr;
  TOVLReportSettingsPageType PageType = rspDate;
  TOVLReportSettingsPageTypes DependedOnPageTypes;
  TReportSettingsAttributes Attributes;
  std::function<TBaseReportSettingsPage*(QWidget* AOwner)> Create;

  // The first attribute of that kind, or none.
  template <class A>
  const A* FindAttribute() const {
    for (const TReportSettingsAttribute& attribute : Attributes)
      if (const A* found = std::get_if<A>(&attribute)) return found;
    return nullptr;
  }
};
using TBaseReportSettingsPageClass = const TReportSettingsPageClass*;

using TReportSettingsPageChangeHandler = std::function<void(TBaseReportSettingsPage* ASender)>;

class TBaseReportSettingsPage : public QWidget, public TObject, public IReportSettingsPage {
  OVL_CLASS(TBaseReportSettingsPage)
 public:
  // A page class without caption attribute fails here (EAssertionFailed).
  TBaseReportSettingsPage(QWidget* AOwner, TBaseReportSettingsPageClass AClass);
  ~TBaseReportSettingsPage() override;

  // Class level: what a page class declares; a subclass hides what it changes.
  static TOVLReportSettingsPageTypes DependedOnPageTypes() { return {}; }
  static TReportSettingsAttributes Attributes() { return {}; }

  template <class T>
  static TBaseReportSettingsPageClass ClassOf() {
    static const TReportSettingsPageClass info{
        T::ClassInfo(), T::SettingsPageType(), T::DependedOnPageTypes(), T::Attributes(),
        [](QWidget* AOwner) -> TBaseReportSettingsPage* { return new T(AOwner); }};
    return &info;
  }
  // Adds the class to the registry; Unregister removes its first occurrence.
  template <class T>
  static void Register() {
    Register(ClassOf<T>());
  }
  template <class T>
  static void Unregister() {
    Unregister(ClassOf<T>());
  }
  static void Register(TBaseReportSettingsPageClass AClass);
  static void Unregister(TBaseReportSettingsPageClass AClass);

  // Whether the page follows the form's switch that offers not actual reference-book values.
  virtual bool GetSupportAllowNotActual() const { return false; }
  // True and an empty message when the input is acceptable.
  bool Validate(QString& AMessage) override;
  // Writes the page's values into the parameter object.
  void FillReportData(TOVLBaseReportData* AReportData) override = 0;

  QWidget* GetPageWidget() override { return this; }
  TBaseReportSettingsPageClass PageClass() const { return FPageClass; }
  TOVLReportSettingsPageType GetSettingsPageType() const override { return FPageClass->PageType; }
  TOVLReportSettingsPageTypes GetDependedOnPageTypes() const override {
    return FPageClass->DependedOnPageTypes;
  }
  QString GetCaption() const override { return FCaption; }
  // A form names the page its own way (a page made before the form lists its pages).
  void SetCaption(const QString& AValue) { FCaption = AValue; }

  // Defaults, then the page counts as stale.
  void ResetControls() override;
  // Refreshes a stale page once; a fresh page is left alone.
  void UpdateControls() override;
  bool IsNeedUpdate() const { return FIsNeedUpdate; }
  void SetIsNeedUpdate(bool AValue) override { FIsNeedUpdate = AValue; }
  bool AllowNotActual() const { return FAllowNotActual; }
  // Taken (and the page refreshed) only by pages that support it; the others keep True.
  void SetAllowNotActual(bool AValue) override;

 protected:
  // Refill the controls from the data and the pages followed.
  virtual void DoUpdateControls() {}
  // Put the controls to their defaults.
  virtual void DoResetControls() = 0;

 private:
  TBaseReportSettingsPageClass FPageClass;
  QString FCaption;
  bool FIsNeedUpdate = true;
  bool FAllowNotActual = true;
};

class TChangableReportSettingsPage : public TBaseReportSettingsPage {
  OVL_CLASS(TChangableReportSettingsPage)
 public:
  using TBaseReportSettingsPage::TBaseReportSettingsPage;

  void AddOnChangeSubscription(TReportSettingsPageChangeHandler AnOnEvent);
  // Every subscriber in subscription order, the page as sender; nobody while the program loads.
  void Change();
  bool IsChangeable() const override { return true; }
  // True from creation until the page is first shown.
  bool PageIsLoading() const { return FPageIsLoading; }
  void PageLoaded() override { FPageIsLoading = false; }

 protected:
  void showEvent(QShowEvent* AEvent) override;

 private:
  QList<TReportSettingsPageChangeHandler> FOnChangeSubscriptions;
  bool FPageIsLoading = true;
};

class TDependentReportSettingsPage : public TChangableReportSettingsPage {
  OVL_CLASS(TDependentReportSettingsPage)
 public:
  using TChangableReportSettingsPage::TChangableReportSettingsPage;

  // Remembers APage under its exact class (a later page of that class replaces it) and follows its changes.
  void AddDependingOnPage(TChangableReportSettingsPage* APage);
  // The form's side: the page handed must be changeable (EAssertionFailed otherwise).
  void AddDependingOnPage(IReportSettingsPage* APage) override;
  // A followed page changed: this page turns stale and passes the change on.
  void OnDependingPageChanged(TBaseReportSettingsPage* ASender);

  // The followed page of exactly class T (a subclass page does not answer for its base), or none.
  template <class T>
  T* DependencePage() const {
    return static_cast<T*>(FClassPageToPageMap.value(T::ClassInfo(), nullptr));
  }

 private:
  QHash<TClass, TChangableReportSettingsPage*> FClassPageToPageMap;  // not owned
};

// The registered page classes in registration order; a class may stand in it twice.
class TReportSettingsController final : public TBaseSingleton {
  OVL_SINGLETON(TReportSettingsController)
 public:
  void RegisterClass(TBaseReportSettingsPageClass AClass) { FClasses.append(AClass); }
  void UnregisterClass(TBaseReportSettingsPageClass AClass) { FClasses.removeOne(AClass); }
  const QList<TBaseReportSettingsPageClass>& Classes() const { return FClasses; }
  // The first registered class serving APageType, or none.
  TBaseReportSettingsPageClass FindClass(TOVLReportSettingsPageType APageType) const;
  // A page of the first registered class serving the kind, filling AOwner and shown; "Не зарегистрирован
  // класс настроек отчёта" (EAssertionFailed) when no class serves it.
  TBaseReportSettingsPage* CreateSettingsPage(TOVLReportSettingsPageType APageType, QWidget* AOwner);

 private:
  TReportSettingsController() = default;
  QList<TBaseReportSettingsPageClass> FClasses;
};

TReportSettingsController* OVLReportSettingsController();

// ---- what a report form does with its pages -------------------------------------------------------------

// For every dependent page and every page of the list whose kind it follows (itself included): the followed
// page must be changeable (EAssertionFailed otherwise) and is added to the dependent page.
void OVLWireSettingsPages(const QList<TBaseReportSettingsPage*>& APages);
// Every page reset in order, then none stale; afterwards every changeable page counts as loaded.
void OVLResetSettingsPages(const QList<TBaseReportSettingsPage*>& APages);
// Every page validated in order; each failing page's message followed by CR LF. True when all passed.
bool OVLValidateSettingsPages(const QList<TBaseReportSettingsPage*>& APages, QString& AMessage);
