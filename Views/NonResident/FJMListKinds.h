#pragma once

// The list views of the fourteen income kinds: one view class over a kind
// table. A row gives the kind's list class and show routine, its host
// function code, its manager, its income-item member and its edit dialog;
// each row is also the kind's row of the view entry. The documented list
// classes are the table's classes, each bound to its row.

#include "f_FrmFJMListBase.h"

#include "Common/Framework/CodeDictIntf.h"

struct TListKind {
  const char* ClassName = nullptr;    // "TfrmFJMListWJRZCGZXJ"
  const char* ShowRoutine = nullptr;  // "ShowWJRZCGZXJList"
  const char* FunctionCode = nullptr;
  const char* Name = nullptr;  // UTF-8: heads the view, titles the dialogs, names the grid
  IntfPtr<IKel_FJM_TaxItemManager> (*Manager)() = nullptr;
  TSDXMMember Member = smWJRZCGZXJ;
  TfrmFJMEditBase* (*NewDialog)() = nullptr;
  // The first page is shown once more after the first load.
  bool ShowsPageAfterLoad = false;
};

// The table's row of a list class; raises for a name it lacks.
const TListKind& ListKind(const char* className);
// The rows, in function-code order.
const TListKind* ListKindsBegin();
const TListKind* ListKindsEnd();

class TfrmFJMListKind : public TfrmFJMListBase {
 public:
  TfrmFJMListKind(TComponent* owner, const TListKind& kind);

  const TListKind& Kind() const { return FKind; }
  void KindFormCreate(TObject* sender);
  TfrmFJMEditBase* CreateEditForm() override;
  QString KindName() const override { return QString::fromUtf8(FKind.Name); }
  void LoadDataAfterProcess(QString& message, bool& abort) override;

 private:
  const TListKind& FKind;
};

#define BREVIK_FJM_LIST_VIEWS(X)                                                                                \
  X(TfrmFJMListWJRZCGZXJ)                                                                                       \
  X(TfrmFJMListWJRYSYJJ)                                                                                        \
  X(TfrmFJMListJCLDHTYCXBC) X(TfrmFJMListGPQQXQSR) X(TfrmFJMListLWBC) X(TfrmFJMListGCSD) X(TfrmFJMListTXQSYFSD) \
      X(TfrmFJMListLGH) X(TfrmFJMListQTCCZL) X(TfrmFJMListPMSD) X(TfrmFJMListGQZR) X(TfrmFJMListCCZR)           \
          X(TfrmFJMListORSD) X(TfrmFJMListQNJ)

#define BREVIK_DECLARE_LIST_VIEW(name)        \
  class name final : public TfrmFJMListKind { \
   public:                                    \
    explicit name(TComponent* owner);         \
  };
BREVIK_FJM_LIST_VIEWS(BREVIK_DECLARE_LIST_VIEW)
#undef BREVIK_DECLARE_LIST_VIEW
