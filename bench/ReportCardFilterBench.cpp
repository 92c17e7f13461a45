// The report card filter and the row table it feeds, in memory: the function cards of a generated
// installation filtered by a typical criteria set (period, voltages, chosen power systems, estimations),
// then counted into the rows of their energy objects and power systems. Median of several runs at two
// sizes, to show the growth.
//
//   ovl_report_card_filter_bench [runs]     one line per operation and size, and the ratios

#include "Classifiers/EnergyObject/OVLEnergyObjectsClassifierU.h"
#include "Classifiers/OVLEstimationClassifierU.h"
#include "Classifiers/OVLTESNEnterpriseClassifierU.h"
#include "Classifiers/OVLVoltageClassifierU.h"
#include "Classifiers/PrimaryEquipment/OVLPrimaryEquipmentClassifierU.h"
#include "Classifiers/SecondEquipment/OVLSecondEquipmentClassifierU.h"
#include "Classifiers/SecondEquipmentPanel/OVLSecondEquipmentPanelClassifierU.h"
#include "EventCards/OVLEventCardClassifierU.h"
#include "OVLBenchTiming.h"
#include "Reports/Common/OVLCardFilterU.h"
#include "Reports/Common/ReportUtilsU.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// A new item with its ID, then added: the book indexes it under that ID (items added with ID 0 would
// all share one index key).
template <class T, class B>
T* Item(B& ABook, int& AnID) {
  auto item = std::make_unique<T>();
  item->SetID(++AnID);
  return static_cast<T*>(ABook.AddItem(std::move(item)));
}

// Counts each card once per row.
class TCountData final : public TOVLFuncCardBuildedReportData<TOVLSEBuildedReportTableItem> {
 public:
  void Build() override {}

 protected:
  void AddCardValue(TOVLSEBuildedReportTableItem* ARow, TOVLBaseEstimatedCard*) override {
    ARow->AddColValue(u"N"_s, 1);
  }
};

// ACardCount event cards with one to three function cards each over 3000 energy objects in 40 power
// systems, 15000 pieces of equipment at eight voltages and 8000 devices with a function each. The card
// books are the registered ones, which the filter walks.
class TReportBenchModel {
 public:
  explicit TReportBenchModel(int ACardCount) {
    TBaseClassifier::Register<TOVLFunctionCards>();
    QRandomGenerator random(20261231);
    int id = 0;
    for (double value : {6.0, 10.0, 35.0, 110.0, 150.0, 220.0, 330.0, 500.0}) {
      auto* voltage = Item<TOVLVoltageClassifierItem>(FVoltages, id);
      voltage->SetVoltageUnit(u"кВ"_s);
      voltage->SetVoltageValue(value);
      Voltages.append(voltage);
    }
    for (const QString& code : {u"П"_s, u"ПН"_s, u"НО"_s, u"НЛ"_s, u"НИ"_s, u"Д"_s}) {
      auto* estimation = Item<TOVLEstimation>(FEstimations, id);
      estimation->SetShortName(code);
      Estimations.append(estimation);
    }
    for (int i = 0; i < 40; ++i) {
      auto* system = static_cast<TOVLTESNEnterprise*>(FSystems.AddRootItem());
      system->SetShortName(u"ЭС-%1"_s.arg(i));
      system->SetID(++id);
      Systems.append(system);
    }
    std::vector<TOVLEnergyObject*> objects;
    for (int i = 0; i < 3000; ++i) {
      auto* object = Item<TOVLEnergyObject>(FObjects, id);
      object->SetShortName(u"ПС-%1"_s.arg(i));
      object->SetTESNEnterprise(Systems.at(random.bounded(Systems.size())));
      objects.push_back(object);
    }
    std::vector<TOVLPrimaryEquipment*> equipments;
    for (int i = 0; i < 15000; ++i) {
      auto* equipment = Item<TOVLPrimaryEquipment>(FEquipments, id);
      equipment->SetShortName(u"Л-%1"_s.arg(i));
      equipment->SetVoltage(Voltages.at(random.bounded(Voltages.size())));
      equipment->AddEnergyObject(objects.at(random.bounded(static_cast<quint32>(objects.size()))));
      equipments.push_back(equipment);
    }
    std::vector<TOVLSecondEquipment*> functions;
    for (int i = 0; i < 8000; ++i) {
      auto* device = Item<TOVLSecondEquipmentPanel>(FDevices, id);
      device->SetName(u"ШЭ-%1"_s.arg(i));
      device->SetEnergyObject(objects.at(random.bounded(static_cast<quint32>(objects.size()))));
      auto* function = Item<TOVLSecondEquipment>(FFunctions, id);
      function->SetSecondEquipmentPanel(device);
      functions.push_back(function);
    }
    TOVLFunctionCards* functionCards = ClassifiersController()->Get<TOVLFunctionCards>();
    const TDateTime first = TDateTime::EncodeDate(2016, 1, 1);
    for (int i = 0; i < ACardCount; ++i) {
      auto* card = Item<TOVLEventCard>(FCards, id);
      card->SetNeedCorrect(random.bounded(10) == 0);
      card->SetTimestamp(first + random.bounded(3650.0));
      card->SetPrimaryEquipment(equipments.at(random.bounded(static_cast<quint32>(equipments.size()))));
      for (int f = 1 + random.bounded(3); f > 0; --f) {
        auto* functionCard = Item<TOVLFunctionCard>(*functionCards, id);
        functionCard->SetEventCard(card);
        functionCard->SetSecondEquipment(
            functions.at(random.bounded(static_cast<quint32>(functions.size()))));
        functionCard->SetEstimation(Estimations.at(random.bounded(Estimations.size())));
        card->GetFunctionCards().Add(functionCard);
      }
    }
    FunctionCardCount = functionCards->GetItemCount();
  }
  ~TReportBenchModel() { TBaseClassifier::Unregister<TOVLFunctionCards>(); }

