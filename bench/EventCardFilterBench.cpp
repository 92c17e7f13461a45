// Filtering and sorting the events page's view of the event cards, in memory: a typical combined filter
// (a year's dates, two voltages, a set of estimations, a word of the description) through the list
// provider, and a sort of all cards by each grid column through the comparer (cache filled, sorted,
// cache cleared, as the grid does). Median of several runs at two sizes, to show the growth.
//
//   ovl_event_card_filter_bench [runs]     prints one line per operation and size, and the ratios
//   LANG=ru_RU.UTF-8 ovl_event_card_filter_bench    the same with Russian collation of the text columns

#include "Classifiers/EnergyObject/OVLEnergyObjectsClassifierU.h"
#include "Classifiers/OVLEstimationClassifierU.h"
#include "Classifiers/OVLOrganizationsClassifierU.h"
#include "Classifiers/OVLTESNEnterpriseClassifierU.h"
#include "Classifiers/OVLVoltageClassifierU.h"
#include "Classifiers/PrimaryEquipment/OVLPrimaryEquipmentClassifierU.h"
#include "Classifiers/SecondEquipment/OVLSecondEquipmentClassifierU.h"
#include "Classifiers/SecondEquipmentPanel/OVLSecondEquipmentPanelClassifierU.h"
#include "EventCards/EventCardSortComparerU.h"
#include "EventCards/OVLEventCardClassifierU.h"
#include "OVLBenchTiming.h"
#include "EventCards/OVLEventCardDataProviderU.h"
#include "EventCards/OVLEventCardFilterDataU.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLocale>
#include <QRandomGenerator>
#include <QStringList>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// Builds an installation in memory from a fixed random seed, then times the filter and the sort by
// columns 0 to 10 over it, each beside a floor that merely reads values from the same cards. One
// pass builds the model, measures the filter, lifts it, measures the sorts and tears everything
// down; it runs for 50000 cards and again for 100000, and the two are printed side by side. The
// card book is shared through the classifiers controller, so the first pass has to be gone before
// the second builds its own.
const QStringList KWords = {u"отключение"_s,
                            u"линии"_s,
                            u"защиты"_s,
                            u"реле"_s,
                            u"сработала"_s,
                            u"повреждение"_s,
                            u"изоляции"_s,
                            u"ветер"_s,
                            u"гроза"_s,
                            u"выключатель"_s,
                            u"отказ"_s,
                            u"ложное"_s,
                            u"действие"_s,
                            u"АПВ"_s,
                            u"успешное"_s,
                            u"неуспешное"_s,
                            u"трансформатор"_s,
                            u"шины"_s,
                            u"дифференциальная"_s,
                            u"дистанционная"_s,
                            u"ступень"_s,
                            u"замыкание"_s,
                            u"на"_s,
                            u"землю"_s,
                            u"фаза"_s,
                            u"А"_s,
                            u"В"_s,
                            u"С"_s,
                            u"персонал"_s,
                            u"ошибка"_s,
                            u"монтажа"_s,
                            u"наладки"_s,
                            u"опора"_s,
                            u"провод"_s};

