#pragma once

// The host's match dictionary of import headers. The shipped file
// (Config/DKDJInfoDict.xml) is read by the platform's XML reader:
//
//   <DKDJInfoDict>
//     <HeaderKeys><Key>证照号码</Key>...</HeaderKeys>
//     <Field name="ZZHM" caption="证照号码">
//       <Alias level="1">身份证件号码</Alias>...
//     </Field>
//   </DKDJInfoDict>
//
// The caption is found at level 0, an alias at its level (1 when none is
// given). Learned aliases are kept per scope under the user's data root
// (UserData/DKDJInfoDictLearned.xml: <Learned><Scope name="..."><Alias
// field="..." caption="...">text</Alias></Scope></Learned>) and found at level 2.

#include "Common/Framework/InterLigentMatchDictIntf.h"

#include "Platform/InterfacedObject.h"

#include <QHash>
#include <QStringList>

#include <vector>

class TInterLigentMatchDict final : public TInterfaced<TInterfacedObject, IInterLigentMatchDict> {
 public:
  void LoadFromFile(const QString& fileName) override;
  void SelectScope(const QString& scope) override;
  void FindByAlias(const QString& text, IntfPtr<IInterLigentMatchItem>& item) override;
  void FindByFieldName(const QString& fieldName, IntfPtr<IInterLigentMatchItem>& item) override;
  void BeginRead() override;
  void EndComplete() override;
  void LearnAlias(int32_t kind, const QString& alias, const QString& fieldName, const QString& caption) override;
  QString GetHeaderKeyText() override { return FHeaderKeys.isEmpty() ? QString() : FHeaderKeys.join(u'\n') + u'\n'; }

  // Where the learned aliases are kept.
  static QString LearnedFile();

 private:
  struct TAlias {
    QString Field;
    int Level = 0;
  };
  IntfPtr<IInterLigentMatchItem> Entry(const QString& fieldName, bool create);
  void AddAlias(const QString& text, const QString& fieldName, int level);
  void RebuildAliases();

  // The fields in file order, and by name.
  std::vector<IntfPtr<IInterLigentMatchItem>> FEntries;
  QHash<QString, int> FByField;
  // The file's own aliases (text, field, level), the scope's learned ones (text, field).
  std::vector<std::tuple<QString, QString, int>> FFileAliases;
  std::vector<std::pair<QString, QString>> FLearned;
  QHash<QString, TAlias> FAliases;
  QStringList FHeaderKeys;
  QString FScope;
};

// A header text as aliases are compared: without blanks and "*", trimmed.
QString MatchDictKey(const QString& text);
