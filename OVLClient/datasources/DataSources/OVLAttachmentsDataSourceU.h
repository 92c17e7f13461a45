#pragma once

// The attachment grid of the card editor: every attachment of the card with the operation the editor's
// save applies to it. The grid shows the attachments still kept (operation none or insert), in order:
//
//   TOVLAttachmentsDataSource attachments(card);           // the card's attachments, operation none
//   attachments.AddFile(u"/tmp/protocol.pdf"_s);           // opInsert, description "protocol.pdf"
//   attachments.DeleteRecord(0);                           // a stored one becomes opDelete
//   for (const auto& entry : attachments.Entries()) ...    // the save
//
// Attachments added here belong to the data source until the save stores copies of them. Window thread
// only.

#include "EventCards/OVLCardModsU.h"

#include "DataSources/OVLCardTableModelU.h"

#include <memory>
#include <vector>

class TOVLAttachmentsDataSource final : public TOVLCardTableModel {
  Q_OBJECT
 public:
  struct TEntry {
    TOVLEventCardAttachment* Attachment;
    TModOperation Operation;
  };

  // The card is required (std::logic_error).
  explicit TOVLAttachmentsDataSource(TOVLEventCard* AnEventCard, QObject* AParent = nullptr);
  ~TOVLAttachmentsDataSource() override;

  // Every attachment of the card again, all with operation none; the added ones are freed.
  void Rebuild();
  TOVLEventCard* GetEventCard() const { return FEventCard; }
  const std::vector<TEntry>& Entries() const { return FEntries; }

  int GetRecordCount() const { return static_cast<int>(FVisible.size()); }
  // std::out_of_range outside the shown records.
  TOVLEventCardAttachment* GetAttachment(int ARecordIndex) const;
  // A new attachment of the card from the file: its name as description, the full path; opInsert. Its
  // record.
  int AddFile(const QString& AFilePath);
  // An attachment added here is dropped; any other is marked opDelete and leaves the grid.
  void DeleteRecord(int ARecordIndex);

  static QString ColumnCaption() { return QStringLiteral("Вложения"); }

 protected:
  int ModelRecordCount() const override { return GetRecordCount(); }
  int ModelColumnCount() const override { return 1; }
  QString ModelCaption(int) const override { return ColumnCaption(); }
  QVariant ModelValue(int ARecordIndex, int AColumn) const override;

 private:
  void UpdateVisible();

  TOVLEventCard* FEventCard;
  std::vector<TEntry> FEntries;
  std::vector<TOVLEventCardAttachment*> FVisible;
  std::vector<std::unique_ptr<TOVLEventCardAttachment>> FAdded;
};
