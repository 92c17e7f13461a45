#pragma once

// What the merge dialog tests share: the texts of the recorded message boxes, and a seeded installation
// with the screens' dialogs installed for the merger.

#include "ClassifierScreens/OVLClassifierScreensRegistrationU.h"
#include "ClassifierScreens/OVLComplexObjectsMergeFormsU.h"
#include "platform/messages/OVLMessageService.h"
#include "support/OVLTestInstallation.h"

#include <QSqlQuery>
#include <QStringList>

inline QStringList Texts(const TScriptedMessageSink& ASink) {
  QStringList texts;
  for (const TMessage& message : ASink.Messages()) texts << message.Text;
  return texts;
}

class TMergeDialogsInstallationTest : public TOVLInstallationTest {
 protected:
  using TOVLInstallationTest::TOVLInstallationTest;
  void SetUp() override {
    TOVLInstallationTest::SetUp();
    if (!IsInstalled()) return;
    ReadBooks();
    RegisterClassifierScreensClasses();
  }
  void TearDown() override {
    // The reference-book pages it registered would serve the next suites' books.
    UnregisterClassifierScreensClasses();
    OVLSetObjectsMergeDialogs(nullptr);
    OVLMergeSelectDialogs() = {};
    TOVLInstallationTest::TearDown();
  }
  int Rows(const QString& ATable) {
    QSqlQuery rows = Connection().Exec(QStringLiteral("SELECT COUNT(*) FROM \"%1\"").arg(ATable), {});
    return rows.next() ? rows.value(0).toInt() : -1;
  }

  TScopedMessageSink FMessages;
};