// A synthetic installation held in local books: power systems, organisations, energy objects, primary
// equipment at eight voltages, devices with one function each, and ACount event cards with one to three
// function cards and their device cards.
class TBenchModel {
 public:
  // Fills the books in order of dependence, as each later one draws at random from the lists made
  // before it. The seed is fixed and nothing drawn ahead of the cards depends on ACount, so both
  // sizes get the same equipment and devices, and the smaller set of cards equals the first cards
  // of the larger one.
  explicit TBenchModel(int ACount) {
    QRandomGenerator random(20261231);
    // One counter numbers the items of the books up to the functions, so their IDs do not repeat
    // across those books. The event cards are numbered separately from 1.
    int id = 0;
    for (int i = 0; i < 8; ++i) {
      auto* voltage = static_cast<TOVLVoltageClassifierItem*>(FVoltages.Add());
      voltage->SetVoltageUnit(u"кВ"_s);
      voltage->SetVoltageValue(QList<double>{6, 10, 35, 110, 150, 220, 330, 500}.at(i));
      voltage->SetID(++id);
      Voltages.append(voltage);
    }
    for (const QString& code : {u"П"_s, u"ПН"_s, u"НО"_s, u"НЛ"_s, u"НИ"_s, u"Д"_s}) {
      auto* estimation = static_cast<TOVLEstimation*>(FEstimations.Add());
      estimation->SetShortName(code);
      estimation->SetID(++id);
      Estimations.append(estimation);
    }
    QList<TOVLTESNEnterprise*> systems;
    for (int i = 0; i < 40; ++i) {
      auto* system = static_cast<TOVLTESNEnterprise*>(FSystems.AddRootItem());
      system->SetShortName(u"ЭС-%1"_s.arg(i));
      system->SetID(++id);
      systems.append(system);
    }
    QList<TOVLOrganization*> organizations;
    for (int i = 0; i < 120; ++i) {
      auto* organization = static_cast<TOVLOrganization*>(FOrganizations.AddRootItem());
      organization->SetShortName(u"Орг-%1"_s.arg(i));
      organization->SetID(++id);
      organizations.append(organization);
    }
    QList<TOVLEnergyObject*> objects;
    for (int i = 0; i < 3000; ++i) {
      auto* object = static_cast<TOVLEnergyObject*>(FObjects.Add());
      object->SetShortName(u"ПС-%1"_s.arg(i));
      object->SetTESNEnterprise(systems.at(random.bounded(systems.size())));
      object->SetManagingOrganization(organizations.at(random.bounded(organizations.size())));
      object->SetDispatchingOrganization(organizations.at(random.bounded(organizations.size())));
      object->SetID(++id);
      objects.append(object);
    }
    QList<TOVLPrimaryEquipment*> equipments;
    for (int i = 0; i < 15000; ++i) {
      auto* equipment = static_cast<TOVLPrimaryEquipment*>(FEquipments.Add());
      equipment->SetShortName(u"Л-%1"_s.arg(i));
      equipment->SetVoltage(Voltages.at(random.bounded(Voltages.size())));
      equipment->AddEnergyObject(objects.at(random.bounded(objects.size())));
      // About one equipment in three draws a second energy object, which gives the joined texts of
      // columns 3 to 6 more than one part. The second draw may hit the same object again.
      if (random.bounded(3) == 0) equipment->AddEnergyObject(objects.at(random.bounded(objects.size())));
      equipment->SetID(++id);
      equipments.append(equipment);
    }
    QList<TOVLSecondEquipment*> functions;
    // Device and function are made in pairs, so a function card leads to its device through the
    // function's panel.
    for (int i = 0; i < 8000; ++i) {
      auto* device = static_cast<TOVLSecondEquipmentPanel*>(FDevices.Add());
      device->SetName(u"ШЭ-%1"_s.arg(i));
      device->SetID(++id);
      auto* function = static_cast<TOVLSecondEquipment*>(FFunctions.Add());
      function->SetSecondEquipmentPanel(device);
      function->SetID(++id);
      functions.append(function);
    }
    // The cards get their IDs after they joined their books: the books' ID indexes are rebuilt on use.
    for (TBaseClassifier* book :
         {static_cast<TBaseClassifier*>(Cards()), static_cast<TBaseClassifier*>(&FFunctionCards),
          static_cast<TBaseClassifier*>(&FDeviceCards)})
      book->ResetIdCache();
    const TDateTime first = TDateTime::EncodeDate(2016, 1, 1);
    for (int i = 0; i < ACount; ++i) {
      auto* card = static_cast<TOVLEventCard*>(Cards()->Add());
      card->SetID(i + 1);
      card->SetNeedCorrect(random.bounded(10) == 0);
      card->SetExternalNumber(QString::number(random.bounded(100000)));
      // The offset is in days: 3650 of them from 1 January 2016 reach the last days of 2025, so
      // the one-year filter in Measure covers about a tenth of the cards.
      card->SetTimestamp(first + random.bounded(3650.0));
      card->SetPrimaryEquipment(equipments.at(random.bounded(equipments.size())));
      QStringList words;
      // The word count is drawn once, in the loop's initialiser: 8 to 15 words, repeats allowed.
      for (int w = 8 + random.bounded(8); w > 0; --w) words << KWords.at(random.bounded(KWords.size()));
      card->SetDescription(words.join(u' '));
      // One to three rounds, each adding a function card and the device card that goes with it,
      // both with the same estimation. Functions are drawn independently, so one event card can
      // get the same function, and hence the same device, twice.
      for (int f = 1 + random.bounded(3); f > 0; --f) {
        auto* functionCard = static_cast<TOVLFunctionCard*>(FFunctionCards.Add());
        functionCard->SetEventCard(card);
        functionCard->SetSecondEquipment(functions.at(random.bounded(functions.size())));
        functionCard->SetEstimation(Estimations.at(random.bounded(Estimations.size())));
        card->GetFunctionCards().Add(functionCard);
        auto* deviceCard = static_cast<TOVLSecondEquipmentCard*>(
            FDeviceCards.AddItem(std::make_unique<TOVLSecondEquipmentCard>(
                card, functionCard->GetSecondEquipment()->GetSecondEquipmentPanel(), false)));
        deviceCard->SetEstimation(functionCard->GetEstimation());
        card->GetSecondEquipmentCards().Add(deviceCard);
      }
    }
  }
  // The destructor body runs before the member books are destroyed, so the card book leaves the
  // controller while the equipment, functions and estimations its cards point to still exist. It
  // also lets the next model register a new book instead of adding to this one.
  ~TBenchModel() { TBaseClassifier::Unregister<TOVLEventCards>(); }

