/*
 * Sends text prompts and settings-page creation through two replaceable functions kept for the
 * whole process. Without a handler the prompt falls back to a Qt dialog, while page creation has
 * no fallback and throws.
 */
#include "Reports/OVLInputQueryU.h"

#include "Reports/OVLReportSettingsPageHostU.h"

#include "Common/OVLExceptionsU.h"

#include <QApplication>
#include <QInputDialog>

using namespace Qt::StringLiterals;

namespace {

// A local static is built on first use, so it can be set even during another unit's static
// initialisation.
TInputQueryHandler& Handler() {
  static TInputQueryHandler handler;
  return handler;
}

TReportSettingsPageFactory& PageFactory() {
  static TReportSettingsPageFactory factory;
  return factory;
}

}  // namespace

bool OVLInputQuery(const QString& ACaption, const QString& APrompt, QString& AValue) {
  if (Handler()) return Handler()(ACaption, APrompt, AValue);
  bool ok = false;
  const QString text =
      QInputDialog::getText(QApplication::activeWindow(), ACaption, APrompt, QLineEdit::Normal, AValue, &ok);
  // Cancelling leaves AValue untouched; an accepted empty text still returns true.
  if (ok) AValue = text;
  return ok;
}

void OVLSetInputQueryHandler(TInputQueryHandler AHandler) { Handler() = std::move(AHandler); }

void OVLSetReportSettingsPageFactory(TReportSettingsPageFactory AFactory) {
  PageFactory() = std::move(AFactory);
}

IReportSettingsPage* OVLCreateReportSettingsPage(TOVLReportSettingsPageType AKind, QWidget* AOwner) {
  if (!PageFactory()) throw Exception(u"Не зарегистрирован класс настроек отчёта"_s);
  return PageFactory()(AKind, AOwner);
}
