#pragma once

// The custom report: user templates in the custom folder, served with one dataset per registered
// reference book. A dataset is named after its book's class; its fields are the mapped properties of
// the book's items, references as dotted paths ("Parent.Name"), tree items with up to four levels of
// parents.
//
//   TOVLCustomReport* report = OVLReportController()->GetItem<TOVLCustomReport>();
//   report->GetUserDataSet(u"TOVLVoltageClassifier"_s)->Fields;   // "Name", "ShortName", ...

#include "Reports/OVLUserDataSetsU.h"

#include "Reports/OVLReportU.h"

#include <QHash>

#include <memory>
#include <vector>

class TBaseClassifier;
class TPropertyInfo;

// One reference book's items in its flat order.
class TOVLCustomDataSet final : public TOVLCustomUserDataSet {
 public:
  explicit TOVLCustomDataSet(TBaseClassifier* AClassifier);
  TBaseClassifier* GetClassifier() const { return FClassifier; }

  // The field paths a class offers, as the designer lists them.
  static QStringList EnumClassifierItemFields(const QString& ABase, TClass AType);
  // The value of a dotted field path on AnItem: "-" when a reference on the way is absent, empty when the
  // last name matches no property.
  static QVariant FieldValue(const TObject* AnItem, const QString& AVarName);

 protected:
  void OnFirstHandler() override { FIndex = 0; }
  void OnNextHandler() override { ++FIndex; }
  void OnPriorHandler() override;
  void OnCheckEOFHandler(bool& AEof) override;
  void OnGetValueHandler(const QString& AVarName, QVariant& AValue) override;

 private:
  TBaseClassifier* FClassifier;
  int FIndex = 0;
};

// What the custom report asks of the page that is shown: the template chosen there.
class ICustomReportTemplateSource {
 public:
  virtual ~ICustomReportTemplateSource() = default;
  virtual QString GetTemplateName() const = 0;
};

class TOVLCustomReport final : public TOVLReport {
  OVL_CLASS(TOVLCustomReport)
 public:
  TOVLCustomReport();
  ~TOVLCustomReport() override;

  // "custom/<template chosen on the custom page>.fr3"; EAssertionFailed when that page is not shown.
  QString GetFastReportPath() override;
  TfrxUserDataSet* GetUserDataSet(const QString& AName) override;
  int GetUserDataSetCount() override { return static_cast<int>(FDatasetList.size()); }
  TfrxUserDataSet* GetUserDataSetByIndex(int AnIndex) override;
  // "Not implemented" for every name.
  QVariant GetVar(const QString& AName) override;
  TClass GetServicedReportDataClass() override;
  void Create() override;

  // The custom page while it is shown; none otherwise.
  static void SetTemplateSource(const ICustomReportTemplateSource* ASource);

 private:
  std::vector<std::unique_ptr<TOVLCustomDataSet>> FDatasetList;
  QHash<QString, TOVLCustomDataSet*> FByName;
};
