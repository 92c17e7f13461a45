/*
 * Turns the client's messages into TMessageService::Show calls. The three notices share one helper
 * and drop the answer, while the two questions format their text first and reduce the answer to
 * Yes or not Yes.
 */
#include "Common/OVLMessagesU.h"

#include "Common/OVLFormatU.h"
#include "platform/messages/OVLMessageService.h"

namespace {

const QString ApplicationTitle = QStringLiteral("VOR");

void ShowTopmost(TMessageIcon AIcon, const QString& AText) {
  TMessage message;
  message.Icon = AIcon;
  message.Buttons = TMessageButtons::Ok;
  message.Caption = ApplicationTitle;
  message.Text = AText;
  message.Topmost = true;
  TMessageService::Show(message);
}

}  // namespace

void OVLShowErrorMessage(const QString& AText) { ShowTopmost(TMessageIcon::Error, AText); }

void OVLShowWarningMessage(const QString& AText) { ShowTopmost(TMessageIcon::Warning, AText); }

void OVLShowInfoMessage(const QString& AText) { ShowTopmost(TMessageIcon::Information, AText); }

// The text always passes through Format, so a literal percent sign must be doubled even without
// arguments, and a bad specifier throws before the box appears.
int OVLYesNoMessage(const QString& AFormatText, const QVariantList& AArgs) {
  const TMessageAnswer answer = TMessageService::Show(
      {TMessageIcon::Question, TMessageButtons::YesNo, ApplicationTitle, Format(AFormatText, AArgs), false});
  // Every answer other than Yes counts as No.
  return answer == TMessageAnswer::Yes ? OVLIdYes : OVLIdNo;
}

bool OVLYesNoMessageEx(const QString& ACaption, const QString& AFormatText, const QVariantList& AArgs) {
  const TMessageAnswer answer = TMessageService::Show(
      {TMessageIcon::Question, TMessageButtons::YesCancel, ACaption, Format(AFormatText, AArgs), false});
  return answer == TMessageAnswer::Yes;
}
