/*
 * Scripts one answer and shows two boxes: the script serves the first box only, while the sink
 * records both in order, so index 1 is the second box and holds its text.
 */
#include "platform/messages/OVLMessageService.h"

#include <gtest/gtest.h>

TEST(MessageService, ScriptedSinkRecordsAndAnswers) {
  TScopedMessageSink sink;
  sink->SetNextAnswer(TMessageAnswer::Retry);
  EXPECT_EQ(TMessageService::Show({TMessageIcon::Warning, TMessageButtons::RetryCancel, QStringLiteral("VOR"),
                                   QStringLiteral("first")}),
            TMessageAnswer::Retry);
  // Unscripted boxes get the answer that changes nothing.
  EXPECT_EQ(TMessageService::Show({TMessageIcon::Question, TMessageButtons::YesNo, QStringLiteral("VOR"),
                                   QStringLiteral("second")}),
            TMessageAnswer::No);
  ASSERT_EQ(sink->Messages().size(), 2);
  EXPECT_EQ(sink->Messages()[1].Text, QStringLiteral("second"));
}
