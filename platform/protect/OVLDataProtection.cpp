/*
 * Encrypts short texts with a key kept in a file and turns them back. Protect reads the key, makes
 * the file first if it is missing, and returns the mark followed by base64 of nonce,
 * authentication tag and ciphertext; Unprotect takes the same layout apart and answers nullopt
 * where the text or the key does not serve. Both read the key afresh on each call into a TKey that
 * wipes itself, so the protector holds nothing but the file name.
 */
#include "platform/protect/OVLDataProtection.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <sodium.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

const QString KMark = QStringLiteral("{OVLProtected}");
constexpr QByteArray::Base64Options KBase64 = QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals;

void EnsureSodium() {
  // The static runs sodium_init() once, even with several threads; it returns 1 when the library
  // is already initialised, so a negative value alone is failure.
  static const int state = sodium_init();
  if (state < 0) throw EDataProtection(QStringLiteral("libsodium cannot be initialised"));
}

// Key bytes wiped when they go out of scope.
class TKey final {
 public:
  TKey() { sodium_memzero(FBytes, sizeof FBytes); }
  ~TKey() { sodium_memzero(FBytes, sizeof FBytes); }
  TKey(const TKey&) = delete;
  TKey& operator=(const TKey&) = delete;
  unsigned char* Data() { return FBytes; }

 private:
  unsigned char FBytes[crypto_secretbox_KEYBYTES];
};

QString SystemError(const QString& AWhat, const QString& APath) {
  return QStringLiteral("%1 %2: %3").arg(AWhat, APath, QString::fromLocal8Bit(std::strerror(errno)));
}

// False when the file does not exist; raises when it exists but holds no usable key.
bool ReadKey(const QString& AKeyFile, TKey& AKey) {
  const QByteArray path = QFile::encodeName(AKeyFile);
  const int handle = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
  if (handle < 0) {
    if (errno == ENOENT) return false;
    throw EDataProtection(SystemError(QStringLiteral("Cannot read the key file"), AKeyFile));
  }
  unsigned char extra = 0;
  const ssize_t n = ::read(handle, AKey.Data(), crypto_secretbox_KEYBYTES);
  // One byte past the key must be the end of the file: a file of 33 bytes is refused just as one
  // of 31.
  const ssize_t more = ::read(handle, &extra, 1);
  ::close(handle);
  if (n != ssize_t(crypto_secretbox_KEYBYTES) || more != 0)
    throw EDataProtection(QStringLiteral("The key file %1 is damaged").arg(AKeyFile));
  return true;
}

// Writes a new key to a private temporary file and links it into place, so that of two processes
// creating the key at once both end up with the same one.
void CreateKey(const QString& AKeyFile) {
  const QFileInfo info(AKeyFile);
  const QString folder = info.absolutePath();
  if (!QFileInfo::exists(folder)) {
    if (!QDir().mkpath(folder))
      throw EDataProtection(QStringLiteral("Cannot create the folder %1").arg(folder));
    ::chmod(QFile::encodeName(folder).constData(), 0700);
  }
  // The temporary file sits in the key's own folder because a hard link cannot cross file systems.
  QByteArray temp = QFile::encodeName(folder + QStringLiteral("/.protect-XXXXXX"));
  const int handle = ::mkstemp(temp.data());  // mode 0600
  if (handle < 0) throw EDataProtection(SystemError(QStringLiteral("Cannot create the key file"), AKeyFile));
  TKey key;
  randombytes_buf(key.Data(), crypto_secretbox_KEYBYTES);
  const bool written =
      ::fchmod(handle, 0600) == 0 &&
      ::write(handle, key.Data(), crypto_secretbox_KEYBYTES) == ssize_t(crypto_secretbox_KEYBYTES) &&
      ::fsync(handle) == 0;
  ::close(handle);
  // link() never replaces an existing name, unlike rename(): EEXIST means another process has put
  // its key there first, and that key stands.
  const bool linked =
      written && (::link(temp.constData(), QFile::encodeName(AKeyFile).constData()) == 0 || errno == EEXIST);
  // unlink() may overwrite errno, which the message below still needs.
  const int savedErrno = errno;
  ::unlink(temp.constData());
  errno = savedErrno;
  if (!linked) throw EDataProtection(SystemError(QStringLiteral("Cannot create the key file"), AKeyFile));
}

}  // namespace

EDataProtection::EDataProtection(const QString& AMessage)
    : std::runtime_error(AMessage.toStdString()), FMessage(AMessage) {}

QString TDataProtector::DefaultKeyFile(const QString& AFolderName) {
  QString base = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
  if (base.isEmpty()) base = QDir::homePath() + QStringLiteral("/.config");
  return base + u'/' + AFolderName + QStringLiteral("/protect.key");
}

bool TDataProtector::IsProtected(const QString& AText) { return AText.startsWith(KMark); }

QString TDataProtector::Protect(const QString& APlain) const {
  EnsureSodium();
  TKey key;
  if (!ReadKey(FKeyFile, key)) {
    CreateKey(FKeyFile);
    // The key is read back, not handed over by CreateKey, because the file may hold the key of
    // another process that was quicker.
    if (!ReadKey(FKeyFile, key))
      throw EDataProtection(QStringLiteral("The key file %1 vanished").arg(FKeyFile));
  }
  const QByteArray plain = APlain.toUtf8();
  // Nonce (24 bytes), tag (16), then ciphertext as long as the text: a 10-byte password makes 50
  // bytes, which become 67 base64 characters after the mark.
  QByteArray box(qsizetype(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES) + plain.size(), '\0');
  auto* nonce = reinterpret_cast<unsigned char*>(box.data());
  randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
  crypto_secretbox_easy(nonce + crypto_secretbox_NONCEBYTES,
                        reinterpret_cast<const unsigned char*>(plain.constData()),
                        static_cast<unsigned long long>(plain.size()), nonce, key.Data());
  return KMark + QString::fromLatin1(box.toBase64(KBase64));
}

std::optional<QString> TDataProtector::Unprotect(const QString& AText) const {
  if (!IsProtected(AText)) return std::nullopt;
  const auto decoded = QByteArray::fromBase64Encoding(AText.mid(KMark.size()).toLatin1(),
                                                      KBase64 | QByteArray::AbortOnBase64DecodingErrors);
  if (!decoded) return std::nullopt;
  const QByteArray& box = decoded.decoded;
  // Anything shorter would make the size of plain below negative; exactly 40 bytes is a protected
  // empty text.
  if (box.size() < qsizetype(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES)) return std::nullopt;
  EnsureSodium();
  TKey key;
  // A damaged or unreadable key file counts as no answer here, while a failure of EnsureSodium
  // above still raises.
  try {
    if (!ReadKey(FKeyFile, key)) return std::nullopt;
  } catch (const EDataProtection&) {
    return std::nullopt;
  }
  const auto* nonce = reinterpret_cast<const unsigned char*>(box.constData());
  const auto cipherSize = box.size() - qsizetype(crypto_secretbox_NONCEBYTES);
  QByteArray plain(cipherSize - qsizetype(crypto_secretbox_MACBYTES), '\0');
  // The tag is verified before anything is decrypted, so a wrong key or a changed byte ends here.
  if (crypto_secretbox_open_easy(reinterpret_cast<unsigned char*>(plain.data()),
                                 nonce + crypto_secretbox_NONCEBYTES,
                                 static_cast<unsigned long long>(cipherSize), nonce, key.Data()) != 0)
    return std::nullopt;
  QString result = QString::fromUtf8(plain);
  sodium_memzero(plain.data(), size_t(plain.size()));
  return result;
}
