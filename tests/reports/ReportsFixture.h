#pragma once

// The cards fixture with the event-card book and the three card books registered (the report filters walk the
// registered books), a report parameter object, helpers for parameter lists and cards on the fixture's line
// "Л-1", and the codes the reports count (AddCountedCodes).

#include "cards/CardsModelFixture.h"

#include "Common/OVLPathsU.h"
#include "OVLUndoControllerU.h"
#include "Reports/OVLBaseReportDataU.h"

#include <QTemporaryDir>

#include <initializer_list>
#include <memory>

class ReportsFixture : public CardsModelFixture {
 protected:
  void SetUp() override {
    CardsModelFixture::SetUp();
    // Files kept beside the executable (the device-type group table) go to a folder of the test's own.
    OVLSetProgramFolder(ProgramFolder.path());
    TBaseClassifier::Register<TOVLEventCards>();
    EventCardBook = ClassifiersController()->Get<TOVLEventCards>();
    TBaseClassifier::Register<TOVLFunctionCards>();
    TBaseClassifier::Register<TOVLSecondEquipmentCardClassifier>();
    TBaseClassifier::Register<TOVLSecondEquipmentTypeCardClassifier>();
    TBaseClassifier::Register<TOVLShortCircuits>();
    FunctionCardBook = ClassifiersController()->Get<TOVLFunctionCards>();
    DeviceCardBook = ClassifiersController()->Get<TOVLSecondEquipmentCardClassifier>();
    ComplexCardBook = ClassifiersController()->Get<TOVLSecondEquipmentTypeCardClassifier>();
    ShortCircuitBook = ClassifiersController()->Get<TOVLShortCircuits>();
    AddCountedCodes();
  }
  void TearDown() override {
    TBaseClassifier::Unregister<TOVLShortCircuits>();
    TBaseClassifier::Unregister<TOVLSecondEquipmentTypeCardClassifier>();
    TBaseClassifier::Unregister<TOVLSecondEquipmentCardClassifier>();
    TBaseClassifier::Unregister<TOVLFunctionCards>();
    TBaseClassifier::Unregister<TOVLEventCards>();
    OVLSetProgramFolder({});
    CardsModelFixture::TearDown();
  }

  static std::unique_ptr<TOVLReportItemList> List(std::initializer_list<TBaseClassifierItem*> AItems) {
    auto list = std::make_unique<TOVLReportItemList>();
    for (TBaseClassifierItem* item : AItems) list->AddItem(item);
    return list;
  }

  // A finished event card of the registered book on the line at that time (zero: no time).
  TOVLEventCard* Event(TDateTime ATimestamp) {
    auto* card = static_cast<TOVLEventCard*>(EventCardBook->Add());
    card->SetID(NextID());
    card->SetNeedCorrect(false);
    card->SetPrimaryEquipment(Line);
    card->SetTimestamp(ATimestamp);
    return card;
  }
  static TDateTime Day(int AYear, int AMonth, int ADay, int AHour = 12) {
    return TDateTime::EncodeDateTime(AYear, AMonth, ADay, AHour, 0);
  }

  TOVLFunctionCard* FunctionCardOf(TOVLEventCard* AnEvent, TOVLSecondEquipment* AFunction,
                                   const QString& AnEstimation = {}) {
    auto* card = static_cast<TOVLFunctionCard*>(FunctionCardBook->Add());
    card->SetID(NextID());
    card->SetEventCard(AnEvent);
    card->SetSecondEquipment(AFunction);
    card->SetEstimation(AnEstimation.isEmpty() ? nullptr : Estimation.value(AnEstimation));
    card->SetActuationCount(1);
    if (AnEvent) AnEvent->GetFunctionCards().Add(card);
    return card;
  }
  TOVLSecondEquipmentCard* DeviceCardOf(TOVLEventCard* AnEvent, TOVLSecondEquipmentPanel* ADevice) {
    auto* card = static_cast<TOVLSecondEquipmentCard*>(
        DeviceCardBook->AddItem(std::make_unique<TOVLSecondEquipmentCard>(AnEvent, ADevice, false)));
    card->SetID(NextID());
    if (AnEvent) AnEvent->GetSecondEquipmentCards().Add(card);
    return card;
  }
  TOVLSecondEquipmentTypeCard* ComplexCardOf(TOVLEventCard* AnEvent, TOVLSecondEquipmentType* AComplex) {
    auto* card = static_cast<TOVLSecondEquipmentTypeCard*>(
        ComplexCardBook->AddItem(std::make_unique<TOVLSecondEquipmentTypeCard>(AnEvent, AComplex)));
    card->SetID(NextID());
    if (AnEvent) AnEvent->GetSecondEquipmentTypeCards().Add(card);
    return card;
  }

