#pragma once

// Captions and error texts of the generic merge dialog for the books that have their own.
//
//   if (const TOVLBaseObjectMergeMessage* m =
//   OVLObjectMergeMessagesClassifier()->GetMessage(TOVLPanelNames::ClassInfo()))
//     caption = m->FFormCaption;
//
// The message objects live for the whole run. Window thread only.

#include "Common/CommonClassesU.h"

#include <QHash>
#include <QString>

#include <memory>
#include <vector>

class TOVLBaseObjectMergeMessage {
 public:
  virtual ~TOVLBaseObjectMergeMessage() = default;
  virtual TClass GetServicedClass() const = 0;

  QString FFormCaption;
  QString FGroupCaption;
  QString FObject1Caption;
  QString FObject2Caption;
  QString FMustSelectedError;
  QString FMustBeDifferentError;
};

class TOVLObjectMergeMessagesClassifier final : public TBaseSingleton {
  OVL_SINGLETON(TOVLObjectMergeMessagesClassifier)
 public:
  // The message object of the book class, nullptr when none.
  const TOVLBaseObjectMergeMessage* GetMessage(TClass AServicedClass) const;
  // Registers the object under its serviced class (a later one for the same class replaces it).
  void AddMessage(std::unique_ptr<TOVLBaseObjectMergeMessage> AMessage);

 protected:
  TOVLObjectMergeMessagesClassifier() = default;
  void DoStartup() override;

 private:
  QHash<TClass, TOVLBaseObjectMergeMessage*> FMessages;
  std::vector<std::unique_ptr<TOVLBaseObjectMergeMessage>> FOwned;
};

TOVLObjectMergeMessagesClassifier* OVLObjectMergeMessagesClassifier();
