/*
 * Turns the relative template paths of report handlers into full file paths and checks template
 * names typed by users. Paths whose first folder is "custom" go to the user folder, the rest to
 * the built-in root, which can be overridden.
 */
#include "Reports/OVLReportTemplatesU.h"

#include "Common/OVLPathsU.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

using namespace Qt::StringLiterals;

namespace {

QString& OverriddenRoot() {
  static QString root;
  return root;
}

const QString KCustomFolder = u"custom"_s;

}  // namespace

QString OVLReportTemplateRoot() {
  if (!OverriddenRoot().isEmpty()) return OverriddenRoot();
  // The parent of "fr" is taken because the relative paths already begin with "fr/".
  return QFileInfo(OVLShippedDataFolder(u"fr"_s)).absolutePath();
}

void OVLSetReportTemplateRoot(const QString& APath) {
  OverriddenRoot() = APath.isEmpty() ? QString() : QDir::cleanPath(APath);
}

QString OVLCustomReportFolder() { return OVLProgramFolder() + u'/' + KCustomFolder + u'/'; }

QString OVLReportTemplateFile(const QString& ARelativePath) {
  QString path = ARelativePath;
  path.replace(u'\\', u'/');
  const qsizetype slash = path.indexOf(u'/');
  // "Custom\a.fr3" has become "Custom/a.fr3" with slash at 6, so "a.fr3" is appended to the user
  // folder.
  if (slash > 0 && path.left(slash).compare(KCustomFolder, Qt::CaseInsensitive) == 0)
    return OVLCustomReportFolder() + path.mid(slash + 1);
  return OVLReportTemplateRoot() + u'/' + path;
}

bool OVLCheckReportTemplateName(const QString& AName, QString& AMessage) {
  const QString name = AName.trimmed();
  // An empty name passes, so callers test for it themselves.
  bool plain = name != u"."_s && name != u".."_s && !name.contains(u'/') && !name.contains(u'\\');
  for (const QChar c : name) plain = plain && c.isPrint() && c != u':';
  if (plain) return true;
  AMessage =
      u"Недопустимое имя шаблона отчета \"%1\". Задайте имя файла без папки: без символов \"/\", "
      u"\"\\\", \":\" и не \".\" или \"..\"."_s.arg(AName);
  return false;
}
