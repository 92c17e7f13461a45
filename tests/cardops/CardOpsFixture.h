#pragma once

// The cards fixture with the registered event card book (the list provider reads that one) and small
// helpers for criterion lists and cards on the fixture's line "Л-1".

#include "cards/CardsModelFixture.h"

#include "Classifiers/OVLTechnologicalAccountingClassifierU.h"
#include "EventCards/OVLEventCardDataProviderU.h"
#include "EventCards/OVLEventCardFilterDataU.h"

#include <initializer_list>
#include <memory>

class CardOpsFixture : public CardsModelFixture {
 protected:
  void SetUp() override {
    CardsModelFixture::SetUp();
    TBaseClassifier::Register<TOVLEventCards>();
    Book = ClassifiersController()->Get<TOVLEventCards>();
  }
  void TearDown() override {
    TOVLEventCardDataProvider::ReleaseInstance();
    TBaseClassifier::Unregister<TOVLEventCards>();
    CardsModelFixture::TearDown();
  }

  // A criterion list of the items (nullptr makes a nil entry).
  static std::unique_ptr<TOVLCriterionList> List(std::initializer_list<TBaseClassifierItem*> AItems) {
    auto list = std::make_unique<TOVLCriterionList>();
    for (TBaseClassifierItem* item : AItems) list->AddItem(item);
    return list;
  }

  // A finished card of the registered book on the line, dated 10.03.2026 12:00.
  TOVLEventCard* Card(int AID, const QString& ADescription = {}) {
    auto* card = static_cast<TOVLEventCard*>(Book->Add());
    card->SetID(AID);
    card->SetNeedCorrect(false);
    card->SetPrimaryEquipment(Line);
    card->SetDescription(ADescription);
    card->SetTimestamp(TDateTime::EncodeDateTime(2026, 3, 10, 12, 0));
    return card;
  }

  TOVLEventCards* Book = nullptr;
};
