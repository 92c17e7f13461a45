#pragma once

// "Распределение оснащенности устройствами (комплексами) VOR, функциями VOR по классам напряжения" (sort
// number 15 in Отчёты): how the chosen energy objects are equipped, by voltage class, in three cross views:
// devices by registration group ("Cross1"), functions by registration group ("Cross2") and devices by
// information transmission medium ("Cross3"). It counts the books, not event cards: each cell pair gives
// the number in service at some time in the period ("Кол-во") and that number less those taken out of
// service within it ("Изменение").

#include "Reports/OVLReportFormU.h"
#include "Reports/OVLReportU.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QSet>
#include <QStringList>

#include <memory>
#include <utility>
#include <vector>

class TOVLSecondEquipment;
class TOVLSecondEquipmentPanel;
class TOVLVoltageClassClassifierItem;

// One cross view's data: a cell pair per row item and voltage class.
class TBaseEnergyObjectEquipmentData {
 public:
  // Service dates cut to whole days; null when not set.
  struct TItemDates {
    QDate StartDate;
    QDate EndDate;
  };
  struct TDataItem {
    TBaseClassifierItem* BaseItem = nullptr;  // a registration group or a transmission medium
    TOVLVoltageClassClassifierItem* Voltage = nullptr;
    QSet<const TOVLSecondEquipment*> FuncList;  // counted
    int Value = 0;
    int ValueDiff = 0;
  };
  // How a column's total row reads its cells.
  enum class TTotal { Sum, DistinctDevices, DistinctChangedDevices };

  TBaseEnergyObjectEquipmentData(TTotal ACountTotal, TTotal AChangeTotal, TDateTime AStartDate,
                                 TDateTime AnEndDate);
  virtual ~TBaseEnergyObjectEquipmentData() = default;

  // A selected function with the voltage class of its equipment.
  struct TSelected {
    const TOVLSecondEquipment* Function;
    TOVLVoltageClassClassifierItem* Voltage;
  };
  virtual void InitData(const TOVLBaseReportData* AReportData, const std::vector<TSelected>& AFunctions) = 0;
  // Reads the built numbers and changes none of them.
  void FillCrossView(TfrxCrossView* ACross) const;
  const std::vector<std::unique_ptr<TDataItem>>& GetList() const { return FList; }

  // The class of the highest kV voltage of the function's equipment; the undefined class when it has none in
  // kV or no class holds it.
  static TOVLVoltageClassClassifierItem* VoltageClassOf(const TOVLSecondEquipment* AFunction);

 protected:
  virtual TItemDates GetClassifierDate(const TOVLSecondEquipment* AFunction) const = 0;
  // The row's order list and the captions in the same order.
  virtual const QStringList& Order() const = 0;
  virtual const QStringList& Captions() const = 0;

  TDataItem* Append(TBaseClassifierItem* ABaseItem, TOVLVoltageClassClassifierItem* AVoltage);
  // An empty item per registration group of the order list and voltage class of the books.
  void AppendGroupRows();
  void AddOrCreate(TOVLVoltageClassClassifierItem* AVoltage, TBaseClassifierItem* ABaseItem,
                   const TOVLSecondEquipment* AFunction);
  // Adds the function once per device and (class, row item) pair, judged by the device's dates.
  void AddOncePerDevice(TOVLVoltageClassClassifierItem* AVoltage, TBaseClassifierItem* ABaseItem,
                        const TOVLSecondEquipment* AFunction);

 private:
  QString GetBaseItemCaption(const QString& AShortName) const;

  TTotal FCountTotal;
  TTotal FChangeTotal;
  QDate FStartDate;
  QDate FEndDate;
  std::vector<std::unique_ptr<TDataItem>> FList;
  QHash<std::pair<const void*, const void*>, TDataItem*> FFirstOf;  // (class, row item) -> first item
  QSet<std::pair<std::pair<const void*, const void*>, const void*>> FDevicePairs;  // device, (class, row)
};

