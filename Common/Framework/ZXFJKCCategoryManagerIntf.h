#pragma once

// The special additional deductions of the resident report: the state of
// the persons' report to the tax office, the download of the deductions the
// persons registered there, the check and rule of the prefill, and the
// deductions an outside program hands over. Integer results are 0 for
// success and -1 for failure unless said otherwise, with the reasons in the
// error list.

#include "BusinessObject.h"
#include "ErrorInfo.h"
#include "NsrItemIntf.h"
#include "ProgressView.h"

class IKel_ZXFJKC_CategoryManager : public virtual IBusinessObject {
 public:
  BREVIK_INTERFACE(IBusinessObject, "{0213008D-F057-41CD-BA14-909B23986A15}")
  virtual IntfPtr<IErrorInfo> GetErrorInfo() = 0;
  // 1 no person sent, 2 an employed person never sent, 3 a sent person
  // whose identity check failed, 0 ready.
  virtual int32_t GetNsrReportState() = 0;
  // -1 register unreadable, 2 a sent person still awaiting the identity
  // check, 6 every employed person sent and verified, else 0 with the sent
  // and verified employed persons in the list.
  virtual int32_t CheckUnreportedNsrs(const QString& option, IntfPtr<INsrItems>& persons, IProgressView* progress) = 0;
  // Downloads the current year's deductions of the persons.
  virtual int32_t DownloadZXFJKCByNsrs(INsrItems* persons, const QString& option, IProgressView* progress) = 0;
  // Downloads the current year's deductions of all persons ("QL"/"ZD" = "1").
  // With "QL" = "1" they replace every stored record of the year, else
  // only the records of the persons the office answers for.
  virtual int32_t DownloadZXFJKC(const QString& option, IProgressView* progress) = 0;
  // True (refused) with a result file of lines when a person of the year
  // was collected twice or has both loan interest and rent.
  virtual bool CheckCanPrefill(int32_t agent, const QString& year) = 0;
  // Applies the prefill rule to the year's records: the taxpayer's own
  // collection wins, loan interest and rent both: neither.
  virtual int32_t PrefillZXFJKC(IInterface* unused, IProgressView* progress) = 0;
  // Stores deductions handed over as a JSON array of records in the form the
  // office answers, as collected by the agent. True (refused) unless every
  // record is of a person of the register, of a known kind and within the
  // kind's standard; nothing is stored then.
  virtual bool SaveZXFJKCInfos(const QString& text, IInterface* unused) = 0;
};
