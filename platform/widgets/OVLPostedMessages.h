#pragma once

// The shell's window messages as custom events posted to their receiver. Posting (never sending) keeps
// the order of the event queue, which the filter panels rely on: a restart posted during a reset is
// still handled after the reset.
//
//   OVLPostMessage(filterPanel, OVL_WM_FILTER_RESTART);              // queued, handled later
//   bool TMyPanel::event(QEvent* AEvent) {
//     if (auto* message = TOVLMessageEvent::Cast(AEvent, OVL_WM_FILTER_RESTART)) { ...; return true; }
//     return QWidget::event(AEvent);
//   }
//
// Interval of the timers that these messages restart; tests shorten them through TOVLTimerIntervals.

#include <QEvent>
#include <QObject>
#include <QPointer>

// Message numbers (WM_USER + n of the established design).
inline constexpr int OVL_WM_FILTER_RESTART = 1026;      // restart a filter panel's apply timer
inline constexpr int OVL_WM_FILTER_APPLY = 1027;        // apply the filter now
inline constexpr int OVL_WM_POPUP_SEARCH = 1028;        // restart a popup's search timer
inline constexpr int OVL_WM_UPDATE_EDIT_VALUES = 1224;  // re-read an edit-values form's controls
inline constexpr int OVL_WM_MINIMIZE_PANEL = 2024;      // minimise (WParam 0) or restore (-1) a panel

class TOVLMessageEvent final : public QEvent {
 public:
  TOVLMessageEvent(int AMessage, qintptr AWParam, QObject* ALParam);

  // The one event type of every message.
  static QEvent::Type EventType();
  // The event as a message of that number, else null.
  static TOVLMessageEvent* Cast(QEvent* AEvent, int AMessage);

  int Message() const { return FMessage; }
  qintptr WParam() const { return FWParam; }
  // The object the message names; null when it was destroyed while the message waited.
  QObject* LParam() const { return FLParam.data(); }

 private:
  int FMessage;
  qintptr FWParam;
  QPointer<QObject> FLParam;
};

// Queues the message for AReceiver (window thread).
void OVLPostMessage(QObject* AReceiver, int AMessage, qintptr AWParam = 0, QObject* ALParam = nullptr);

// Intervals of the shell's timers, in milliseconds, from one place.
class TOVLTimerIntervals final {
 public:
  // Filter panels and the search boxes of multi-choice popups: 400.
  static int FilterApply();
  static void SetFilterApply(int AMilliseconds);
  // The card editor's lock renewal: 300000.
  static int LockRenewal();
  static void SetLockRenewal(int AMilliseconds);
  // Back to the defaults.
  static void Reset();
};
