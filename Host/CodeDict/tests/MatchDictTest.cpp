// The match dictionary of import headers: the shipped file's captions and
// aliases with their levels, the header keys, completed entries, and the
// aliases it learns per scope, kept under the data root.

#include "Host/CodeDict/InterLigentMatchDict.h"

#include "Common/Framework/ServiceAccessors.h"
#include "Host/Services/tests/HostTestSupport.h"

#include "Platform/XmlDocument.h"

namespace {

// The tests compare field and level as one string, so a text that matches the right field at the
// wrong level fails too. A dictionary is loaded from a file first and has its scope selected
// afterwards, before any lookup.
class MatchDict : public HostTest {
 protected:
  static QString Shipped() { return StageDir() + QStringLiteral("/Config/DKDJInfoDict.xml"); }
  // A call builds a new object, so a second call within one test stands for a restart: what it
  // knows beyond the shipped file was not handed over by the first object.
  static IntfPtr<IInterLigentMatchDict> Loaded(const QString& scope = QStringLiteral("12")) {
    IntfPtr<IInterLigentMatchDict> dict(new TInterLigentMatchDict());
    dict->LoadFromFile(Shipped());
    dict->SelectScope(scope);
    return dict;
  }
  // "field level", or "" when unknown.
  static QString Find(IInterLigentMatchDict* dict, const QString& text) {
    // The item starts out null and a miss is recognised by its still being null, which gives the
    // empty string.
    IntfPtr<IInterLigentMatchItem> item;
    dict->FindByAlias(text, item);
    return item ? QStringLiteral("%1 %2").arg(item->GetFieldName()).arg(item->GetMatchLevel()) : QString();
  }
};

}  // namespace

TEST_F(MatchDict, FindsCaptionsAndAliasesAtTheirLevels) {
  const IntfPtr<IInterLigentMatchDict> dict = CodeDictManager()->GetInterLigentMatchDict();
  ASSERT_TRUE(dict);
  dict->LoadFromFile(Shipped());
  dict->SelectScope(QStringLiteral("12"));
  // A leading "*" and blanks, even between the characters, do not count: " *姓 名 " still meets the
  // caption at level 0. Unknown and empty texts find nothing.
  const std::pair<const char*, const char*> cases[] = {
      {"证照号码", "ZZHM 0"},
      {"*身份 证件号码", "ZZHM 1"},
      {" *姓 名 ", "XM 0"},
      {"收入额", "SRE 0"},
      {"本期收入", "SRE 1"},
      {"没有这一列", ""},
      {"", ""},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(Find(dict.get(), QString::fromUtf8(text)), expected) << text;
  IntfPtr<IInterLigentMatchItem> zzhm;
  dict->FindByFieldName(QStringLiteral("ZZHM"), zzhm);
  ASSERT_TRUE(zzhm);
  EXPECT_TRUE(zzhm->GetAliasText().split(u'\n').contains(QStringLiteral("证照号码")));
  // The alias text closes with a line break, so splitting it yields an empty last piece. Splitting
  // also makes the check above compare whole lines, not parts of a longer alias.
  EXPECT_TRUE(zzhm->GetAliasText().endsWith(u'\n'));
  EXPECT_TRUE(dict->GetHeaderKeyText().split(u'\n').contains(QStringLiteral("证件号码")));
}

TEST_F(MatchDict, LearnedAliasesStayWithTheirScopeAcrossARestart) {
  {
    const IntfPtr<IInterLigentMatchDict> dict = Loaded();
    EXPECT_EQ(Find(dict.get(), QStringLiteral("境外所得<金额>")), QString());
    dict->LearnAlias(0, QStringLiteral("境外所得<金额>"), QStringLiteral("SRE"), QStringLiteral("收入额"));
    // The blank was not in the text learned, so learned aliases are matched as loosely as shipped
    // ones. They rank at level 2, behind the levels 0 and 1 of the shipped entries.
    EXPECT_EQ(Find(dict.get(), QStringLiteral("境外 所得<金额>")), QStringLiteral("SRE 2"));
    // A learned alias never displaces a better one.
    dict->LearnAlias(0, QStringLiteral("姓名"), QStringLiteral("GH"), QStringLiteral("工号"));
    EXPECT_EQ(Find(dict.get(), QStringLiteral("姓名")), QStringLiteral("XM 0"));
  }
  EXPECT_EQ(Find(Loaded().get(), QStringLiteral("境外所得<金额>")), QStringLiteral("SRE 2"));
  // Another scope reads the same learned file and must not see the alias.
  EXPECT_EQ(Find(Loaded(QStringLiteral("13")).get(), QStringLiteral("境外所得<金额>")), QString());
  // Kept under the data root, the header text escaped.
  const QString learned = TInterLigentMatchDict::LearnedFile();
  EXPECT_TRUE(learned.startsWith(root.Path()));
  EXPECT_TRUE(ReadFile(learned).contains("境外所得&lt;金额&gt;"));
}

TEST_F(MatchDict, EntriesCompletedByTheCallerAreFoundForOneReading) {
  const QString file =
      WriteFile(root.Path() + QStringLiteral("dict.xml"),
                "<DKDJInfoDict><Field name=\"SRE\"/><Field name=\"XM\" caption=\"姓名\"/></DKDJInfoDict>");
  IntfPtr<IInterLigentMatchDict> dict(new TInterLigentMatchDict());
  dict->LoadFromFile(file);
  dict->SelectScope(QString());
  // The order matters: begin a reading, complete the entry that has no caption, then call
  // EndComplete, after which the new caption can be looked up.
  dict->BeginRead();
  IntfPtr<IInterLigentMatchItem> sre;
  dict->FindByFieldName(QStringLiteral("SRE"), sre);
  ASSERT_TRUE(sre);
  EXPECT_TRUE(sre->GetCaption().isEmpty());
  sre->SetCaption(QStringLiteral("收入额"));
  sre->SetFieldName(QStringLiteral("SRE"));
  sre->SetSystemCaption(QStringLiteral("收入额"));
  dict->EndComplete();
  EXPECT_EQ(Find(dict.get(), QStringLiteral("收入额")), QStringLiteral("SRE 0"));
  // A new reading drops what the caller completed, so the caption is unknown again.
  dict->BeginRead();
  EXPECT_EQ(Find(dict.get(), QStringLiteral("收入额")), QString());
}

TEST_F(MatchDict, RefusesADocumentTypeAndAnotherDocument) {
  // The first text has the expected root element, so its document type is the reason for refusal;
  // the second is well-formed but has another root.
  for (const char* text :
       {"<!DOCTYPE DKDJInfoDict [<!ENTITY x SYSTEM \"file:///etc/passwd\">]><DKDJInfoDict/>", "<Other/>"}) {
    const QString file = WriteFile(root.Path() + QStringLiteral("bad.xml"), text);
    IntfPtr<IInterLigentMatchDict> dict(new TInterLigentMatchDict());
    EXPECT_THROW(dict->LoadFromFile(file), Exception) << text;
  }
}