  // A year, half the voltages, a quarter of the power systems, the negative estimations.
  void Fill(TOVLBaseReportData& AData) const {
    AData.SetStartDate(TDateTime::EncodeDate(2020, 1, 1));
    AData.SetEndDate(TDateTime::EncodeDate(2020, 12, 31));
    auto voltages = std::make_unique<TOVLReportItemList>();
    for (int i = 0; i < Voltages.size(); i += 2) voltages->AddItem(Voltages.at(i));
    AData.SetVoltages(std::move(voltages));
    auto systems = std::make_unique<TOVLReportItemList>();
    for (int i = 0; i < Systems.size(); i += 4) systems->AddItem(Systems.at(i));
    AData.SetEnergyObjectGroupItems(std::move(systems));
    auto estimations = std::make_unique<TOVLReportItemList>();
    for (int i = 2; i < 5; ++i) estimations->AddItem(Estimations.at(i));
    AData.SetEstimations(std::move(estimations));
  }

  QList<TOVLVoltageClassifierItem*> Voltages;
  QList<TOVLEstimation*> Estimations;
  QList<TOVLTESNEnterprise*> Systems;
  int FunctionCardCount = 0;

 private:
  TOVLVoltageClassifier FVoltages;
  TOVLEstimations FEstimations;
  TOVLTESNEnterprises FSystems;
  TOVLEnergyObjects FObjects;
  TOVLPrimaryEquipments FEquipments;
  TOVLSecondEquipmentPanels FDevices;
  TOVLSecondEquipments FFunctions;
  TOVLEventCards FCards;
};

}  // namespace

int main(int argc, char* argv[]) {
  QCoreApplication app(argc, argv);
  const int runs = argc > 1 ? std::max(1, QString::fromLocal8Bit(argv[1]).toInt()) : 5;
  const TCardFilterTypeSet criteria{cftDate, cftVoltage, cftEnergyObjectGroupType, cftEstimation};
  double previous[2] = {0, 0};
  for (int cards : {50000, 100000}) {
    const TReportBenchModel model(cards);
    TOVLBaseReportData data;
    model.Fill(data);
    int kept = 0;
    const double filter =
        MedianMs(runs, [&] { kept = TOVLCardFilter::GetCards(&data, cvFunctionCard, criteria).size(); });
    const QList<TOVLFunctionCard*> all = TOVLCardFilter::GetCards<TOVLFunctionCard>(&data, {});
    const double count = MedianMs(runs, [&] {
      TCountData table;
      model.Fill(table);
      table.InitTableData(*table.GetEnergyObjectGroupItems());
      for (TOVLFunctionCard* card : all) table.AddObjectValueWithParents(card);
    });
    std::printf("%6d event cards, %6d function cards: filter %8.2f ms (%d kept), count into rows %8.2f ms\n",
                cards, model.FunctionCardCount, filter, kept, count);
    if (previous[0] > 0)
      std::printf("growth for twice the cards: filter x%.2f, count x%.2f\n", filter / previous[0],
                  count / previous[1]);
    previous[0] = filter;
    previous[1] = count;
  }
  return 0;
}
