/*
 * Answers file name requests with a modal Qt dialog. Both public methods share Ask, which differs
 * only by accept mode, and filters in the "description|patterns" form are first converted to Qt's.
 */
#include "platform/messages/OVLWidgetFileDialogSink.h"

#include <QApplication>
#include <QFileDialog>

// "Excel|*.xls;*.xlsx" becomes "Excel (*.xls *.xlsx)", and several pairs are joined with ";;".
// Text without "|" is taken as being in Qt form already.
QString OVLQtNameFilter(const QString& AFilter) {
  if (!AFilter.contains(u'|')) return AFilter;
  const QStringList parts = AFilter.split(u'|');
  QStringList filters;
  // Parts are read in pairs; a last part without a partner is dropped.
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    const QString description = parts[i].trimmed();
    const QString patterns = parts[i + 1].trimmed().replace(u';', u' ');
    if (description.isEmpty() || description == patterns)
      filters << patterns;
    else if (description.endsWith(u'(' + patterns + u')'))
      filters << description;  // it names its patterns already
    else
      filters << description + u" (" + patterns + u')';
  }
  return filters.join(u";;");
}

namespace {

QString Ask(const TFileDialogRequest& ARequest, QFileDialog::AcceptMode AMode) {
  QFileDialog Dialog(QApplication::activeWindow(), ARequest.Caption);
  Dialog.setAcceptMode(AMode);
  // Saving must accept a name that does not exist yet, while opening insists on an existing file.
  Dialog.setFileMode(AMode == QFileDialog::AcceptSave ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  // Read as QFileDialog patterns, "Файл экспорта |*.xml" would show no .xml file at all.
  Dialog.setNameFilter(OVLQtNameFilter(ARequest.Filter));
  Dialog.setDefaultSuffix(ARequest.DefaultSuffix);
  Dialog.setOption(QFileDialog::DontConfirmOverwrite, !ARequest.OverwritePrompt);
  if (!ARequest.ProposedName.isEmpty()) Dialog.selectFile(ARequest.ProposedName);
  // Cancelling gives an empty name, which callers take as "no file chosen".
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
