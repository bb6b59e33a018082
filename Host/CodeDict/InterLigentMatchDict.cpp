/*
 * Matches texts to fields through a table of aliases keyed by their reduced form. FAliases is
 * derived: RebuildAliases fills it from the dictionary file, from captions a caller completed and
 * from aliases learned for the selected scope, so a change to a source takes effect only after a
 * rebuild. LoadFromFile empties the learned list, so SelectScope comes after it. BeginRead and
 * EndComplete bracket a caller's filling in of captions, while LearnAlias adds to both memory and
 * the learned file.
 */
#include "InterLigentMatchDict.h"

#include "Platform/DataRoot.h"
#include "Platform/Exceptions.h"
#include "Platform/XmlDocument.h"

#include <QFileInfo>

namespace {

// Lower levels win: captions have 0 and file aliases 1 unless they state a level, so a learned
// alias normally gives way to both.
constexpr int kLearnedLevel = 2;

// Serves both as a dictionary entry, at level 0, and as the copy a look-up by alias returns, which
// carries the level of the match.
class TInterLigentMatchItem final : public TInterfaced<TInterfacedObject, IInterLigentMatchItem> {
 public:
  TInterLigentMatchItem(QString fieldName, QString caption) : FFieldName(std::move(fieldName)), FCaption(caption) {}
  // A copy found at the level of an alias.
  TInterLigentMatchItem(TInterLigentMatchItem& entry, int level) : TInterLigentMatchItem(entry) { FLevel = level; }

  QString GetCaption() override { return FCaption; }
  QString GetAliasText() override {
    QString text;
    for (const QString& alias : Aliases) text += alias + u'\n';
    return text;
  }
  QString GetFieldName() override { return FFieldName; }
  QString GetSystemCaption() override { return FSystemCaption; }
  void SetCaption(const QString& value) override { FCaption = value; }
  void SetFieldName(const QString& value) override { FFieldName = value; }
  void SetSystemCaption(const QString& value) override { FSystemCaption = value; }
  int32_t GetMatchLevel() override { return FLevel; }

  QStringList Aliases;  // the caption first, then the file's
  QString FileCaption;
  bool Completed = false;  // the caller gave the entry its caption

 private:
  // The base is built anew, not copied, as the copy is a separate object with its own lifetime.
  // Completed is left false, and the level is set by the calling constructor.
  TInterLigentMatchItem(const TInterLigentMatchItem& other)
      : TInterfaced(),
        Aliases(other.Aliases),
        FileCaption(other.FileCaption),
        FFieldName(other.FFieldName),
        FCaption(other.FCaption),
        FSystemCaption(other.FSystemCaption) {}

  QString FFieldName;
  QString FCaption;
  QString FSystemCaption;
  int32_t FLevel = 0;
};

TInterLigentMatchItem* Impl(const IntfPtr<IInterLigentMatchItem>& item) {
  return dynamic_cast<TInterLigentMatchItem*>(item.get());
}

}  // namespace

// Drops white space and asterisks inside the text as well as around it, so "* 姓 名" and "姓名" share
// a key. Letter case still counts.
QString MatchDictKey(const QString& text) {
  QString key;
  for (const QChar c : text)
    if (!c.isSpace() && c != u'*') key += c;
  return key;
}

QString TInterLigentMatchDict::LearnedFile() {
  return DataFolder(QStringLiteral("UserData")) + QStringLiteral("DKDJInfoDictLearned.xml");
}

// --- loading

void TInterLigentMatchDict::LoadFromFile(const QString& fileName) {
  TXmlDocument document;
  document.LoadFromFile(fileName);
  const TXmlNode root = document.DocumentElement();
  if (!root || root.NodeName() != QStringLiteral("DKDJInfoDict"))
    throw EXmlError(QStringLiteral("“%1”不是匹配字典").arg(QFileInfo(fileName).fileName()));
  // Emptied only after the root is checked, so a file of another kind leaves the present
  // dictionary in place.
  FEntries.clear();
  FByField.clear();
  FFileAliases.clear();
  FHeaderKeys.clear();
  if (const TXmlNode keys = root.ChildNode(QStringLiteral("HeaderKeys")))
    for (const TXmlNode& key : keys.ChildNodes(QStringLiteral("Key")))
      if (!key.Text().isEmpty()) FHeaderKeys << key.Text();
  for (const TXmlNode& field : root.ChildNodes(QStringLiteral("Field"))) {
    const QString name = field.Attribute(QStringLiteral("name")).trimmed();
    // The first Field of a name wins; a later one is skipped with its aliases.
    if (name.isEmpty() || FByField.contains(name)) continue;
    const IntfPtr<IInterLigentMatchItem> entry = Entry(name, true);
    const QString caption = field.Attribute(QStringLiteral("caption")).trimmed();
    entry->SetCaption(caption);
    // Kept apart so that BeginRead can restore it and EndComplete can tell which fields came
    // without a caption.
    Impl(entry)->FileCaption = caption;
    if (!caption.isEmpty()) {
      Impl(entry)->Aliases << caption;
      FFileAliases.emplace_back(caption, name, 0);
    }
    for (const TXmlNode& alias : field.ChildNodes(QStringLiteral("Alias"))) {
      if (alias.Text().isEmpty()) continue;
      const int level =
          alias.HasAttribute(QStringLiteral("level")) ? alias.AttributeAsInteger(QStringLiteral("level")) : 1;
      if (!Impl(entry)->Aliases.contains(alias.Text())) Impl(entry)->Aliases << alias.Text();
      // A repeated alias is entered again, since its level may be better: levels 1 and then 0 end
      // as 0.
      FFileAliases.emplace_back(alias.Text(), name, level);
    }
  }
  FLearned.clear();
  RebuildAliases();
}

