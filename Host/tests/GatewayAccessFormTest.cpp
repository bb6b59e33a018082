// The pairing-key dialog driven as a user would, over a key store in memory.

#include "Host/Frame/GatewayAccessForm.h"
#include "Host/Frame/MessageBoxForm.h"

#include "Platform/InterfacedObject.h"
#include "Platform/UI/Clipboard.h"
#include "Platform/UI/TestDriver/FormDriver.h"
#include "Platform/UI/UIApplication.h"

#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Holds a single key whatever number is passed in, and an empty Key means that there is none. The
// fields are public so that tests can read the store and set it up behind the form's back.
class TMemoryAccess final : public TInterfaced<TInterfacedObject, IGatewayAccess> {
 public:
  QString CreateKey(int32_t) override {
    // Each call gives the same text, so a replaced key cannot be told by its value; Made is what
    // shows that a new one was created.
    Key = QStringLiteral("ABCD-EFGH-IJKL-MNOP-QRST-UVWX-YZ23-4567-ABCD-EFGH-IJKL-MNOP-QRST");
    ++Made;
    Created = QDateTime(QDate(2024, 3, 1), QTime(9, 30));
    return Key;
  }
  bool RevokeKey(int32_t) override {
    const bool had = !Key.isEmpty();
    Key.clear();
    return had;
  }
  // The times are filled in even without a key; the return value tells whether they count.
  bool GetKeyState(int32_t, QDateTime& created, QDateTime& lastUsed) override {
    created = Created;
    lastUsed = LastUsed;
    return !Key.isEmpty();
  }
  bool CheckKey(const QString&, const QString&) override { return false; }
  QString GetLastError() override { return {}; }

  QString Key;
  int Made = 0;
  QDateTime Created, LastUsed;
};

// Answers the confirmation that opens next; the click that opens it runs
// the event loop first, so the answer waits until a box is there.
void AnswerConfirmation(const QString& caption, int attempts = 200) {
  // Looks again every 10 ms, up to 200 more times, so it waits about two seconds at least before
  // it gives up without a word. The count is passed on by value from try to try.
  QTimer::singleShot(10, [caption, attempts] {
    for (int i = 0; i < Screen().FormCount(); ++i) {
      auto* box = dynamic_cast<TMessageBoxForm*>(Screen().Forms(i));
      if (!box || !box->Visible()) continue;
      for (int b = 0; b < box->ButtonCount(); ++b)
        if (TButton* button = box->Buttons(b); button && button->Caption() == caption) {
          TFormDriver::Click(button);
          // Ends the chain of retries, so one call answers one box and a second box needs a call
          // of its own.
          return;
        }
    }
    if (attempts > 0) AnswerConfirmation(caption, attempts - 1);
  });
}

class GatewayAccessFormTest : public ::testing::Test {
 protected:
  void SetUp() override { TFormDriver::EnsureApplication(); }
  // The forms get only the bare pointer. The fixture holds the counted one, so the store outlives
  // the forms that the tests create as locals.
  IntfPtr<TMemoryAccess> access{new TMemoryAccess()};
};

TEST_F(GatewayAccessFormTest, AKeyIsShownOnceAndReopeningShowsOnlyTheState) {
  {
    TGatewayAccessForm form(nullptr, access.get(), 7, QStringLiteral("北京乙科技有限公司"));
    TFormDriver::Show(&form);
    EXPECT_EQ(form.StateLabel()->Caption(), QStringLiteral("接入状态：未开启"));
    EXPECT_FALSE(form.RevokeButton()->Enabled());
    EXPECT_FALSE(form.CopyButton()->Enabled());
    // No answer is queued, because with no key to replace the form creates one without asking.
    TFormDriver::Click(form.CreateButton());
    EXPECT_EQ(form.KeyEdit()->GetText(), access->Key);
    EXPECT_TRUE(form.StateLabel()->Caption().startsWith(QStringLiteral("接入状态：已开启")));
    TFormDriver::Click(form.CopyButton());
    EXPECT_EQ(Clipboard()->AsText(), access->Key);
    TFormDriver::SavePng(&form, QStringLiteral("host-gateway-access.png"));
  }
  // Set by hand, as CheckKey in this store records no use. The form opened next reads it into its
  // state line.
  access->LastUsed = QDateTime(QDate(2024, 3, 2), QTime(8, 0));
  TGatewayAccessForm reopened(nullptr, access.get(), 7, QStringLiteral("北京乙科技有限公司"));
  TFormDriver::Show(&reopened);
  EXPECT_TRUE(reopened.KeyEdit()->GetText().isEmpty()) << "the key is never shown again";
  EXPECT_EQ(reopened.StateLabel()->Caption(),
            QStringLiteral("接入状态：已开启，密钥生成于2024-03-01 09:30，最近使用于2024-03-02 08:00"));
  EXPECT_TRUE(reopened.RevokeButton()->Enabled());
}

TEST_F(GatewayAccessFormTest, ReplacingAKeyIsConfirmedAndRevokingStopsAccess) {
  // Made in the store before the form opens, so the form starts with a key and a click on its
  // create button means replacing it.
  access->CreateKey(7);
  TGatewayAccessForm form(nullptr, access.get(), 7, QStringLiteral("企业"));
  TFormDriver::Show(&form);
  // Queued before the click, since the click does not return until the confirmation is answered.
  AnswerConfirmation(QStringLiteral("否"));
  TFormDriver::Click(form.CreateButton());
  EXPECT_EQ(access->Made, 1) << "declined: the old key stays";
  AnswerConfirmation(QStringLiteral("是"));
  TFormDriver::Click(form.CreateButton());
  EXPECT_EQ(access->Made, 2);
  // Revoking asks nothing, so no answer is queued. The key field still showed the replacement key
  // and has to be emptied as well.
  TFormDriver::Click(form.RevokeButton());
  EXPECT_TRUE(access->Key.isEmpty());
  EXPECT_TRUE(form.KeyEdit()->GetText().isEmpty());
  EXPECT_EQ(form.StateLabel()->Caption(), QStringLiteral("接入状态：未开启"));
}

}  // namespace