  // A short circuit of the event card in the registered book, of the fixture's form unless given, with a
  // function card of AFunction that refers to it.
  TOVLShortCircuit* ShortCircuitOf(TOVLEventCard* AnEvent, const QString& APlace, int ACount,
                                   TOVLSecondEquipment* AFunction, const QString& AForm = {}) {
    auto* circuit = static_cast<TOVLShortCircuit*>(ShortCircuitBook->Add());
    circuit->SetID(NextID());
    circuit->SetEventCard(AnEvent);
    circuit->SetShortCircuitForm(AForm.isEmpty() ? Form : ShortCircuitForm.value(AForm));
    circuit->SetShortCircuitPlace(Places.value(APlace));
    circuit->SetShortCircuitCount(ACount);
    AnEvent->GetShortCircuits().Add(circuit);
    if (AFunction) FunctionCardOf(AnEvent, AFunction, u"П"_s)->SetShortCircuit(circuit);
    return circuit;
  }

  // The codes the reports recognise by short name, each kept by its code: every estimation (the signal
  // ones too), the registration groups, standard functions of the reclosing kinds, short-circuit kinds
  // and places. The fixture's own "РЗ" and "К1", "ВЛ" stay as they are.
  void AddCountedCodes() {
    for (const QString& code : {u"ПУ1"_s, u"ПУ2"_s, u"ПН"_s, u"НИ"_s, u"??"_s, u"П сигнал"_s, u"НЛ сигнал"_s,
                                u"НИ сигнал"_s, u"НО сигнал"_s, u"Д сигнал"_s})
      if (!Estimation.contains(code))
        Estimation[code] = OVLNamedItem<TOVLEstimation>(Estimations->Add(), code, NextID());
    RegistrationGroup[u"РЗ"_s] = Group;
    for (const QString& code : {u"ПА"_s, u"СА"_s})
      RegistrationGroup[code] = OVLNamedItem<TOVLRegistrationGroup>(FGroupsOfFunctions.Add(), code, NextID());
    FunctionName[Standard->GetShortName()] = Standard;
    for (const QString& code : {u"АПВ"_s, u"ОАПВ"_s, u"ТАПВ"_s}) {
      auto* name = OVLNamedItem<TOVLSecondEquipmentName>(FStandards.Add(), code, NextID());
      name->SetRegistrationGroup(Group);
      FunctionName[code] = name;
    }
    ShortCircuitForm[Form->GetShortName()] = Form;
    for (const QString& code : {u"К2"_s, u"К3"_s, u"К1,1"_s, u"Нет КЗ"_s})
      ShortCircuitForm[code] = OVLNamedItem<TOVLShortCircuitForm>(FForms.Add(), code, NextID());
    Places[Place->GetShortName()] = Place;
    for (const QString& code :
         {u"ЛЭП"_s, u"АТ"_s, u"ТР"_s, u"Р"_s, u"Т"_s, u"ОШ"_s, u"ВВ"_s, u"МВ"_s, u"ЭлгВ"_s, u"ШИ"_s, u"ТТ"_s,
          u"ТН"_s, u"АПВ"_s, u"РПВ"_s, u"Без КЗ"_s, u"Внешнее КЗ"_s})
      Places[code] = OVLNamedItem<TOVLShortCircuitPlace>(FPlaces.Add(), code, NextID());
  }

  QTemporaryDir ProgramFolder;
  TOVLBaseReportData Data;
  QHash<QString, TOVLRegistrationGroup*> RegistrationGroup;
  QHash<QString, TOVLSecondEquipmentName*> FunctionName;
  QHash<QString, TOVLShortCircuitForm*> ShortCircuitForm;
  QHash<QString, TOVLShortCircuitPlace*> Places;
  TOVLEventCards* EventCardBook = nullptr;
  TOVLFunctionCards* FunctionCardBook = nullptr;
  TOVLSecondEquipmentCardClassifier* DeviceCardBook = nullptr;
  TOVLSecondEquipmentTypeCardClassifier* ComplexCardBook = nullptr;
  TOVLShortCircuits* ShortCircuitBook = nullptr;
};
