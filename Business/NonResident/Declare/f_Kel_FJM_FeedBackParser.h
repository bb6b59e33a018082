#pragma once

// The parser of one feedback package of the tax authority: checks that the
// package belongs to the declaration, unpacks it, reads its XML business
// files and writes the outcome (declaration result, deduction result, summary
// or void result) into the declaration record, saved through the declaration
// manager inside the manager's transaction.

#include "Common/Framework/ErrorInfo.h"
#include "Common/Framework/ProgressView.h"
#include "Platform/XmlDocument.h"

#include <QString>
#include <QStringList>

class IFJMDeclareInfo;
class IKel_DeclareManager;

// What the parser takes from the installation.
struct TFeedbackOptions {
  // The administrative region code of the installation ("510000").
  QString RegionCode;
  // An accepted declaration whose tax to withhold is at most 1.00 needs no deduction.
  bool SmallTaxNeedsNoDeduction = false;
};

// The installation's values: the host's region code and system setting.
TFeedbackOptions CurrentFeedbackOptions();

// The authority's message of a declaration result in the words the user reads.
QString RewriteServerMessage(const QString& fkxx, const QString& regionCode);

class TFJMFeedbackParser {
 public:
  // Saves go through the manager, which must outlive the parser.
  TFJMFeedbackParser(IKel_DeclareManager& manager, TFeedbackOptions options);

  // On success the record holds the new state, already saved.
  bool Parse(IFJMDeclareInfo* info, const QString& packagePath, IProgressView* progress);
  IntfPtr<IErrorInfo> GetErrorInfo() const { return FErrorInfo; }

 private:
  bool CheckFileName(IFJMDeclareInfo& info, const QString& packagePath);
  bool DoParseFile(IFJMDeclareInfo& info, const QStringList& files);
  bool ParseBussinessFile(IFJMDeclareInfo& copy, const QString& file, TXmlDocument& voidDocument, bool& isVoid);
  bool DealWithFeedBackNode(IFJMDeclareInfo& copy, const TXmlNode& node);
  bool DealWhithPayTaxNode(IFJMDeclareInfo& copy, const TXmlNode& node);
  void PackageFeedBackMsg(IFJMDeclareInfo& copy, const TXmlNode& node);
  bool DealWithInvalidNode(IFJMDeclareInfo& copy, const TXmlDocument& document);
  bool DealWithNoInvalidFile(IFJMDeclareInfo& copy);
  bool DealWithInvalidDecalreWithoutNode(IFJMDeclareInfo& copy);
  // Saves through the manager; false with its error text in the message.
  bool Save(IFJMDeclareInfo& copy, bool mergeErrors = false);
  void RenewNumber(IFJMDeclareInfo& copy);

  IKel_DeclareManager& FManager;
  TFeedbackOptions FOptions;
  IntfPtr<IErrorInfo> FErrorInfo;
  QString FDigest;
  bool FVoided = false;
  QString FMessage;
};