void TInterLigentMatchDict::SelectScope(const QString& scope) {
  FScope = scope;
  FLearned.clear();
  if (QFileInfo::exists(LearnedFile())) {
    TXmlDocument document;
    document.LoadFromFile(LearnedFile());
    const TXmlNode root = document.DocumentElement();
    for (const TXmlNode& node : root ? root.ChildNodes(QStringLiteral("Scope")) : QList<TXmlNode>()) {
      if (node.Attribute(QStringLiteral("name")) != scope) continue;
      for (const TXmlNode& alias : node.ChildNodes(QStringLiteral("Alias")))
        FLearned.emplace_back(alias.Text(), alias.Attribute(QStringLiteral("field")));
    }
  }
  RebuildAliases();
}

IntfPtr<IInterLigentMatchItem> TInterLigentMatchDict::Entry(const QString& fieldName, bool create) {
  if (const auto at = FByField.constFind(fieldName); at != FByField.constEnd()) return FEntries[*at];
  if (!create) return nullptr;
  // An index, as growth of FEntries may move the elements; it is taken before the append and so
  // names the new last one.
  FByField.insert(fieldName, static_cast<int>(FEntries.size()));
  FEntries.emplace_back(new TInterLigentMatchItem(fieldName, QString()));
  return FEntries.back();
}

// The first of two equal texts keeps its field unless the second is found at a better level.
void TInterLigentMatchDict::AddAlias(const QString& text, const QString& fieldName, int level) {
  const QString key = MatchDictKey(text);
  if (key.isEmpty() || fieldName.isEmpty()) return;
  const auto at = FAliases.constFind(key);
  // With level 1 in the table, a new 0 replaces it while 1 or 2 does not.
  if (at == FAliases.constEnd() || at->Level > level) FAliases.insert(key, {fieldName, level});
}

void TInterLigentMatchDict::RebuildAliases() {
  FAliases.clear();
  // Order settles ties: at level 0 a file caption keeps a text against a completed caption.
  for (const auto& [text, field, level] : FFileAliases) AddAlias(text, field, level);
  for (const IntfPtr<IInterLigentMatchItem>& entry : FEntries)
    if (Impl(entry)->Completed) AddAlias(entry->GetCaption(), entry->GetFieldName(), 0);
  for (const auto& [text, field] : FLearned) AddAlias(text, field, kLearnedLevel);
}

// --- look-ups

void TInterLigentMatchDict::FindByAlias(const QString& text, IntfPtr<IInterLigentMatchItem>& item) {
  item = nullptr;
  const auto at = FAliases.constFind(MatchDictKey(text));
  if (at == FAliases.constEnd()) return;
  // A learned alias may name a field the file lacks, so the entry is made on demand.
  IntfPtr<IInterLigentMatchItem> entry = Entry(at->Field, true);
  // A copy, so a caption set on it does not reach the dictionary; FindByFieldName hands out the
  // entry itself.
  item = new TInterLigentMatchItem(*Impl(entry), at->Level);
}

void TInterLigentMatchDict::FindByFieldName(const QString& fieldName, IntfPtr<IInterLigentMatchItem>& item) {
  item = Entry(fieldName, false);
}

void TInterLigentMatchDict::BeginRead() {
  for (const IntfPtr<IInterLigentMatchItem>& entry : FEntries) {
    if (!Impl(entry)->Completed) continue;
    Impl(entry)->Completed = false;
    // FileCaption is empty for entries EndComplete marked, so this takes the completed caption
    // away again.
    entry->SetCaption(Impl(entry)->FileCaption);
    entry->SetSystemCaption(QString());
  }
  RebuildAliases();
}

void TInterLigentMatchDict::EndComplete() {
  for (const IntfPtr<IInterLigentMatchItem>& entry : FEntries)
    if (Impl(entry)->FileCaption.isEmpty() && !entry->GetCaption().isEmpty()) Impl(entry)->Completed = true;
  RebuildAliases();
}

// --- learning

void TInterLigentMatchDict::LearnAlias(int32_t, const QString& alias, const QString& fieldName,
                                       const QString& caption) {
  const QString text = alias.trimmed();
  if (MatchDictKey(text).isEmpty() || fieldName.isEmpty()) return;
  // Spelling differences that the key ignores count as known; the same text for another field is
  // still added, though in a look-up the earlier one wins.
  for (const auto& [known, field] : FLearned)
    if (MatchDictKey(known) == MatchDictKey(text) && field == fieldName) return;
  FLearned.emplace_back(text, fieldName);
  // Every scope's aliases stay in the one file; the present scope's are written anew.
  TXmlDocument document;
  // Loaded first because SaveToFile writes the whole document, other scopes included.
  if (QFileInfo::exists(LearnedFile())) document.LoadFromFile(LearnedFile());
  TXmlNode root = document.DocumentElement();
  if (!root) root = document.CreateDocumentElement(QStringLiteral("Learned"));
  TXmlNode scope;
  for (const TXmlNode& node : root.ChildNodes(QStringLiteral("Scope")))
    if (node.Attribute(QStringLiteral("name")) == FScope) scope = node;
  if (!scope) {
    scope = root.AddChild(QStringLiteral("Scope"));
    scope.SetAttribute(QStringLiteral("name"), FScope);
  }
  TXmlNode node = scope.AddChild(QStringLiteral("Alias"));
  node.SetAttribute(QStringLiteral("field"), fieldName);
  node.SetAttribute(QStringLiteral("caption"), caption);
  node.SetText(text);
  document.SaveToFile(LearnedFile());
  // Makes the alias findable at once, unless the text already has a level of 2 or better.
  RebuildAliases();
}
