#pragma once

// The tax-payment manager. Its parts:
//   TaxPayG3Manager.cpp            the service itself: registration, the new
//                                  records, and the frame every operation runs
//                                  in (TaxPayFrame.h);
//   TaxPayG3ManagerTables.cpp      batches, levy items and agreements in the
//                                  tables JKZB, JKMX and SFXY;
//   TaxPayG3ManagerDeclares.cpp    the declaration records of the four reports,
//                                  the checks built on them, the agreements by
//                                  update time and the payment mode;
//   TaxPayG3ManagerDownloads.cpp   agreements ("6042") and owed tax ("6043")
//                                  from the tax office;
//   TaxPayG3ManagerPayment.cpp     paying in one exchange ("6044");
//   TaxPayG3ManagerAsync.cpp       paying asynchronously ("J026", "J053") and
//                                  asking for the result ("J023");
//   TaxPayG3ManagerAnswers.cpp     the deduction answers of both, applied by
//                                  one routine;
//   TaxPayG3ManagerStates.cpp      the payment state of the declarations and
//                                  their feedback;
//   TaxPayG3ManagerVouchers.cpp    bank-side payment vouchers ("6060"): the
//                                  records, printing and recording;
//   TaxPayG3ManagerVoucherExport.cpp  their export to Excel and their
//                                  cancellation ("J015");
//   TaxPayG3ManagerExport.cpp      the payment lists exported to workbooks.

#include "TaxPayIntf.h"

#include <QStringList>

#include <vector>

class IDataSet;
class IStringList;
class TJsonValue;
struct TDeductionRecord;
struct TVoucher;

class TTaxPayG3Manager final : public TInterfaced<TBusinessObject, ITaxPayG3Manager> {
  BREVIK_PUBLISHED(TTaxPayG3Manager, TBusinessObject)

 public:
  TTaxPayG3Manager();

  IntfPtr<IErrorInfo> GetErrorInfo() override { return FErrorInfo; }
  int32_t LoadObjects(ITaxPayG3PCQueryCondition* condition, IntfPtr<ITaxPayG3PCItems>& items,
                      IProgressView* progress) override;
  int32_t DownLoadXY(IntfPtr<ITaxPayG3XYItems>& items, IProgressView* progress) override;
  int32_t LoadXYObjects(IntfPtr<ITaxPayG3XYItems>& items, IInterface* condition, IProgressView* progress) override;
  int32_t DownLoadMX(IntfPtr<ITaxPayG3PCItems>& items, ITaxPayG3PCQueryCondition* condition,
                     IProgressView* progress) override;
  int32_t PayTax(ITaxPayG3XYItem* agreement, IntfPtr<ITaxPayG3PCItems>& items, IProgressView* progress) override;
  int32_t FeedBack(ITaxPayG3PCQueryCondition* condition, IProgressView* progress) override;
  bool CanFeedBack() override;
  int32_t ExprotObjects(IExportInfo* info, IProgressView* progress) override;
  IntfPtr<ITaxPayG3PCQueryCondition> NewPCQueryCondition() override;
  IntfPtr<ITaxPayG3XYItems> NewXYItems() override;
  IntfPtr<ITaxPayG3PCItems> NewPCItems() override;
  int32_t PrintYHJKPZ(ITaxPayYHDJKPZItems* items, IProgressView* progress) override;
  IntfPtr<ITaxPayYHDJKPZItems> NewYHDJKPZItems() override;
  int32_t LoadTaxPayYHDJKPZObject(ITaxPayYHDJKPZItems* items) override;
  int32_t CompareYkjseWithHisDeclareInfo(ITaxPayYHDJKPZItems* items) override;
  int32_t AutoFeedBack(ITaxPayG3PCQueryCondition* condition, bool& needPay, IProgressView* progress) override;
  int32_t ExportYHJKPZ(ITaxPayYHDJKPZItems* items, const QString& fileName, IProgressView* progress) override;
  int32_t CancelYHJKPZ(ITaxPayYHDJKPZItems* items, IProgressView* progress) override;
  int32_t PayTax_YB(ITaxPayG3XYItem* agreement, IntfPtr<ITaxPayG3PCItems>& items, IProgressView* progress) override;
  int32_t FeedBack_YB(ITaxPayG3PCQueryCondition* condition, ITaxPayG3PCItems* items, IProgressView* progress) override;
  int32_t LoadXYObjectsEx(const QString& kjywrid, IntfPtr<ITaxPayG3XYItems>& items, IInterface* condition,
                          IProgressView* progress) override;
  QString GetPayTaxModel() override;
  void SetPayTaxModel(const QString& model) override;

