#pragma once

// The binding of OnLineHelps.xml: the document element "OnLineHelps" with
// its four lists of "Item" elements, each item with the child elements
// "Display", "Key", "Value" and "Remark". Values are element texts. The
// document is read with the platform's XML reader, which refuses document
// types and so never expands an entity or reads anything outside the file.

#include "Platform/XmlDocument.h"

#include <QString>

#include <memory>

// One "Item": a getter returns the child element's text (empty when
// missing), a setter sets it, creating the element when missing.
class TXMLItemType {
 public:
  explicit TXMLItemType(TXmlNode node) : FNode(std::move(node)) {}
  QString Get_Display() const { return Child(QStringLiteral("Display")); }
  QString Get_Key() const { return Child(QStringLiteral("Key")); }
  QString Get_Value() const { return Child(QStringLiteral("Value")); }
  QString Get_Remark() const { return Child(QStringLiteral("Remark")); }
  void Set_Display(const QString& value) { SetChild(QStringLiteral("Display"), value); }
  void Set_Key(const QString& value) { SetChild(QStringLiteral("Key"), value); }
  void Set_Value(const QString& value) { SetChild(QStringLiteral("Value"), value); }
  void Set_Remark(const QString& value) { SetChild(QStringLiteral("Remark"), value); }

 private:
  QString Child(const QString& name) const;
  void SetChild(const QString& name, const QString& value);
  TXmlNode FNode;
};

// The four lists are one family: a collection of "Item" elements under the
// list's element; a missing list is an empty one.
class TXMLHelpListType {
 public:
  explicit TXMLHelpListType(TXmlNode node) : FNode(std::move(node)) {}
  int Count() const;
  TXMLItemType Get_Item(int index) const;
  TXMLItemType Add();
  TXMLItemType Insert(int index);

 private:
  QList<TXmlNode> Items() const;
  TXmlNode FNode;
};
using TXMLOLYWZYListType = TXMLHelpListType;
using TXMLOLCJWTLIstType = TXMLHelpListType;
using TXMLOLHelpListType = TXMLHelpListType;
using TXMLKeyValueListType = TXMLHelpListType;

class TXMLOnLineHelpsType {
 public:
  explicit TXMLOnLineHelpsType(TXmlNode node) : FNode(std::move(node)) {}
  TXMLOLYWZYListType Get_OLYWZYList() const { return List(QStringLiteral("OLYWZYList")); }
  TXMLOLCJWTLIstType Get_OLCJWTLIst() const { return List(QStringLiteral("OLCJWTLIst")); }
  TXMLOLHelpListType Get_OLHelpList() const { return List(QStringLiteral("OLHelpList")); }
  TXMLKeyValueListType Get_KeyValueList() const { return List(QStringLiteral("KeyValueList")); }

 private:
  TXMLHelpListType List(const QString& name) const;
  TXmlNode FNode;
};

// Loads the file; raises EXmlError when it is no well-formed document, or
// declares a document type, and when its document element is not "OnLineHelps".
TXMLOnLineHelpsType LoadOnLineHelps(const QString& fileName);