  // Registers the book on first use and returns the registered one afterwards. It lives in the
  // controller, not in a member, because Measure looks it up there.
  static TOVLEventCards* Cards() {
    if (!ClassifiersController()->Get<TOVLEventCards>()) TBaseClassifier::Register<TOVLEventCards>();
    return ClassifiersController()->Get<TOVLEventCards>();
  }

  // Measure picks its filter criteria from these two lists by position, so the order in which the
  // constructor fills them matters.
  QList<TOVLVoltageClassifierItem*> Voltages;
  QList<TOVLEstimation*> Estimations;

 private:
  TOVLVoltageClassifier FVoltages;
  TOVLEstimations FEstimations;
  TOVLTESNEnterprises FSystems;
  TOVLOrganizations FOrganizations;
  TOVLEnergyObjects FObjects;
  TOVLPrimaryEquipments FEquipments;
  TOVLSecondEquipmentPanels FDevices;
  TOVLSecondEquipments FFunctions;
  TOVLFunctionCards FFunctionCards;
  TOVLSecondEquipmentCardClassifier FDeviceCards;
};

// Joins one text per energy object in the order of the equipment's list, such as "ПС-4, ПС-9" for
// two objects. Without equipment the result is an empty string.
QString Joined(const TOVLPrimaryEquipment* AEquipment,
               const std::function<QString(const TOVLEnergyObject*)>& AText) {
  QStringList texts;
  if (AEquipment)
    for (const TOVLEnergyObject* object : AEquipment->GetEnergyObjectsList()) texts << AText(object);
  return texts.join(u", "_s);
}

