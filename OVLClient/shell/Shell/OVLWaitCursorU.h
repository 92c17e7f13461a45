#pragma once

// The hourglass for the length of a scope, restored on every way out of it.
//
//   const TOVLWaitCursor cursor;
//   ... long work on the window thread ...

#include <QApplication>

class TOVLWaitCursor final {
 public:
  TOVLWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~TOVLWaitCursor() { QApplication::restoreOverrideCursor(); }
  TOVLWaitCursor(const TOVLWaitCursor&) = delete;
  TOVLWaitCursor& operator=(const TOVLWaitCursor&) = delete;
};
