/*
 * Gives typed access to the nodes of a parsed help file. The loader checks the root, each list is
 * picked by element name, and its items are looked up afresh on every call, so additions show at
 * once. Setters change the nodes only; nothing here writes the file.
 */
#include "OnLineHelpsXml.h"

namespace {

const QString kItem = QStringLiteral("Item");

}  // namespace

QString TXMLItemType::Child(const QString& name) const {
  const TXmlNode child = FNode.ChildNode(name, Qt::CaseSensitive);
  return child ? child.Text() : QString();
}

void TXMLItemType::SetChild(const QString& name, const QString& value) {
  TXmlNode child = FNode.ChildNode(name, Qt::CaseSensitive);
  if (!child) child = FNode.AddChild(name);
  child.SetText(value);
}

QList<TXmlNode> TXMLHelpListType::Items() const {
  return FNode ? FNode.ChildNodes(kItem, Qt::CaseSensitive) : QList<TXmlNode>();
}

int TXMLHelpListType::Count() const { return static_cast<int>(Items().size()); }

// An index outside the list gives an item around a default-constructed node.
TXMLItemType TXMLHelpListType::Get_Item(int index) const { return TXMLItemType(Items().value(index)); }

TXMLItemType TXMLHelpListType::Add() { return TXMLItemType(FNode.AddChild(kItem)); }

TXMLItemType TXMLHelpListType::Insert(int index) {
  // Before the index-th item, counted among the list's items.
  const QList<TXmlNode> items = Items();
  if (index >= items.size()) return Add();
  // Translates the item index into a position among all children: with children Note, Item, Item,
  // index 1 inserts at child position 2.
  for (int i = 0; i < FNode.ChildCount(); ++i)
    if (FNode.Child(i) == items[index]) return TXMLItemType(FNode.InsertChild(i, kItem));
  return Add();
}

TXMLHelpListType TXMLOnLineHelpsType::List(const QString& name) const {
  return TXMLHelpListType(FNode.ChildNode(name, Qt::CaseSensitive));
}

TXMLOnLineHelpsType LoadOnLineHelps(const QString& fileName) {
  TXmlDocument document;
  document.LoadFromFile(fileName);
  const TXmlNode root = document.DocumentElement();
  if (!root || root.NodeName() != QLatin1String("OnLineHelps"))
    throw EXmlError(QStringLiteral("%1 不是在线帮助文件").arg(fileName));
  return TXMLOnLineHelpsType(root);
}
