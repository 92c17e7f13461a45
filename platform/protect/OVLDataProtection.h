#pragma once

// Protection of short secrets (the stored database password) with a random per-user key.
//
//   TDataProtector protector(TDataProtector::DefaultKeyFile(u"OVLClient"_s));
//   QString stored = protector.Protect(password);          // "{OVLProtected}..." text
//   std::optional<QString> back = protector.Unprotect(stored);
//
// The key is 32 random bytes in a file of mode 0600 (folder 0700 when created here), made on the first
// Protect; there is no built-in key. Encryption is libsodium's crypto_secretbox (XSalsa20-Poly1305)
// with a fresh nonce each time, so tampered or foreign text never decrypts.

#include <QString>

#include <optional>
#include <stdexcept>

// The key file cannot be read or created, or the key in it is damaged.
class EDataProtection : public std::runtime_error {
 public:
  explicit EDataProtection(const QString& AMessage);
  const QString& Message() const { return FMessage; }

 private:
  QString FMessage;
};

class TDataProtector final {
 public:
  explicit TDataProtector(QString AKeyFile) : FKeyFile(std::move(AKeyFile)) {}

  // <user configuration folder>/<AFolderName>/protect.key
  static QString DefaultKeyFile(const QString& AFolderName);
  // True when AText carries the mark of the protected form (it may still fail to decrypt).
  static bool IsProtected(const QString& AText);

  // Creates the key file when missing. Raises EDataProtection when there is no usable key.
  QString Protect(const QString& APlain) const;
  // The clear text; none when AText is not a protected form or does not decrypt with this user's key.
  // Never creates the key file.
  std::optional<QString> Unprotect(const QString& AText) const;

  const QString& KeyFile() const { return FKeyFile; }

 private:
  QString FKeyFile;
};
