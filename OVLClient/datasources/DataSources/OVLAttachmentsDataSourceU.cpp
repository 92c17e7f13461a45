/*
 * Keeps two lists over a card's attachments: the entries with their operations, for the save, and
 * the visible ones, for the grid. An edit changes the entries and then derives the visible list
 * from them inside a model reset, so that views do not read a half-changed list. Attachments added
 * here are owned by FAdded; the others are only pointed to.
 */
#include "DataSources/OVLAttachmentsDataSourceU.h"

#include <QFileInfo>

#include <algorithm>
#include <stdexcept>

TOVLAttachmentsDataSource::TOVLAttachmentsDataSource(TOVLEventCard* AnEventCard, QObject* AParent)
    : TOVLCardTableModel(AParent), FEventCard(AnEventCard) {
  if (!AnEventCard) throw std::logic_error("TOVLAttachmentsDataSource: no event card");
  Rebuild();
}

TOVLAttachmentsDataSource::~TOVLAttachmentsDataSource() = default;

void TOVLAttachmentsDataSource::Rebuild() {
  beginResetModel();
  FEntries.clear();
  FAdded.clear();
  for (TOVLEventCardAttachment* attachment : FEventCard->GetAttachments())
    FEntries.push_back({attachment, opNone});
  UpdateVisible();
  endResetModel();
}

void TOVLAttachmentsDataSource::UpdateVisible() {
  FVisible.clear();
  // A record number counts the kept entries only: with the first of three marked opDelete, record
  // 0 is the second.
  for (const TEntry& entry : FEntries)
    if (entry.Operation == opNone || entry.Operation == opInsert) FVisible.push_back(entry.Attachment);
}

TOVLEventCardAttachment* TOVLAttachmentsDataSource::GetAttachment(int ARecordIndex) const {
  if (ARecordIndex < 0 || ARecordIndex >= GetRecordCount())
    throw std::out_of_range("TOVLAttachmentsDataSource: no such record");
  return FVisible[static_cast<size_t>(ARecordIndex)];
}

int TOVLAttachmentsDataSource::AddFile(const QString& AFilePath) {
  auto attachment = std::make_unique<TOVLEventCardAttachment>();
  attachment->SetEventCard(FEventCard);
  attachment->SetDescription(QFileInfo(AFilePath).fileName());
  attachment->SetAttachmentPath(AFilePath);
  beginResetModel();
  FEntries.push_back({attachment.get(), opInsert});
  // The move hands over ownership without relocating the object, so the pointer already in
  // FEntries stays good.
  FAdded.push_back(std::move(attachment));
  UpdateVisible();
  endResetModel();
  return GetRecordCount() - 1;
}

void TOVLAttachmentsDataSource::DeleteRecord(int ARecordIndex) {
  TOVLEventCardAttachment* attachment = GetAttachment(ARecordIndex);
  const auto entry = std::find_if(FEntries.begin(), FEntries.end(), [attachment](const TEntry& AnEntry) {
    return AnEntry.Attachment == attachment;
  });
  beginResetModel();
  // An added attachment has nothing stored to delete, so its entry goes altogether, before the
  // object is freed.
  if (entry->Operation == opInsert) {
    FEntries.erase(entry);
    const auto added = std::find_if(FAdded.begin(), FAdded.end(), [attachment](const auto& AnAdded) {
      return AnAdded.get() == attachment;
    });
    if (added != FAdded.end()) FAdded.erase(added);
  } else {
    entry->Operation = opDelete;
  }
  UpdateVisible();
  endResetModel();
}

QVariant TOVLAttachmentsDataSource::ModelValue(int ARecordIndex, int AColumn) const {
  if (AColumn != 0 || ARecordIndex < 0 || ARecordIndex >= GetRecordCount()) return {};
  return FVisible[static_cast<size_t>(ARecordIndex)]->GetDescription();
}
