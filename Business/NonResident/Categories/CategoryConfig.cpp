/*
 * Turns the enciphered report configuration into an XML document and puts typed wrappers over its
 * nodes. ReadCategoryConfig deciphers and parses the file, LoadRoot checks the document element,
 * and from there each collection hands out its children wrapped one level further down. Attributes
 * are not cached: getters read the node and setters write to it. The list of children, however, is
 * taken when a wrapper is made, so a second wrapper of the same element does not notice items
 * added through the first.
 */
#include "CategoryConfig.h"

#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/f_VandleDESCryptFile.h"

namespace {

// Only absence raises: an attribute that is present but empty is returned as it is.
QString RequiredAttribute(const TXmlNode& node, const QString& name) {
  if (!node.HasAttribute(name)) throw EXmlError(QStringLiteral("元素%1缺少属性%2。").arg(node.NodeName(), name));
  return node.Attribute(name);
}

}  // namespace

QString TXMLReportType::GetCLASS() const { return RequiredAttribute(FNode, QStringLiteral("CLASS")); }
QString TXMLReportType::GetCAPTION() const { return RequiredAttribute(FNode, QStringLiteral("CAPTION")); }
QString TXMLReportType::GetENABLE() const { return RequiredAttribute(FNode, QStringLiteral("ENABLE")); }
QString TXMLReportType::GetNbFuncCode() const { return RequiredAttribute(FNode, QStringLiteral("NbFuncCode")); }
void TXMLReportType::SetCLASS(const QString& value) { FNode.SetAttribute(QStringLiteral("CLASS"), value); }
void TXMLReportType::SetCAPTION(const QString& value) { FNode.SetAttribute(QStringLiteral("CAPTION"), value); }
void TXMLReportType::SetENABLE(const QString& value) { FNode.SetAttribute(QStringLiteral("ENABLE"), value); }
void TXMLReportType::SetNbFuncCode(const QString& value) { FNode.SetAttribute(QStringLiteral("NbFuncCode"), value); }

// The last initialiser reads FNode and FItemName, not the parameters, which have been moved from
// by then. This relies on the class declaring FNode, FItemName and FItems in that order.
template <class TItem>
TXMLCollection<TItem>::TXMLCollection(TXmlNode node, QString itemName)
    : FNode(std::move(node)), FItemName(std::move(itemName)), FItems(FNode.ChildNodes(FItemName, Qt::CaseSensitive)) {}

template <class TItem>
TItem TXMLCollection<TItem>::Item(int index) const {
  if (index < 0 || index >= Count()) throw EXmlError(QStringLiteral("%1的序号%2越界。").arg(FItemName).arg(index));
  return TItem(FItems.at(index));
}

template <class TItem>
TItem TXMLCollection<TItem>::Add() {
  // The new element goes into both the document and FItems, so Count and Item see it at once.
  FItems.append(FNode.AddChild(FItemName));
  return TItem(FItems.last());
}

template <class TItem>
TItem TXMLCollection<TItem>::Insert(int index) {
  // Unlike Item, an index out of range does not raise here: -1 or Count() simply appends.
  if (index < 0 || index >= Count()) return Add();
  // The index counts only elements named FItemName, while InsertChild needs the position among the
  // element's children. With the children Other, Report A, Report B, Insert(1) looks for B, stops
  // at child 2 and puts the new element there, before B. The search relies on the listed node
  // still being a child of FNode.
  int child = 0;
  while (FNode.Child(child) != FItems.at(index)) ++child;
  FItems.insert(index, FNode.InsertChild(child, FItemName));
  return TItem(FItems.at(index));
}

// The member templates are defined only in this file, so other files link against these
// instantiations; a new item type needs its own line here.
template class TXMLCollection<TXMLReportType>;
template class TXMLCollection<TXMLRepCategoryType>;
template class TXMLCollection<TXMLRepType>;

TXMLRepCategoryType::TXMLRepCategoryType(TXmlNode node) : TXMLCollection(std::move(node), QStringLiteral("Report")) {}
QString TXMLRepCategoryType::GetCODE() const { return RequiredAttribute(FNode, QStringLiteral("CODE")); }
QString TXMLRepCategoryType::GetCAPTION() const { return RequiredAttribute(FNode, QStringLiteral("CAPTION")); }
void TXMLRepCategoryType::SetCODE(const QString& value) { FNode.SetAttribute(QStringLiteral("CODE"), value); }
void TXMLRepCategoryType::SetCAPTION(const QString& value) { FNode.SetAttribute(QStringLiteral("CAPTION"), value); }

TXMLRepType::TXMLRepType(TXmlNode node) : TXMLCollection(std::move(node), QStringLiteral("RepCategory")) {}
int TXMLRepType::GetTYPE() const { return FNode.AttributeAsInteger(QStringLiteral("TYPE")); }
QString TXMLRepType::GetCAPTION() const { return RequiredAttribute(FNode, QStringLiteral("CAPTION")); }
void TXMLRepType::SetTYPE(int value) { FNode.SetAttribute(QStringLiteral("TYPE"), value); }
void TXMLRepType::SetCAPTION(const QString& value) { FNode.SetAttribute(QStringLiteral("CAPTION"), value); }

TXMLRootType::TXMLRootType(TXmlNode node) : TXMLCollection(std::move(node), QStringLiteral("RepType")) {}
QString TXMLRootType::GetUniqueID() const { return RequiredAttribute(FNode, QStringLiteral("UniqueID")); }
void TXMLRootType::SetUniqueID(const QString& value) { FNode.SetAttribute(QStringLiteral("UniqueID"), value); }

TXMLRootType LoadRoot(const TXmlDocument& document) {
  const TXmlNode root = document.DocumentElement();
  // The null test comes first because NodeName needs a node. The comparison respects case, so
  // "root" is refused.
  if (!root || root.NodeName() != QLatin1String("Root"))
    throw EXmlError(QStringLiteral("报表类别配置的根元素不是Root。"));
  return TXMLRootType(root);
}

TXmlDocument ReadCategoryConfig(const QString& fileName, const QString& keyText) {
  QByteArray data;
  if (!ReadFileToStringEx(fileName, data)) throw Exception(QStringLiteral("系统异常，解密失败！"));
  // The buffer is deciphered in place and has to be plain text before the parser gets it.
  TDes(keyText).CryptBytes(data, true);
  TXmlDocument document;
  document.LoadFromBuffer(data);
  return document;
}

QString CategoryConfigFileName() {
  return GetSubAppInfo()->GetConfigPath() + QStringLiteral("Kel_FJM_CategoryConfig.dat");
}
