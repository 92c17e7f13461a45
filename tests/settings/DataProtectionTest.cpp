/*
 * Checks that text protected with a key file comes back unchanged, and that nothing else decrypts.
 * Protect creates the key when it is missing, while Unprotect only reads it and answers nullopt on
 * failure. Each test has its own temporary folder, so it starts without a key.
 */
#include "settings/SettingsTestSupport.h"

#include "platform/protect/OVLDataProtection.h"

#include <QFileInfo>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace {

class DataProtectionTest : public ::testing::Test {
 protected:
  QString KeyFile() const { return FDir.filePath(u"config/OVLClient/protect.key"_s); }
  QTemporaryDir FDir;
};

TEST_F(DataProtectionTest, RoundTripWithAKeyCreatedOnFirstUse) {
  const TDataProtector protector(KeyFile());
  EXPECT_EQ(protector.Unprotect(u"{OVLProtected}AAAA"_s), std::nullopt);
  EXPECT_FALSE(QFile::exists(KeyFile()));  // reading never creates the key

  const QString secret = u"pa;ss\"wörd Пароль"_s;
  const QString stored = protector.Protect(secret);
  EXPECT_TRUE(TDataProtector::IsProtected(stored));
  EXPECT_FALSE(stored.contains(u"Пароль"_s));
  // Without these characters the result fits into a connection string unquoted.
  EXPECT_FALSE(stored.contains(u';') || stored.contains(u'"') || stored.contains(u'='));
  EXPECT_NE(protector.Protect(secret), stored);  // a new nonce every time
  EXPECT_EQ(protector.Unprotect(stored), secret);
  // An empty text survives too, and a second protector object reads the same key from the file.
  EXPECT_EQ(TDataProtector(KeyFile()).Unprotect(protector.Protect(QString())), QString());

  struct stat st {};
  ASSERT_EQ(::stat(QFile::encodeName(KeyFile()).constData(), &st), 0);
  // The mask leaves only the permission bits: the key file and its folder are open to the owner
  // alone.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_EQ(st.st_size, 32);
  ASSERT_EQ(::stat(QFile::encodeName(QFileInfo(KeyFile()).absolutePath()).constData(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
}

TEST_F(DataProtectionTest, ForeignDamagedOrPlainTextDoesNotDecrypt) {
  const TDataProtector protector(KeyFile());
  const QString stored = protector.Protect(u"secret"_s);
  const TDataProtector otherUser(FDir.filePath(u"other/protect.key"_s));
  // Makes the second key exist, so the failure below comes from a different key and not from a
  // missing one.
  otherUser.Protect(u"makes the other key"_s);

  QString tampered = stored;
  // Replaces A with B and anything else with A, so the character is sure to change.
  tampered[tampered.size() - 3] = tampered.at(tampered.size() - 3) == u'A' ? u'B' : u'A';
  const QString cases[] = {
      u"secret"_s, u"{OVLProtected}"_s, u"{OVLProtected}!!!not base64"_s, u"{OVLProtected}AAAA"_s, tampered,
  };
  for (const QString& text : cases) EXPECT_EQ(protector.Unprotect(text), std::nullopt) << text.toStdString();
  EXPECT_EQ(otherUser.Unprotect(stored), std::nullopt);
}

TEST_F(DataProtectionTest, NoUsableKeyRaises) {
  WriteFileBytes(FDir.filePath(u"short.key"_s), "too short");
  // A key file of the wrong length is refused: Protect raises, while Unprotect returns nullopt.
  EXPECT_THROW(TDataProtector(FDir.filePath(u"short.key"_s)).Protect(u"x"_s), EDataProtection);
  EXPECT_EQ(TDataProtector(FDir.filePath(u"short.key"_s)).Unprotect(u"{OVLProtected}AAAA"_s), std::nullopt);

  WriteFileBytes(FDir.filePath(u"plainfile"_s), "x");  // a file where the folder should be
  EXPECT_THROW(TDataProtector(FDir.filePath(u"plainfile/protect.key"_s)).Protect(u"x"_s), EDataProtection);
}

}  // namespace
