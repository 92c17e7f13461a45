#include "Common/OVLConnectionSettingsU.h"

#include "Common/FileLoggerU.h"
#include "Common/OVLExceptionsU.h"
#include "Common/OVLFormatU.h"

#include "platform/ini/OVLIniFiles.h"
#include "platform/protect/OVLDataProtection.h"

#include <QList>
#include <QRegularExpression>

OVL_DEFINE_CLASS(TOVLConnectionSettings, TBaseSingleton)

TOVLConnectionSettings* OVLConnectionSettings() { return TOVLConnectionSettings::Instance(); }

namespace {

const QString kSection = QStringLiteral("DBConnection");
const QString kKey = QStringLiteral("ConnectionString");
const QString kPasswordKey = QStringLiteral("Password");

TOVLConnectionSettings::TConnectionOpener& Opener() {
  static TOVLConnectionSettings::TConnectionOpener opener;
  return opener;
}

QString& KeyFileOverride() {
  static QString path;
  return path;
}

// One "key=value;" pair and where its value stands in the string.
struct TPair {
  QString Key;
  QString Value;  // unquoted
  qsizetype ValueStart = 0;
  qsizetype ValueLength = 0;
};

// A pair starting at the offset: the key, then either a quoted value (quotes inside doubled) or
// everything up to the next ";". A pair counts only when ";" ends it.
const QRegularExpression& PairPattern() {
  static const QRegularExpression pattern(
      QStringLiteral(R"(\s*([^=;]*?)\s*=\s*(?:("(?:[^"]|"")*")\s*;|([^;]*);))"));
  return pattern;
}

QString UnquoteRaw(QString AValue) {
  // Strings written before values were quoted may wrap a value in (several) quote pairs.
  while (AValue.size() >= 2 && AValue.startsWith(u'"') && AValue.endsWith(u'"'))
    AValue = AValue.mid(1, AValue.size() - 2);
  return AValue;
}

QList<TPair> ScanPairs(const QString& AConnString) {
  QList<TPair> pairs;
  qsizetype pos = 0;
  while (pos < AConnString.size()) {
    const QRegularExpressionMatch m = PairPattern().match(AConnString, pos, QRegularExpression::NormalMatch,
                                                          QRegularExpression::AnchorAtOffsetMatchOption);
    if (!m.hasMatch()) {
      // Text that is no pair: go on after its ";", or stop at an unended rest.
      const qsizetype next = AConnString.indexOf(u';', pos);
      if (next < 0) break;
      pos = next + 1;
      continue;
    }
    TPair pair;
    pair.Key = m.captured(1);
    if (m.capturedStart(2) >= 0) {
      pair.ValueStart = m.capturedStart(2);
      pair.ValueLength = m.capturedLength(2);
      const QString quoted = m.captured(2);
      pair.Value = quoted.mid(1, quoted.size() - 2).replace(QStringLiteral("\"\""), QStringLiteral("\""));
    } else {
      pair.ValueStart = m.capturedStart(3);
      pair.ValueLength = m.capturedLength(3);
      pair.Value = UnquoteRaw(m.captured(3));
    }
    pairs.append(pair);
    pos = m.capturedEnd(0);
  }
  return pairs;
}

// AConnString with the value of every Password pair replaced by AReplace(value); pairs for which
// AReplace gives none stay as they are.
template <class F>
QString ReplacePasswords(const QString& AConnString, F AReplace) {
  QString result = AConnString;
  const QList<TPair> pairs = ScanPairs(AConnString);
  for (qsizetype i = pairs.size(); i-- > 0;) {  // from the end: earlier offsets stay valid
    const TPair& pair = pairs.at(i);
    if (pair.Key.compare(kPasswordKey, Qt::CaseInsensitive) != 0) continue;
    if (const std::optional<QString> value = AReplace(pair.Value))
      result.replace(pair.ValueStart, pair.ValueLength, *value);
  }
  return result;
}

TDataProtector Protector() { return TDataProtector(TOVLConnectionSettings::GetProtectionKeyFile()); }

}  // namespace

QString TOVLConnectionSettings::QuoteValue(const QString& AValue) {
  const bool needsQuotes =
      AValue.contains(u';') || AValue.contains(u'"') || (!AValue.isEmpty() && AValue.at(0).isSpace());
  if (!needsQuotes) return AValue;
  QString inner = AValue;
  inner.replace(QStringLiteral("\""), QStringLiteral("\"\""));
  return u'"' + inner + u'"';
}

QString TOVLConnectionSettings::BuildConnectionString(const QString& AServerName,
                                                      const QString& ADatabaseName, const QString& ALogin,
                                                      const QString& APassword, TDBProvider AProvider) {
  auto pair = [](const QString& AKey, const QString& AValue) -> QString {
    return AKey + u'=' + QuoteValue(AValue) + u';';
  };
  if (AProvider == TDBProvider::SQLite)
    return pair(QStringLiteral("Provider"), ProviderSQLite) +
           pair(QStringLiteral("Data Source"), AServerName);
  return pair(QStringLiteral("Provider"), ProviderPostgreSQL) +
         pair(QStringLiteral("Data Source"), AServerName) + pair(kPasswordKey, APassword) +
         pair(QStringLiteral("Initial Catalog"), ADatabaseName) +
         QStringLiteral("Persist Security Info=True;") + pair(QStringLiteral("User ID"), ALogin);
}

QString TOVLConnectionSettings::GetValueFromConnectionString(const QString& AConnString,
                                                             const QString& AKeyToFind) {
  const QList<TPair> pairs = ScanPairs(AConnString);
  for (const TPair& pair : pairs) {
    if (pair.Key.compare(AKeyToFind, Qt::CaseInsensitive) == 0) return pair.Value;
  }
  return QString();
}

QString TOVLConnectionSettings::GetValueFromConnectionString(const QString& AKeyToFind) const {
  return GetValueFromConnectionString(FConnString, AKeyToFind);
}

QString TOVLConnectionSettings::GetDataSource() const {
  return GetValueFromConnectionString(QStringLiteral("Data Source"));
}

QString TOVLConnectionSettings::GetDBName() const {
  return GetValueFromConnectionString(QStringLiteral("Initial Catalog"));
}

QString TOVLConnectionSettings::GetLogin() const {
  return GetValueFromConnectionString(QStringLiteral("User ID"));
}

QString TOVLConnectionSettings::GetPassword() const { return GetValueFromConnectionString(kPasswordKey); }

TDBProvider TOVLConnectionSettings::GetProvider(const QString& AConnString) {
  const QString provider = GetValueFromConnectionString(AConnString, QStringLiteral("Provider"));
  if (provider == ProviderSQLite) return TDBProvider::SQLite;
  if (provider == ProviderPostgreSQL) return TDBProvider::PostgreSQL;
  return TDBProvider::Unknown;
}

TDBServerType TOVLConnectionSettings::GetServerType(const QString& AConnString) {
  return GetProvider(AConnString) == TDBProvider::Unknown ? dbstCE : dbstExpress;
}

void TOVLConnectionSettings::SetConnectionOpener(TConnectionOpener AOpener) { Opener() = std::move(AOpener); }

bool TOVLConnectionSettings::TestConnection(const QString& AConnectionString, QString& AErrorMessage) {
  AErrorMessage.clear();
  if (!Opener())
    throw Exception(QStringLiteral("TOVLConnectionSettings.TestConnection: no connection opener installed"));
  const std::optional<TConnectionTestFailure> failure = Opener()(AConnectionString);
  if (!failure) return true;
  AErrorMessage = Format(
      QStringLiteral("\r\nНеудачная попытка подключения.\r\n\r\nИсточник ошибки:\r\n%s\r\nСообщение:\r\n%s"),
      {failure->Source, failure->Message});
  return false;
}

QString TOVLConnectionSettings::GetProtectionKeyFile() {
  const QString& path = KeyFileOverride();
  return path.isEmpty() ? TDataProtector::DefaultKeyFile(QStringLiteral("OVLClient")) : path;
}

void TOVLConnectionSettings::SetProtectionKeyFile(const QString& APath) { KeyFileOverride() = APath; }

QString TOVLConnectionSettings::ProtectConnectionString(const QString& AConnString) {
  const TDataProtector protector = Protector();
  try {
    return ReplacePasswords(AConnString, [&](const QString& APassword) -> std::optional<QString> {
      if (APassword.isEmpty() || TDataProtector::IsProtected(APassword)) return std::nullopt;
      return protector.Protect(APassword);
    });
  } catch (const EDataProtection& e) {
    throw Exception(Format(
        QStringLiteral("Невозможно сохранить пароль подключения к базе данных в защищённом виде.\r\n%s"),
        {e.Message()}));
  }
}

QString TOVLConnectionSettings::UnprotectConnectionString(const QString& AStoredString, bool* AUnreadable) {
  const TDataProtector protector = Protector();
  if (AUnreadable) *AUnreadable = false;
  return ReplacePasswords(AStoredString, [&](const QString& AStored) -> std::optional<QString> {
    const std::optional<QString> clear = protector.Unprotect(AStored);
    if (!clear && AUnreadable && TDataProtector::IsProtected(AStored)) *AUnreadable = true;
    return clear ? std::optional<QString>(QuoteValue(*clear)) : std::nullopt;
  });
}

QString TOVLConnectionSettings::MaskPasswords(const QString& AConnString) {
  return ReplacePasswords(AConnString, [](const QString& APassword) -> std::optional<QString> {
    return QString(APassword.size(), u'*');
  });
}

void TOVLConnectionSettings::ReadFromSettingsFile(TCustomIniFile& AIniFile) {
  FStoredPasswordUnreadable = false;
  if (!AIniFile.ValueExists(kSection, kKey)) {
    AIniFile.WriteString(kSection, kKey, QString());
    return;
  }
  const QString stored = AIniFile.ReadString(kSection, kKey, QString());
  FConnString = UnprotectConnectionString(stored, &FStoredPasswordUnreadable);
  bool clearPassword = false;
  ReplacePasswords(stored, [&](const QString& AValue) -> std::optional<QString> {
    if (!AValue.isEmpty() && !TDataProtector::IsProtected(AValue)) clearPassword = true;
    return std::nullopt;
  });
  if (!clearPassword) return;
  // A password typed into the file in clear does not stay there.
  try {
    AIniFile.WriteString(kSection, kKey, ProtectConnectionString(FConnString));
  } catch (const Exception& e) {
    OVLFileLogger()->Log(e.Message());
  } catch (const EIniFileException& e) {
    OVLFileLogger()->Log(Format(
        QStringLiteral("Пароль подключения к базе данных не защищён в файле настроек: %s"), {e.Message()}));
  }
}

void TOVLConnectionSettings::WriteToSettingsFile(TCustomIniFile& AIniFile) const {
  AIniFile.WriteString(kSection, kKey, ProtectConnectionString(FConnString));
}
