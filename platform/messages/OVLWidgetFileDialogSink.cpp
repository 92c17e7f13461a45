#include "platform/messages/OVLWidgetFileDialogSink.h"

#include <QApplication>
#include <QFileDialog>

namespace {

QString Ask(const TFileDialogRequest& ARequest, QFileDialog::AcceptMode AMode) {
  QFileDialog Dialog(QApplication::activeWindow(), ARequest.Caption);
  Dialog.setAcceptMode(AMode);
  Dialog.setFileMode(AMode == QFileDialog::AcceptSave ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  Dialog.setNameFilter(ARequest.Filter);
  Dialog.setDefaultSuffix(ARequest.DefaultSuffix);
  Dialog.setOption(QFileDialog::DontConfirmOverwrite, !ARequest.OverwritePrompt);
  if (!ARequest.ProposedName.isEmpty()) Dialog.selectFile(ARequest.ProposedName);
  if (Dialog.exec() != QDialog::Accepted || Dialog.selectedFiles().isEmpty()) return {};
  return Dialog.selectedFiles().first();
}

}  // namespace

QString TWidgetFileDialogSink::GetSaveFileName(const TFileDialogRequest& ARequest) {
  return Ask(ARequest, QFileDialog::AcceptSave);
}

QString TWidgetFileDialogSink::GetOpenFileName(const TFileDialogRequest& ARequest) {
  return Ask(ARequest, QFileDialog::AcceptOpen);
}