  // --- declaration links (TaxPayG3ManagerDeclares.cpp), used by every part
  // The current record of every month of the four reports, in report order.
  int32_t LoadDeclareInfos(IntfPtr<IKel_DeclareInfos>& infos);
  // Saves the record through its report's manager; a record of another report is not saved.
  int32_t SaveDeclareInfo(IKel_DeclareInfo* info);
  // The feedback of every record that allows it.
  int32_t DoFeedBack(IKel_DeclareInfos* infos);
  // The batch's paid tax from its declaration's withheld tax.
  int32_t GetYJSE(ITaxPayG3PCItem* batch);

  // --- tables (TaxPayG3ManagerTables.cpp); the storing steps run inside the caller's transaction
  int32_t GetZSPMs(ITaxPayG3PCItem& batch);
  // agreement may be none: the row keeps its stored agreement number.
  int32_t UpdateJKZB(ITaxPayG3PCItems& items, ITaxPayG3XYItem* agreement);
  int32_t UpdateZSPM(ITaxPayG3PCItem& batch, ITaxPayG3ZSPMItems& items);
  int32_t UpdateSFXY(ITaxPayG3XYItems& items);

  // --- downloads (TaxPayG3ManagerDownloads.cpp): reading an answer's business file
  // The agreements of a "6042" answer into the list and the table.
  int32_t DoSaveXY(const QString& answerPath, ITaxPayG3XYItems& items);
  // The owed-tax lines of a "6043" answer as batches of the condition's declarations.
  int32_t DoSaveMX(ITaxPayG3PCQueryCondition& condition, const QString& answerPath, ITaxPayG3PCItems& items);

  // --- payment (TaxPayG3ManagerPayment.cpp)
  static QString GetKKQQFileName() { return QStringLiteral("kkqq.xml"); }
  // The deduction request of the batches under the agreement, in the work folder.
  int32_t BuildKKQQFile(QString& path, ITaxPayG3XYItem& agreement, ITaxPayG3PCItems& items);

  // --- asynchronous payment (TaxPayG3ManagerAsync.cpp)
  // The payment request's text: "J026" with the serial of the first batch,
  // or the "J053" wrapper (wrapped) around it with the signed proof.
  int32_t BuildKKQQFile(QString& requestText, ITaxPayG3XYItem& agreement, bool& wrapped, ITaxPayG3PCItems& items);
  // The proof signed by the certificate layer into a file of the work folder
  // (the plain file removed); empty, with the reason, when it could not be.
  QString GetCAEncryptFile(const QByteArray& proof);
  // The result of the batch's payment as a JSON text; -1 with the reason, the
  // batch marked failed when the office refused its serial.
  int32_t DoFeedBack_YB(ITaxPayG3PCItem& batch, QString& data);
  // The batch failed ("002", no serial), stored with its declaration's state.
  void MarkFeedBackFailed(ITaxPayG3PCItem& batch);

  // --- deduction answers (TaxPayG3ManagerAnswers.cpp)
  // Applies a deduction answer to the batches and stores them with their
  // declarations' states: 0 all paid, 2 partly paid, -1. The batches change
  // only when the answer is stored.
  int32_t DealKKFK(ITaxPayG3PCItems* items, const QString& answerPath);
  int32_t DealWithKKFK_JSON(ITaxPayG3PCItems* items, const TJsonValue* data);
  // The batches and their declarations' states in one transaction; the
  // platform hears of it after the commit.
  int32_t StoreBatches(ITaxPayG3PCItems& items, ITaxPayG3XYItem* agreement);

  // --- payment lists (TaxPayG3ManagerExport.cpp)
  // The list of the description's kind into its template's workbook, and a
  // result file naming it under code 2.
  int32_t DoExprotObjects(IExportInfo& info, IProgressView& progress);

