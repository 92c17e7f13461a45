/*
 * Turns a TMessage into a modal QMessageBox over the active window, waits for the user and maps
 * the pressed button back to a TMessageAnswer, keeping no state between calls.
 */
#include "platform/messages/OVLWidgetMessageSink.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

TMessageAnswer TWidgetMessageSink::Show(const TMessage& AMessage) {
  QMessageBox box(QApplication::activeWindow());
  box.setWindowTitle(AMessage.Caption);
  box.setText(AMessage.Text);
  switch (AMessage.Icon) {
    case TMessageIcon::Error:
      box.setIcon(QMessageBox::Critical);
      break;
    case TMessageIcon::Warning:
      box.setIcon(QMessageBox::Warning);
      break;
    case TMessageIcon::Information:
      box.setIcon(QMessageBox::Information);
      break;
    case TMessageIcon::Question:
      box.setIcon(QMessageBox::Question);
      break;
  }
  switch (AMessage.Buttons) {
    case TMessageButtons::Ok:
      box.setStandardButtons(QMessageBox::Ok);
      break;
    case TMessageButtons::YesNo:
      box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
      break;
    case TMessageButtons::YesCancel:
      box.setStandardButtons(QMessageBox::Yes | QMessageBox::Cancel);
      box.setDefaultButton(QMessageBox::Yes);
      break;
    case TMessageButtons::RetryCancel:
      box.setStandardButtons(QMessageBox::Retry | QMessageBox::Cancel);
      break;
  }
  // Changing window flags hides a widget already on screen, so this comes before exec() shows the
  // box.
  if (AMessage.Topmost) box.setWindowFlag(Qt::WindowStaysOnTopHint);
  // Escape or the window's close button counts as Cancel or No where the box has one, since Qt
  // picks that button itself; a lone Ok ends in the default branch.
  switch (box.exec()) {
    case QMessageBox::Yes:
      return TMessageAnswer::Yes;
    case QMessageBox::No:
      return TMessageAnswer::No;
    case QMessageBox::Retry:
      return TMessageAnswer::Retry;
    case QMessageBox::Cancel:
      return TMessageAnswer::Cancel;
    default:
      return TMessageAnswer::Ok;
  }
}
