#pragma once

// The cards fixture with the three card books registered (the report filters walk the registered books),
// a report parameter object, and helpers for parameter lists and cards on the fixture's line "Л-1".

#include "cards/CardsModelFixture.h"

#include "OVLUndoControllerU.h"
#include "Reports/OVLBaseReportDataU.h"

#include <initializer_list>
#include <memory>

class ReportsFixture : public CardsModelFixture {
 protected:
  void SetUp() override {
    CardsModelFixture::SetUp();
    TBaseClassifier::Register<TOVLFunctionCards>();
    TBaseClassifier::Register<TOVLSecondEquipmentCardClassifier>();
    TBaseClassifier::Register<TOVLSecondEquipmentTypeCardClassifier>();
    FunctionCardBook = ClassifiersController()->Get<TOVLFunctionCards>();
    DeviceCardBook = ClassifiersController()->Get<TOVLSecondEquipmentCardClassifier>();
    ComplexCardBook = ClassifiersController()->Get<TOVLSecondEquipmentTypeCardClassifier>();
  }
  void TearDown() override {
    TBaseClassifier::Unregister<TOVLSecondEquipmentTypeCardClassifier>();
    TBaseClassifier::Unregister<TOVLSecondEquipmentCardClassifier>();
    TBaseClassifier::Unregister<TOVLFunctionCards>();
    CardsModelFixture::TearDown();
  }

  static std::unique_ptr<TOVLReportItemList> List(std::initializer_list<TBaseClassifierItem*> AItems) {
    auto list = std::make_unique<TOVLReportItemList>();
    for (TBaseClassifierItem* item : AItems) list->AddItem(item);
    return list;
  }

  // A finished event card on the line at that time (zero: no time).
  TOVLEventCard* Event(TDateTime ATimestamp) {
    TOVLEventCard* card = NewEventCard(NextID());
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

  TOVLBaseReportData Data;
  TOVLFunctionCards* FunctionCardBook = nullptr;
  TOVLSecondEquipmentCardClassifier* DeviceCardBook = nullptr;
  TOVLSecondEquipmentTypeCardClassifier* ComplexCardBook = nullptr;
};
