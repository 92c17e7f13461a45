/*
 * Decides what a repeated key means when it is set: a refused edit, or a value the database
 * already holds. OVLCheckUniqueShortName drops the cases that need no check and asks the book,
 * then OVLRefuseDuplicate throws or logs. The choice hangs on the depth that
 * TClassifierLoadingScope raises and lowers, so a scope must be alive before stored names are set.
 */
#include "Classifiers/OVLClassifierCommonU.h"

#include "Common/FileLoggerU.h"
#include "Common/OVLExceptionsU.h"

#include <QSet>

namespace {
int GLoadingDepth = 0;

QSet<QString>& LoggedDuplicates() {
  static QSet<QString> logged;
  return logged;
}
}  // namespace

TClassifierLoadingScope::TClassifierLoadingScope() { ++GLoadingDepth; }

TClassifierLoadingScope::~TClassifierLoadingScope() {
  // The next read logs again what the database still repeats.
  if (--GLoadingDepth == 0) LoggedDuplicates().clear();
}

bool OVLIsClassifierLoading() { return GLoadingDepth > 0; }

void OVLRefuseDuplicate(const TBaseClassifierItem* AnItem, const QString& AMessage) {
  if (!OVLIsClassifierLoading()) throw EOVLDBUniqueConstraint(AMessage);
  TClass book = AnItem->GetClassifier() ? AnItem->GetClassifier()->ClassType() : AnItem->ClassType();
  // The ID is not part of the key: items 5 and 9 of one book with the same message give one log
  // line, which names the ID met first.
  const QString key = book->Name() + u'\n' + AMessage;
  if (LoggedDuplicates().contains(key)) return;
  LoggedDuplicates().insert(key);
  OVLFileLogger()->Log(book, QStringLiteral("Повторяющееся значение в базе данных (ID = %1): %2")
                                 .arg(QString::number(AnItem->GetID()), AMessage));
}

void OVLCheckUniqueShortName(const TBaseClassifierItem* AnItem, const QString& AValue,
                             TShortNameComparison AComparison, TShortNameScope AScope,
                             bool AHonourNoCheckFlag, const QString& AMessage) {
  if (AHonourNoCheckFlag && AnItem->GetNoUseCheckUniqueConstraint()) return;
  TBaseClassifier* book = AnItem->GetClassifier();
  // The match is exact, so changing just the letter case of the stored name still goes to the
  // book.
  if (AValue == AnItem->GetStoredShortName() || !book) return;
  if (book->IsShortNameTaken(AValue, AnItem, AComparison, AScope)) OVLRefuseDuplicate(AnItem, AMessage);
}

QString OVLUniqueShortNameMessage(const QString& ALeadText, const QString& AValue) {
  return ALeadText + AValue + QStringLiteral("\" уже существует.");
}

QString OVLNumberToText(double AValue) { return QString::number(AValue, 'g', 15); }
