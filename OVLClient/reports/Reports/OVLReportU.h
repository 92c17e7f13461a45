#pragma once

// Report handlers and their registries. A handler names its template, owns its report parameter object,
// serves the template's datasets and variables and fills its cross views. One instance exists per handler
// class: the registry creates it when the class registers at start and frees it when the class unregisters.
//
//   class TMyReport : public TOVLReport {
//     OVL_CLASS(TMyReport)
//    public:
//     QString GetFastReportPath() override { return u"fr/MyReport.fr3"_s; }
//     TClass GetServicedReportDataClass() override { return TMyReportData::ClassInfo(); }
//     void Create() override { TOVLReport::Create(); /* datasets over GetReportData() */ }
//   };
//   TOVLReport::Register<TMyReport>();                      // from the reports' registration function
//   OVLReportController()->GetItemByClass(TMyReport::ClassInfo())->GetReportData();
//   TOVLReport::Unregister<TMyReport>();                    // at exit, in reverse order
//
// Chart companions derive from TOVLChartReport and live in a registry of their own. Every operation is
// called on the window thread; only the parameter object's Build runs on the build task.

#include "Common/CollectionsU.h"
#include "Common/CommonClassesU.h"
#include "Reports/OVLBaseReportDataU.h"
#include "Reports/OVLReportSettingsPageTypeU.h"

#include <QString>
#include <QVariant>

#include <memory>
#include <vector>

// The report engine's classes; the handler contract only passes them by pointer.
class TfrxCrossView;
class TfrxReportComponent;
class TfrxUserDataSet;

class TOVLReport : public TObject {
  OVL_CLASS(TOVLReport)
 public:
  TOVLReport() = default;
  TOVLReport(const TOVLReport&) = delete;
  TOVLReport& operator=(const TOVLReport&) = delete;
  ~TOVLReport() override;

  // A new handler of AClass with its parameter object and datasets (the registry's way of creating one).
  static std::unique_ptr<TOVLReport> NewInstance(TClass AClass);

  // The operations of the contract, in slot order. Those without a default raise ENotImplemented
  // ("TClass.Operation") when a handler that does not provide them is asked.
  // Template path relative to the executable's folder ("fr/...").
  virtual QString GetFastReportPath();
  // The template of the Excel export: GetFastReportPath by default.
  virtual QString GetFastReportXLSPath();
  // The dataset serving the band, chart or cross view AName, the same object on every call; none for a
  // name the handler does not serve.
  virtual TfrxUserDataSet* GetUserDataSet(const QString& AName);
  virtual int GetUserDataSetCount();
  virtual TfrxUserDataSet* GetUserDataSetByIndex(int AnIndex);
  virtual QVariant GetVar(const QString& AName);
  virtual TClass GetServicedReportDataClass();
  // Creates the parameter object; handlers that override it call it first, then create their datasets.
  virtual void Create();
  virtual void FillCrossView(TfrxCrossView* ACross);
  virtual void OnBeforePrint(TfrxReportComponent* /*ASender*/) {}
  // After the settings pages filled the parameter object, before the build task starts.
  virtual void OnBeforeBuild() {}
  // EAssertionFailed "Переопределить метод в отчете." unless the handler lists its own pages.
  virtual TOVLReportSettingsPageTypeList GetSettingsPages();

  TOVLBaseReportData* GetReportData() const { return FReportData.get(); }
  // The pages of the report's form, in the form's order; assigned by the form, absent until then.
  const IList<TOVLReportSettingsPageType>& GetActiveReportSettings() const { return FActiveReportSettings; }
  void SetActiveReportSettings(IList<TOVLReportSettingsPageType> AValue) {
    FActiveReportSettings = std::move(AValue);
  }

  // The class goes to (leaves) its registry: the chart registry for chart companions, else the report
  // registry.
  static void Register(TClass AReportClass);
  static void Unregister(TClass AReportClass);
  template <class T>
  static void Register() {
    Register(T::ClassInfo());
  }
  template <class T>
  static void Unregister() {
    Unregister(T::ClassInfo());
  }

 protected:
  std::unique_ptr<TOVLBaseReportData> FReportData;
  IList<TOVLReportSettingsPageType> FActiveReportSettings;
};

// A chart companion: a handler of the chart registry.
class TOVLChartReport : public TOVLReport {
  OVL_CLASS(TOVLChartReport)
};

// The handler instances in registration order (owned). Registering or unregistering without a class, and
// unregistering a class without an instance, are programming errors (EAssertionFailed).
class TOVLCustomReportController : public TBaseSingleton {
  OVL_CLASS(TOVLCustomReportController)
 public:
  // Creates the one instance of AReportClass and appends it.
  void RegisterReport(TClass AReportClass);
  // Frees the instance that GetItemByClass finds.
  void UnregisterReport(TClass AReportClass);
  // The first instance of AClass or of a class derived from it; AIndex -1 when none.
  bool Find(TClass AClass, int& AIndex) const;
  TOVLReport* GetItemByClass(TClass AClass) const;
  template <class T>
  T* GetItem() const {
    return static_cast<T*>(GetItemByClass(T::ClassInfo()));
  }
  int GetCount() const { return static_cast<int>(FItems.size()); }
  TOVLReport* GetItem(int AIndex) const { return FItems.at(static_cast<size_t>(AIndex)).get(); }

 protected:
  TOVLCustomReportController() = default;
  void FinalizeInstance() override;
  std::vector<std::unique_ptr<TOVLReport>> FItems;
};

class TOVLReportController final : public TOVLCustomReportController {
  OVL_SINGLETON(TOVLReportController)
 public:
  // The instance whose class name is exactly AName (case-sensitive); none when there is none.
  TOVLReport* GetItemByName(const QString& AName) const;

 protected:
  TOVLReportController() = default;
};

class TOVLChartReportController final : public TOVLCustomReportController {
  OVL_SINGLETON(TOVLChartReportController)
 protected:
  TOVLChartReportController() = default;
};

TOVLReportController* OVLReportController();
TOVLChartReportController* OVLChartReportController();
