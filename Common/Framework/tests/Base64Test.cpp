#include "Common/Framework/f_Base64.h"

#include <gtest/gtest.h>

TEST(Base64, RfcVectors) {
  const std::pair<QByteArray, QString> vectors[] = {
      {"", ""},
      {"f", "Zg=="},
      {"fo", "Zm8="},
      {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="},
      {"fooba", "Zm9vYmE="},
      {"foobar", "Zm9vYmFy"},
  };
  for (const auto& [bytes, text] : vectors) {
    EXPECT_EQ(Base64EncodeStr(bytes), text) << bytes.constData();
    EXPECT_EQ(Base64DecodeStr(text), bytes) << text.toStdString();
    EXPECT_EQ(Base64EncodedSize(bytes.size()), text.size());
    EXPECT_EQ(Base64DecodedSize(text), bytes.size());
  }
}

TEST(Base64, EveryByteValueRoundTrips) {
  QByteArray all;
  for (int i = 0; i < 256; ++i) all += static_cast<char>(i);
  for (qsizetype cut = 0; cut < 3; ++cut) {
    const QByteArray bytes = all.left(all.size() - cut);
    const QString text = Base64EncodeStr(bytes);
    EXPECT_EQ(text, QString::fromLatin1(bytes.toBase64()));
    EXPECT_EQ(Base64DecodeStr(text), bytes);
  }
}

TEST(Base64, MalformedTextDecodesToEmpty) {
  const char* const texts[] = {
      "Zm9",       // shorter than a group
      "Zm9vY",     // not a multiple of 4
      "Zm9v\r\n",  // line breaks are not expected
      "Zm 9",      // blank
      "Zm9!",      // outside the alphabet
      "Zm-_",      // the URL-safe alphabet is another one
      "Zg==Zm9v",  // padding before the last group
      "Zg=v",      // padding in third place only
      "Z===",      // too much padding
      "====",
  };
  for (const char* text : texts) EXPECT_TRUE(Base64DecodeStr(QString::fromLatin1(text)).isEmpty()) << text;
  EXPECT_TRUE(Base64DecodeStr(QString::fromUtf8("Zm9税")).isEmpty());
}
