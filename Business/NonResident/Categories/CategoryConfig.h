#pragma once

// The report-category configuration: an XML document of report types, their
// categories and the categories' reports, shipped enciphered as
// Kel_FJM_CategoryConfig.dat in the configuration folder.
//
//   <Root UniqueID="...">
//     <RepType TYPE="1" CAPTION="...">
//       <RepCategory CODE="..." CAPTION="...">
//         <Report CLASS="{GUID}" CAPTION="..." ENABLE="TRUE" NbFuncCode="09-02-01-00"/>
//
// Element and attribute names are case-sensitive. The getters of the binding
// raise EXmlError for a missing attribute (and TYPE for one that is no
// number); the nodes keep their document alive.

#include "Platform/XmlDocument.h"

#include <QList>
#include <QString>

class TXMLReportType {
 public:
  explicit TXMLReportType(TXmlNode node) : FNode(std::move(node)) {}
  QString GetCLASS() const;
  QString GetCAPTION() const;
  QString GetENABLE() const;
  QString GetNbFuncCode() const;
  void SetCLASS(const QString& value);
  void SetCAPTION(const QString& value);
  void SetENABLE(const QString& value);
  void SetNbFuncCode(const QString& value);

 private:
  TXmlNode FNode;
};

// The typed children of one element: those of the item element's name, in
// document order.
template <class TItem>
class TXMLCollection {
 public:
  TXMLCollection(TXmlNode node, QString itemName);
  int Count() const { return static_cast<int>(FItems.size()); }
  // Raises EXmlError outside 0 .. Count() - 1.
  TItem Item(int index) const;
  TItem Add();
  TItem Insert(int index);

 protected:
  TXmlNode FNode;

 private:
  QString FItemName;
  QList<TXmlNode> FItems;
};

class TXMLRepCategoryType : public TXMLCollection<TXMLReportType> {
 public:
  explicit TXMLRepCategoryType(TXmlNode node);
  QString GetCODE() const;
  QString GetCAPTION() const;
  TXMLReportType GetReport(int index) const { return Item(index); }
  void SetCODE(const QString& value);
  void SetCAPTION(const QString& value);
};

class TXMLRepType : public TXMLCollection<TXMLRepCategoryType> {
 public:
  explicit TXMLRepType(TXmlNode node);
  int GetTYPE() const;
  QString GetCAPTION() const;
  TXMLRepCategoryType GetRepCategory(int index) const { return Item(index); }
  void SetTYPE(int value);
  void SetCAPTION(const QString& value);
};

class TXMLRootType : public TXMLCollection<TXMLRepType> {
 public:
  explicit TXMLRootType(TXmlNode node);
  QString GetUniqueID() const;
  TXMLRepType GetRepType(int index) const { return Item(index); }
  void SetUniqueID(const QString& value);
};

// The document element of a loaded document, bound as the configuration's
// root; raises EXmlError when it is not a "Root" element.
TXMLRootType LoadRoot(const TXmlDocument& document);

// The configuration file deciphered in memory with the key and parsed; raises
// "系统异常，解密失败！" when the file cannot be read, EXmlError when what it
// holds is no well-formed document.
TXmlDocument ReadCategoryConfig(const QString& fileName, const QString& keyText);
// The configuration file of the installation: Kel_FJM_CategoryConfig.dat in
// the sub-application's configuration folder.
QString CategoryConfigFileName();
