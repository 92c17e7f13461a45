#pragma once

// The events page over the registered event card book of the cards fixture, its layouts kept in a
// settings file of the test's own.

#include "EventScreens/OVLEventCardClassifierPageFormU.h"

#include "Shell/OVLClassifierChangesCheckerU.h"
#include "cardops/CardOpsFixture.h"

#include "platform/widgets/OVLGridView.h"
#include "platform/widgets/OVLLayoutStorage.h"

#include <QTemporaryDir>

#include <memory>
#include <ostream>

// Texts in failure messages as texts.
inline void PrintTo(const QString& AText, std::ostream* AStream) {
  *AStream << '"' << AText.toStdString() << '"';
}
inline void PrintTo(const QStringList& ATexts, std::ostream* AStream) {
  *AStream << '{' << ATexts.join(u" | "_s).toStdString() << '}';
}

// The IDs of the cards the page lists, in the master grid's row order.
inline QList<int> OVLListedCards(const TOVLEventCardClassifierForm& APage) {
  QList<int> ids;
  const TOVLGridView* grid = APage.grdViewEventCard;
  for (int row = 0; row < grid->RowCount(); ++row)
    ids << OVLEventCardDataProvider()->GetEventCard(grid->RecordIndexOfRow(row))->GetID();
  return ids;
}

// The ID of the card on the master grid's focused row; 0 when no row is focused.
inline int OVLFocusedCardId(const TOVLEventCardClassifierForm& APage) {
  const TOVLEventCard* card =
      OVLEventCardDataProvider()->GetEventCard(APage.grdViewEventCard->FocusedRecordIndex());
  return card ? card->GetID() : 0;
}

class EventsPageFixture : public CardOpsFixture {
 protected:
  void SetUp() override {
    CardOpsFixture::SetUp();
    TDisplaySettingStoreService::SetClientSettingsFileName(FSettingsFolder.filePath(u"ClientSettings.ini"_s));
  }
  void TearDown() override {
    Page.reset();
    TDisplaySettingStoreService::SetClientSettingsFileName({});
    TOVLClassifierChangesChecker::ReleaseInstance();
    CardOpsFixture::TearDown();
  }

  TOVLEventCardClassifierForm* NewPage() {
    Page = std::make_unique<TOVLEventCardClassifierForm>();
    Page->resize(900, 600);
    return Page.get();
  }
  // The IDs of the listed cards, in the master grid's row order.
  QList<int> Listed() const { return OVLListedCards(*Page); }
  int FocusedId() const { return OVLFocusedCardId(*Page); }
  // The record of the card in the provider's list; -1 when it is not listed.
  static int RecordOf(const TOVLEventCard* ACard) {
    return OVLEventCardDataProvider()->GetIndexByEventCard(ACard);
  }

  QTemporaryDir FSettingsFolder;
  std::unique_ptr<TOVLEventCardClassifierForm> Page;
};