// "Cross1": devices by registration group.
class TRegGroupSeData final : public TBaseEnergyObjectEquipmentData {
 public:
  TRegGroupSeData(TDateTime AStartDate, TDateTime AnEndDate)
      : TBaseEnergyObjectEquipmentData(TTotal::DistinctDevices, TTotal::DistinctChangedDevices, AStartDate,
                                       AnEndDate) {}
  void InitData(const TOVLBaseReportData* AReportData, const std::vector<TSelected>& AFunctions) override;

 protected:
  TItemDates GetClassifierDate(const TOVLSecondEquipment* AFunction) const override;
  const QStringList& Order() const override;
  const QStringList& Captions() const override;
};

// "Cross2": functions by registration group.
class TRegGroupFunctionData final : public TBaseEnergyObjectEquipmentData {
 public:
  TRegGroupFunctionData(TDateTime AStartDate, TDateTime AnEndDate)
      : TBaseEnergyObjectEquipmentData(TTotal::Sum, TTotal::Sum, AStartDate, AnEndDate) {}
  void InitData(const TOVLBaseReportData* AReportData, const std::vector<TSelected>& AFunctions) override;

 protected:
  TItemDates GetClassifierDate(const TOVLSecondEquipment* AFunction) const override;
  const QStringList& Order() const override;
  const QStringList& Captions() const override;
};

// "Cross3": devices by information transmission medium.
class TVoltageSeData final : public TBaseEnergyObjectEquipmentData {
 public:
  TVoltageSeData(TDateTime AStartDate, TDateTime AnEndDate)
      : TBaseEnergyObjectEquipmentData(TTotal::DistinctDevices, TTotal::Sum, AStartDate, AnEndDate) {}
  void InitData(const TOVLBaseReportData* AReportData, const std::vector<TSelected>& AFunctions) override;

 protected:
  TItemDates GetClassifierDate(const TOVLSecondEquipment* AFunction) const override;
  const QStringList& Order() const override;
  const QStringList& Captions() const override;
};

class TOVLEnergyObjectEquipmentReportData final : public TOVLBaseReportData {
  OVL_CLASS(TOVLEnergyObjectEquipmentReportData)
 public:
  void Build() override;
  // The three parts in cross-view order; empty before the first build.
  const std::vector<std::unique_ptr<TBaseEnergyObjectEquipmentData>>& GetData() const { return FData; }

 private:
  std::vector<std::unique_ptr<TBaseEnergyObjectEquipmentData>> FData;
};

class TOVLEnergyObjectEquipmentReport final : public TOVLReport {
  OVL_CLASS(TOVLEnergyObjectEquipmentReport)
 public:
  QString GetFastReportPath() override { return QStringLiteral("fr/OVLEnergyObjectEquipmentReport.fr3"); }
  TClass GetServicedReportDataClass() override { return TOVLEnergyObjectEquipmentReportData::ClassInfo(); }
  // "MasterDataNote"; none for another name.
  TfrxUserDataSet* GetUserDataSet(const QString& AName) override;
  QVariant GetVar(const QString& AName) override;
  // "Cross1", "Cross2", "Cross3"; any other cross view is left alone.
  void FillCrossView(TfrxCrossView* ACross) override;
  TOVLReportSettingsPageTypeList GetSettingsPages() override;
};

class TOVLEnergyObjectEquipmentReportForm final : public TOVLReportForm {
  OVL_CLASS(TOVLEnergyObjectEquipmentReportForm)
 public:
  using TOVLReportForm::TOVLReportForm;
  static TClass ServicedClass() { return TOVLEnergyObjectEquipmentReport::ClassInfo(); }
  static QString GetName() {
    return QStringLiteral(
        "Распределение оснащенности устройствами (комплексами) VOR, функциями VOR по классам напряжения");
  }
  static QString ResourceID() { return QStringLiteral("IDB_DEFAULT_REPORT_32X32"); }
  static int SortOrder() { return 15; }
  TOVLReportSettingsPageTypeList GetSettingsPages() override;
  TClass ServicedChartReportClass() override { return nullptr; }
};