  // --- declaration states (TaxPayG3ManagerStates.cpp)
  // Writes each batch's outcome into its declaration record, inside the
  // caller's transaction; the platform hears of the changes once the caller
  // commits (SendTableNotices) and never after a rollback (DropTableNotices).
  int32_t UpadteJKZT(ITaxPayG3PCItems& items, int32_t unused = 0);
  void SendTableNotices();
  void DropTableNotices() { FTableNotices.clear(); }

  // --- bank payment vouchers (TaxPayG3ManagerVouchers.cpp, TaxPayG3ManagerVoucherExport.cpp)
  // "SKCX.xml", the request of the record's declaration's vouchers, in the work folder.
  int32_t BuildYHJKPZFile(ITaxPayYHDJKPZItem& item, QString& path);
  // The "6060" answer's business file.
  int32_t DoDownLoadYHJKPZ(QString& answerPath, ITaxPayYHDJKPZItem& item, IProgressView* progress);
  // Prints every voucher of the answer through the platform's report printer.
  int32_t DoPrintYHJKPZ(const QString& answerPath, ITaxPayYHDJKPZItem& item);
  // Records a print: a row of YHDJKPZXXB and the declaration's numbers, in one transaction.
  int32_t DoSaveYHDZSPHM(const QString& answerPath, ITaxPayYHDJKPZItem& item);
  // The print inputs of a voucher: -1 for the picture when the voucher has
  // none fit to write (the entry then names the work folder).
  int32_t InitYHJKPZPrintQRCode(IStringList& pictures, ITaxPayYHDJKPZItem& item, const TVoucher& voucher);
  int32_t InitYHJKPZPrintParams(IStringList& params, ITaxPayYHDJKPZItem& item, const TVoucher& voucher);
  int32_t InitYHJKPZPrintDataSet(IDataSet& data, const TVoucher& voucher);
  // The answer's vouchers into a workbook of the template, saved as target.
  int32_t DoExportYHJKPZ(const QString& answerPath, ITaxPayYHDJKPZItem& item, const QString& target);
  // 0 every number sent cancelled, 1 some, -1 none or a failure.
  int32_t DoCancelYHJKPZ(ITaxPayYHDJKPZItems& items);
  // Inside the caller's transaction: the record loses its cancelled numbers,
  // in its table rows and in its declaration.
  int32_t DoDeleteYHJKPZ(ITaxPayYHDJKPZItem& item, const QStringList& cancelled);
  // The first record whose numbers hold the number (without regard to case); none when no record does.
  IntfPtr<ITaxPayYHDJKPZItem> FindVoucherByDZSPHM(ITaxPayYHDJKPZItems& items, const QString& number);

 private:
  // --- tables
  int32_t GetLoadSQL(QString& sql, ITaxPayG3PCQueryCondition* condition);
  int32_t GetSQLCondition(ITaxPayG3PCQueryCondition* condition, QString& text);
  // A stored batch's row into a new batch, with its levy items.
  IntfPtr<ITaxPayG3PCItem> ReadBatchRow(IDBQuery& query);
  // Runs a storing statement; false with 1000002 and the statement traced.
  bool Execute(const QString& sql, const QString& label);

  // --- declaration links
  // The months' period text "yyyy年MM月" or "yyyy年MM月 至 yyyy年MM月".
  static QString FormatPeriodText(const QString& from, const QString& to);

  // --- downloads
  int32_t DoDownLoadXY(QString& answerPath);
  int32_t DoDownLoadMX(ITaxPayG3PCQueryCondition& condition, QString& answerPath);
  void LoadYHDObjects(ITaxPayG3PCQueryCondition& condition, ITaxPayG3PCItems& items);
  // The declarations the owed tax is asked for: accepted, unpaid or failed, in the condition's months.
  IntfPtr<IKel_DeclareInfos> QualifyingDeclarations(ITaxPayG3PCQueryCondition& condition, bool& loaded);
  void AddMonthMessage(ITaxPayG3PCQueryCondition& condition);

  // --- payment
  int32_t DoPayTax(ITaxPayG3XYItem& agreement, ITaxPayG3PCItems& items, QString& answerPath);
  // The records applied to copies of the batches; stored tells whether they were taken over.
  int32_t ApplyDeductions(ITaxPayG3PCItems& items, const std::vector<TDeductionRecord>& records, bool& stored);

  IntfPtr<IErrorInfo> FErrorInfo;
  // The months whose declaration table changed, told to the platform after the commit.
  QStringList FTableNotices;
};
