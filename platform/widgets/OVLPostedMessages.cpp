#include "platform/widgets/OVLPostedMessages.h"

#include <QCoreApplication>

namespace {

constexpr int DefaultFilterApply = 400;
constexpr int DefaultLockRenewal = 300000;
int FilterApplyInterval = DefaultFilterApply;
int LockRenewalInterval = DefaultLockRenewal;

}  // namespace

TOVLMessageEvent::TOVLMessageEvent(int AMessage, qintptr AWParam, QObject* ALParam)
    : QEvent(EventType()), FMessage(AMessage), FWParam(AWParam), FLParam(ALParam) {}

QEvent::Type TOVLMessageEvent::EventType() {
  static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
  return type;
}

TOVLMessageEvent* TOVLMessageEvent::Cast(QEvent* AEvent, int AMessage) {
  if (AEvent == nullptr || AEvent->type() != EventType()) return nullptr;
  auto* message = static_cast<TOVLMessageEvent*>(AEvent);
  return message->Message() == AMessage ? message : nullptr;
}

void OVLPostMessage(QObject* AReceiver, int AMessage, qintptr AWParam, QObject* ALParam) {
  QCoreApplication::postEvent(AReceiver, new TOVLMessageEvent(AMessage, AWParam, ALParam));
}

int TOVLTimerIntervals::FilterApply() { return FilterApplyInterval; }
void TOVLTimerIntervals::SetFilterApply(int AMilliseconds) { FilterApplyInterval = AMilliseconds; }
int TOVLTimerIntervals::LockRenewal() { return LockRenewalInterval; }
void TOVLTimerIntervals::SetLockRenewal(int AMilliseconds) { LockRenewalInterval = AMilliseconds; }
void TOVLTimerIntervals::Reset() {
  FilterApplyInterval = DefaultFilterApply;
  LockRenewalInterval = DefaultLockRenewal;
}