// The value of a grid cell of a row of the provider, as the grid's data source gives it.
QVariant CellValue(const TOVLEventCard* ACard, int AColumn) {
  const TOVLPrimaryEquipment* equipment = ACard->GetPrimaryEquipment();
  switch (AColumn) {
    case 3:
      return Joined(equipment, [](const TOVLEnergyObject* o) { return o->GetTESNEnterpriseShortName(); });
    case 4:
      return Joined(equipment,
                    [](const TOVLEnergyObject* o) { return o->GetManagingOrganizationShortName(); });
    case 5:
      return Joined(equipment,
                    [](const TOVLEnergyObject* o) { return o->GetDispatchingOrganizationShortName(); });
    case 6:
      return Joined(equipment, [](const TOVLEnergyObject* o) { return o->GetShortName(); });
    case 7:
      return ACard->GetPrimartyEquipmentShortName();
    case 9:
      return ACard->GetDescription();
    // Columns without a text here give an invalid QVariant; the sort floor reads the card's ID for
    // them instead.
    default:
      return {};
  }
}

// The figures of one size. Both maps are keyed by column and filled in the same loop, which lets
// main look up a floor with the key of a sort.
struct TFigures {
  TBenchMinMedian Filter;
  TBenchMinMedian FilterFloor;  // one pass over the cards reading the field the filter reads first
  int Shown = 0;
  std::map<int, TBenchMinMedian> Sort;
  std::map<int, TBenchMinMedian> SortFloor;  // reading the column's value of every row once
};

// The model is declared first and so is destroyed last, after the filters and criteria that refer
// to its items.
TFigures Measure(int ACount, int ARuns) {
  TBenchModel model(ACount);
  TOVLEventCardDataProvider* provider = OVLEventCardDataProvider();
  TOVLEventCardFilterData simple;
  simple.SetStartDate(TDateTime::EncodeDate(2020, 1, 1));
  simple.SetEndDate(TDateTime::EncodeDate(2020, 12, 31));
  TOVLCriterionList voltages;
  // Positions 3 and 5 are 110 and 220 in the constructor's list of voltages.
  voltages.AddItem(model.Voltages.at(3));
  voltages.AddItem(model.Voltages.at(5));
  simple.SetVoltage(&voltages);
  TOVLEventCardExtendedFilterData extended;
  extended.SetEnabled(true);
  TOVLCriterionList estimations;
  estimations.AddItem(model.Estimations.at(2));
  estimations.AddItem(model.Estimations.at(3));
  extended.SetEstimation(&estimations);
  // The first word occurs in KWords as it stands, the second only as the beginning of a longer
  // word.
  extended.SetDescriptionFilterString(u"реле защит"_s);
  extended.SetDescriptionFilterMode(TStringFilterMode::ContainsAnyWord);

  TFigures figures;
  figures.Filter = MinMedian(TimesMs(ARuns, [&] {
    provider->ApplyFilter([&](const TOVLEventCard* ACard) { return simple.DoFilterEventCard(ACard); },
                          &extended);
    provider->RemoveEventsWithoutFuncCards(&extended);
  }));
  auto* book = ClassifiersController()->Get<TOVLEventCards>();
  // Collects what the floors read, so that the compiler cannot drop loops whose results are
  // otherwise unused.
  double sink = 0;
  figures.FilterFloor = MinMedian(TimesMs(ARuns, [&] {
    for (int i = 0; i < book->GetItemCount(); ++i) sink += book->GetItem(i)->GetTimestamp().Value();
  }));
  // Has to be read before ApplyNoFilter, which brings back the full list for the sorts.
  figures.Shown = provider->GetRecordCount();

  provider->ApplyNoFilter();
  const int rows = provider->GetRecordCount();
  const auto value = [&](int ARow, int AColumn) { return CellValue(provider->GetEventCard(ARow), AColumn); };
  const auto card = [&](int ARow) { return static_cast<const TOVLEventCard*>(provider->GetEventCard(ARow)); };
  // As the grid's data source names them: the texts of columns 3 to 7 are made of the primary equipment.
  const auto owner = [&](int ARow, int AColumn) -> const void* {
    // Rows with the same equipment return the same pointer. With 100000 cards over 15000
    // equipments that is nearly seven rows to one owner on average.
    return AColumn >= 3 && AColumn <= 7 ? card(ARow)->GetPrimaryEquipment() : nullptr;
  };
  // And the descriptions are the cards' own texts.
  const auto stored = [&](int ARow, int AColumn) -> const QString* {
    // Taking the address works because GetDescription returns a reference; the pointer holds as
    // long as the card and its text stay unchanged.
    return AColumn == 9 ? &card(ARow)->GetDescription() : nullptr;
  };
  for (int column = 0; column <= 10; ++column) {
    figures.SortFloor[column] = MinMedian(TimesMs(ARuns, [&] {
      for (int row = 0; row < rows; ++row) {
        // These are the columns CellValue has a case for. A column added there must be added here
        // too, or its floor would time the reading of IDs.
        if (column == 3 || column == 4 || column == 5 || column == 6 || column == 7 || column == 9)
          sink += double(value(row, column).toString().size());
        else
          sink += double(card(row)->GetID());
      }
    }));
    figures.Sort[column] = MinMedian(TimesMs(ARuns, [&] {
      // A new comparer and a new order for each run: every run pays for filling the cache and
      // starts from the provider's order, never from rows already sorted by the run before.
      TEventCardSortComparer comparer;
      comparer.UpdateSortCache(rows, value, owner, stored);
      std::vector<int> order(static_cast<size_t>(rows));
      for (int i = 0; i < rows; ++i) order[static_cast<size_t>(i)] = i;
      comparer.SortRecords(column, order, value, card);
      comparer.ClearSortCache();
    }));
  }
  // Timestamps, text lengths and IDs here are all positive or zero, so nothing is printed; the
  // test only makes the sum count as used.
  if (sink < 0) std::printf("%f", sink);
  // Releases the provider while the model still exists, so that the next size does not meet one
  // that lists the cards of this size.
  TOVLEventCardDataProvider::ReleaseInstance();
  return figures;
}

}  // namespace

