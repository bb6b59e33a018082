// The base functions' in-memory data set and the list service's name = value
// pairs, as the report printer's callers fill them.

#include "HostTestSupport.h"

#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/f_ServiceIntf.h"
#include "Platform/Exceptions.h"
#include "Platform/ObjectHandles.h"

namespace {

class DataSet_ : public HostTest {};

TEST_F(DataSet_, RowsComeBackInPostedOrderWithTextsCutToTheFieldSize) {
  IntfPtr<IDataSet> data = GetBaseFuncs()->NewDataSet();
  data->AddField(QStringLiteral("ZSXMMC"), kDataSetFieldText, 64);
  data->AddField(QStringLiteral("YJSE"), kDataSetFieldText, 4);
  data->Open();
  // YJSE holds four characters: "1.10" just fits, while "2,220.00" is cut to "2,22" without an
  // error.
  const char* const amounts[] = {"1.10", "2,220.00", "3.30"};
  for (const char* amount : amounts) {
    data->Append();
    data->SetFieldText(QStringLiteral("zsxmmc"), QStringLiteral("个人所得税"));
    data->SetFieldText(QStringLiteral("YJSE"), QLatin1String(amount));
    data->Post();
  }
  // A row appended but never posted is not part of the data.
  data->Append();
  data->SetFieldText(QStringLiteral("YJSE"), QStringLiteral("9"));
  ASSERT_EQ(data->RecordCount(), 3);
  // The arguments are row and field, both counted from 0, so field 1 is YJSE.
  EXPECT_EQ(data->FieldText(0, 1), QStringLiteral("1.10"));
  EXPECT_EQ(data->FieldText(1, 1), QStringLiteral("2,22"));
  EXPECT_EQ(data->FieldText(2, 0), QStringLiteral("个人所得税"));
  EXPECT_EQ(data->FieldIndex(QStringLiteral("yjse")), 1);
  EXPECT_EQ(data->FieldSize(1), 4);

  // The printer finds the data set by its number while it lives, and only then.
  const int32_t handle = data->GetHandle();
  EXPECT_NE(handle, 0);
  EXPECT_EQ(ObjectOfHandle(handle), static_cast<IInterface*>(data.get()));
  // data holds the only reference, so this destroys the data set, and its number must stop
  // resolving with it.
  data = nullptr;
  EXPECT_EQ(ObjectOfHandle(handle), nullptr);
}

TEST_F(DataSet_, MisuseRaisesInsteadOfLosingData) {
  const IntfPtr<IDataSet> data = GetBaseFuncs()->NewDataSet();
  // The calls have a fixed order: fields first, then Open, then Append, SetFieldText and Post for
  // each row. Each refusal below comes from a call made too early, too late or with a bad
  // argument.
  EXPECT_THROW(data->Open(), Exception);
  EXPECT_THROW(data->AddField(QStringLiteral("A"), 2, 10), Exception);
  EXPECT_THROW(data->AddField(QStringLiteral("A"), kDataSetFieldText, 0), Exception);
  // This succeeds only if the two refused calls before it left no field A behind, since a second A
  // is refused even as "a".
  data->AddField(QStringLiteral("A"), kDataSetFieldText, 8);
  EXPECT_THROW(data->AddField(QStringLiteral("a"), kDataSetFieldText, 8), Exception);
  EXPECT_THROW(data->Append(), Exception);
  data->Open();
  EXPECT_THROW(data->AddField(QStringLiteral("B"), kDataSetFieldText, 8), Exception);
  EXPECT_THROW(data->Post(), Exception);
  EXPECT_THROW(data->SetFieldText(QStringLiteral("A"), QStringLiteral("x")), Exception);
  data->Append();
  EXPECT_THROW(data->SetFieldText(QStringLiteral("B"), QStringLiteral("x")), Exception);
  // The appended row is still pending, so there is no row 0 to read yet.
  EXPECT_THROW(data->FieldText(0, 0), Exception);
}

TEST_F(DataSet_, StringListsKeepOnePairPerNameInTheirOrder) {
  IntfPtr<IListService> lists;
  GetListService(lists);
  ASSERT_TRUE(lists);
  IntfPtr<IStringList> params;
  lists->NewStringList(params);
  params->SetValue(QStringLiteral("DZSPHM"), QStringLiteral("A1"));
  params->SetValue(QStringLiteral("DYCS"), QStringLiteral("第 1 次打印"));
  // The name matches without regard to case, so this replaces the first entry in its place and
  // takes over the new spelling. The value may itself contain an equals sign: "dzsphm=x=y" is
  // split at the first one.
  params->SetValue(QStringLiteral("dzsphm"), QStringLiteral("x=y"));
  params->Add(QStringLiteral("plain text"));
  ASSERT_EQ(params->GetCount(), 3);
  EXPECT_EQ(params->GetString(0), QStringLiteral("dzsphm=x=y"));
  EXPECT_EQ(params->GetString(1), QStringLiteral("DYCS=第 1 次打印"));
  EXPECT_EQ(params->GetValue(QStringLiteral("DZSPHM")), QStringLiteral("x=y"));
  // A line without an equals sign counts as an entry but has no value. It reads just like a name
  // that is absent, so GetValue cannot tell the two apart.
  EXPECT_EQ(params->GetValue(QStringLiteral("plain text")), QString());
  EXPECT_EQ(params->GetValue(QStringLiteral("NONE")), QString());
}

}  // namespace
