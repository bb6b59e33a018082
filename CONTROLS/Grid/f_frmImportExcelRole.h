#pragma once

// The import mapping ("导入规则设置"): which column of a user's workbook
// feeds which system column. A workbook headed as the template maps itself;
// otherwise the dialog proposes the mapping confirmed last time for the same
// header, or the reader's automatic matching, and remembers what the user
// confirms.

#include "f_ExcelDataEncodeIntf_dkdj.h"

#include "CONTROLS/vxControls/f_frmCustomedDlg.h"

#include "Common/Framework/ColumnInfo.h"
#include "Common/Framework/ExcelColumnInfoRec.h"
#include "Common/Framework/ExcelServiceIntf.h"
#include "Common/Framework/ProgressView.h"

#include "Platform/UI/Label.h"

class TKelSpeedButton;
class TVirtualStringTree;
struct TVirtualNode;

// The header hash of a row's text: over its GBK bytes (a character GBK
// cannot hold counts as "?"), h = h * 131 + byte, modulo 2^32.
uint32_t ExcelHeaderHash(const QString& text);

// The remembered mapping's text: one entry per record ("ZDM,ExcelColumn,
// SystemCaption,MustImport"), entries joined by "|", each field in double
// quotes when it holds a blank, a control character, a quote, "," or "|".
QString MappingText(const TExcelColumnInfoRecs& records);
// Its entries' fields; entries of the earlier form (a whole entry in quotes) read too.
QList<QStringList> MappingEntries(const QString& text);

// Fills the list with the confirmed mapping; false (with the reason in
// error, or empty when the dialog showed its own warning) when there is none.
bool GetExcelRoleText(const QString& fileName, const QString& section, IColumnInfos* columns,
                      TExcelColumnInfoRecs& list, QString& error, IProgressView* progress, const QString& templateFile);

class TfrmImportExcelRole : public Tfrm_CustomedDlg {
 public:
  // Raises "创建Excel访问接口失败！" when the host makes no Excel service.
  explicit TfrmImportExcelRole(TComponent* owner);
  ~TfrmImportExcelRole() override;

  bool InitConfigForm(const QString& fileName, const QString& section, IColumnInfos* columns,
                      TExcelColumnInfoRecs* list, QString& error, IProgressView* progress, const QString& templateFile);
  bool IsTemplate() const { return FTemplate; }
  // The row's Excel column as the user chooses it ("<空>" for none).
  bool SetExcelColumn(TVirtualNode* node, int column, const QString& text, int index);
  // The header texts of the file's columns (trimmed, "*" removed), "" where none.
  const QStringList& HeaderTexts() const { return FHeaderTexts; }
  TControl* NextButton() const;
  TControl* ResetButton() const;

  TLabel* lblCaption;
  TLabel* lblFields;
  TVirtualStringTree* VSTDataView;
  TKelSpeedButton* btnReSet;
  TKelSpeedButton* btnNext;

 protected:
  // The edit of a picked entry ends here, once the search's drop-down has closed.
  void Dispatch(TMessage& message) override;

 private:
  void CreateComponents();
  void CreateButtons();
  void HookGrid();
  void ReloadGrid();
  bool OpenAndFindHeader();
  QString RowText(int row);
  uint32_t TemplateHash();
  void FillFromTemplate();
  void FillFromReader();
  bool RestoreLastMapping();
  bool AutoMatch();
  bool CheckMustImport();
  void SaveMapping();
  void ResetClick();
  void NextClick();
  void SetCaptionText(const QString& text);
  // Sets the record's Excel column from a header text; an unknown one clears it.
  void MapToHeader(TExcelColumnInfoRec& record, const QString& header);
  QString FirstDataText(int column);

  QString FFileName;
  QString FTemplateFile;
  QString FSection;
  TExcelColumnInfoRecs* FList = nullptr;
  IntfPtr<IColumnInfos> FColumns;
  IntfPtr<IProgressView> FProgress;
  IntfPtr<IExcelService> FExcel;
  IntfPtr<IExcelSheet> FSheet;
  IntfPtr<IExcelDataEncode> FReader;
  QStringList FHeaderTexts;
  int FHeaderRow = -1;
  int FFirstDataRow = -1;
  bool FTemplate = false;
};