int main(int argc, char* argv[]) {
  QCoreApplication application(argc, argv);
  // Seven runs without an argument; a text that is not a number converts to 0 and is raised to 1.
  const int runs = argc > 1 ? std::max(1, QString::fromLocal8Bit(argv[1]).toInt()) : 7;
  const int small = 50000, large = 100000;
  const TFigures a = Measure(small, runs);
  const TFigures b = Measure(large, runs);
  std::printf(
      "locale %s; min / median of %d runs, ms; %d cards, %d cards (ratio of the medians); the floor "
      "at %d cards\n",
      qPrintable(QLocale().name()), runs, small, large, large);
  // The ratio divides the large median by the small one. For twice the cards, linear work gives
  // about 2 and n log n work about 2.13 (2 * 16.6 / 15.6); a ratio near 4 would mean quadratic
  // growth.
  const auto line = [&](const char* AName, const TBenchMinMedian& ASmall, const TBenchMinMedian& ALarge,
                        const TBenchMinMedian& AFloor) {
    std::printf("%-22s %6.1f / %6.1f   %6.1f / %6.1f   %5.2f   floor %6.1f / %6.1f\n", AName, ASmall.Min,
                ASmall.Median, ALarge.Min, ALarge.Median, ALarge.Median / ASmall.Median, AFloor.Min,
                AFloor.Median);
  };
  line("combined filter", a.Filter, b.Filter, b.FilterFloor);
  std::printf("  (%d and %d cards shown)\n", a.Shown, b.Shown);
  // Both sizes measure the same columns, so the lookups with at() find their keys; the map yields
  // the columns in ascending order.
  for (const auto& [column, figures] : b.Sort) {
    const std::string name = "sort by column " + std::to_string(column);
    line(name.c_str(), a.Sort.at(column), figures, b.SortFloor.at(column));
  }
  return 0;
}
