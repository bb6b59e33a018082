// The declaration centre's sending step: its layout, the month's record,
// and the grid of what will be declared with the month's checks.

#include "f_FrmFJMMgr.h"

#include "FJMViewParts.h"
#include "f_FJMPublic.h"

#include "Business/NonResident/Declare/f_Kel_FJM_JMXXItemIntf.h"
#include "Business/NonResident/Items/TaxItemManagerIntf.h"
#include "Business/NonResident/Schedules/f_Kel_FJM_GQZRFBIntf.h"
#include "Business/NonResident/Schedules/f_Kel_FJM_JMXXMgrIntf.h"
#include "CONTROLS/Grid/f_VSTPublic.h"
#include "CONTROLS/Grid/f_VstGridView.h"
#include "CONTROLS/vxControls/f_GuideButton.h"
#include "Common/Framework/BaseFuncsIntf.h"
#include "Common/Framework/CodeDictGetters.h"
#include "Common/Framework/FileHelpers.h"
#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/GlobalVarsIntf.h"
#include "Common/Framework/NsrItemIntf.h"
#include "Common/Framework/ServiceAccessors.h"
#include "Common/Framework/SubAppInfoIntf.h"
#include "Common/Framework/TaxNsrManagerIntf.h"
#include "Common/Framework/TraceHelpers.h"
#include "Common/Framework/UIServiceIntf.h"
#include "Platform/TextCodec.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Memo.h"
#include "Platform/UI/Panel.h"
#include "Platform/UI/Splitter.h"
#include "Platform/VirtualTrees/VirtualStringTree.h"

#include <QDate>
#include <QFile>

namespace {

// Lays a row of labels out from the left, each after the one before.
void LayRow(const QList<TLabel*>& labels, int top) {
  // A null entry stands for a gap, so one flat list can hold several groups. Labels 90, 20 and 15
  // wide, then a null, then another label get the left edges 0, 90, 110 and 153.
  int x = 0;
  for (TLabel* label : labels) {
    if (!label) {
      x += 28;  // the gap between two groups
      continue;
    }
    // The label's own width is used and also moves x on, so the row is right only while the widths
    // match the captions. After a caption changes, the row has to be laid out again.
    label->SetBounds(x, top, label->Width(), label->Height());
    x += label->Width();
  }
}

// Two fixed decimals and no thousands separators: 1234.5 gives "1234.50".
QString Amount(Currency value) { return QString::number(value.ToDouble(), 'f', 2); }

// The entry grid's columns: caption, field, width, text or number.
struct TEntryColumn {
  const char16_t* Caption;
  // The grid's text handler picks a cell's value by this name. SDXM, NSRS and CANDECLARE have
  // branches of their own there, and the other names go to the entry's GetValue.
  const char* Field;
  int Width;
  // True gives alignment 0 and text sorting, false gives alignment 1 and numeric sorting.
  bool Text;
};
// The order of the rows is the order of the columns. SDXM is also named in EntryClick and as the
// auto-sized column, so renaming it here means changing those places too.
const TEntryColumn kEntryColumns[] = {
    {u"所得项目名称", "SDXM", 240, true},    {u"纳税人数", "NSRS", 98, false},    {u"收入额", "SRE", 98, false},
    {u"应扣缴税额", "YINGKJSE", 98, false},  {u"已扣缴税额", "YKJSE", 98, false}, {u"应补(退)税额", "YBTSE", 98, false},
    {u"是否可申报", "CANDECLARE", 98, true},
};

// The grid stores plain TObject pointers, and this casts across to the entry interface. Null or an
// object of another kind gives null, which the callers test for.
IDeclareEntry* EntryOf(TObject* data) { return dynamic_cast<IDeclareEntry*>(data); }

IntfPtr<IDeclareEntry> NewEntry() { return IntfPtr<IDeclareEntry>(new TDeclareEntry()); }

}  // namespace

// --- the layout

void TFrmFJMMgr::BuildSendStep() {
  // The step starts hidden. btnSBBBSClick reads this panel's visibility to tell whether the step
  // is already open.
  pnlSent = MakeWhitePanel(this, this, "pnlSent", alClient, 0);
  pnlSent->SetVisible(false);
  // The padding of the step: 20 left and right, 12 above, 10 below.
  TPanel* body = MakeWhitePanel(this, pnlSent, "pnlSentBody", alNone, 0);
  // The body has no alignment, so its bounds are set by hand at each resize: a step of 1000 by 600
  // gives a body of 960 by 578. The max keeps the size from going negative while the panel is
  // smaller than its padding.
  pnlSent->OnResize = [this, body](TObject*) {
    body->SetBounds(20, 12, std::max(0, pnlSent->Width() - 40), std::max(0, pnlSent->Height() - 22));
  };
  TPanel* head = MakeWhitePanel(this, body, "pnlSentHead", alTop, 40);
  auto* bar = MakeNamed<TPanel>(this, head, "pnlSentBar");
  bar->SetBevelOuter(bvNone);
  bar->SetColor(16024898);
  bar->SetBounds(0, 10, 4, 18);
  lbl_NY = MakeViewLabel(this, head, "lbl_NY", QString(), 0x333333, true, 16);
  lbl_NY->SetBounds(12, 8, 0, 0);
  lblBBInfo = MakeViewLabel(this, head, "lblBBInfo", QStringLiteral("申报表报送"), 0x333333, true, 16);
  // The title has a fixed left edge, which leaves the month caption 118 pixels from its own start
  // at 12 before the two would meet.
  lblBBInfo->SetBounds(130, 8, 0, 0);

  TPanel* info = MakeWhitePanel(this, body, "pnlSentInfo", alTop, 64);
  // Labels that ShowDeclareInfo fills later are kept in members. The fixed captions are needed
  // again just for laying out the rows, so locals are enough for them.
  const auto label = [&](const char* name, const QString& caption, TColor color = 0x333333, bool bold = false) {
    return MakeViewLabel(this, info, name, caption, color, bold);
  };
  TLabel* persons = label("lbl_SBZRS", QStringLiteral("申报总人数："));
  lblRS = label("lblRS", QStringLiteral("0"), 0x333333, true);
  TLabel* ren = label("lblRen", QStringLiteral(" 人"));
  TLabel* income = label("lbl_SRZE", QStringLiteral("收入总额："));
  lblSRZE = label("lblSRZE", QStringLiteral("0.00"), 0x333333, true);
  TLabel* yuan = label("lblYUAN", QStringLiteral(" 元"));
  TLabel* due = label("lbl_YNSE", QStringLiteral("应纳税额："));
  lblYNSE = label("lblYNSE", QStringLiteral("0.00"), 0x333333, true);
  TLabel* yuan2 = label("lblYUAN2", QStringLiteral(" 元"));
  TLabel* withhold = label("lbl_YKJSE", QStringLiteral("应扣缴税额："));
  lblYINGKJSE = label("lblYINGKJSE", QStringLiteral("0.00"), 0x333333, true);
  TLabel* yuan3 = label("lblYUAN3", QStringLiteral(" 元"));
  TLabel* kind = label("Label1", QStringLiteral("申报类型："));
  lblSBLX = label("lblSBLX", QString(), 8170999);
  TLabel* state = label("lbl6", QStringLiteral("申报状态："));
  lblStatus = label("lblStatus", QString(), 8170999);
  // Captured by value, because the handler below runs long after this method has returned and its
  // local label pointers are gone. The member labels are reached through this.
  const auto layInfo = [=, this] {
    LayRow({persons, lblRS, ren, nullptr, income, lblSRZE, yuan, nullptr, due, lblYNSE, yuan2, nullptr, withhold,
            lblYINGKJSE, yuan3},
           6);
    LayRow({kind, lblSBLX, nullptr, state, lblStatus}, 36);
  };
  layInfo();
  // ShowDeclareInfo also calls this handler directly, finding the panel as the parent of lblRS.
  // The handler must stay assigned and lblRS must stay on this panel for new captions to be laid
  // out.
  info->OnResize = [layInfo](TObject*) { layInfo(); };

  TPanel* operations = MakeWhitePanel(this, body, "pnlOperater", alTop, 48);
  pnlOperaterRight = MakeWhitePanel(this, operations, "pnlOperaterRight", alRight, 569);
  mmoInfo = MakeNamed<TMemo>(this, body, "mmoInfo");
  mmoInfo->SetHeight(48);
  mmoInfo->SetAlign(alBottom);
  SetHouseFont(mmoInfo->Font(), -13, 0x333333);
  splBottom = MakeNamed<TSplitter>(this, body, "splBottom");
  splBottom->SetAlign(alBottom);
  splBottom->SetHeight(5);
  // The memo and the splitter are both aligned to the bottom, so position has to tell them apart.
  // Starting 5 above the memo, exactly the splitter's own height, puts it on the memo's upper
  // edge.
  splBottom->SetTop(mmoInfo->Top() - 5);
  splBottom->SetColor(clWhite);
  splBottom->SetCursor(crSizeNS);
  splBottom->OnMoved = [this](TObject* sender) { splBottomMoved(sender); };
  // Takes the space left between the operations above and the splitter below. LoadEntryGrid
  // creates its grid on this panel.
  pnlEntry = MakeWhitePanel(this, body, "pnlEntry", alClient, 0);
}

void TFrmFJMMgr::splBottomMoved(TObject*) {
  // Going through alNone makes the second call a real change of alignment, so the splitter is
  // aligned afresh to the bottom after a drag.
  splBottom->SetAlign(alNone);
  splBottom->SetAlign(alBottom);
}

// --- entering the step

void TFrmFJMMgr::btnSBBBSClick(TObject* sender) {
  Handled("btnSBBBSClick", [&] {
    // Brings the month to six digits, so "2024-03" becomes "202403". In that form, comparing the
    // strings also compares the months.
    const QString month = GetCurrentPeriod()->GetIncomeMonth().remove(QLatin1Char('-')).left(6);
    // The current month is refused as well as later ones, since a month can be declared only after
    // it has ended. On a day in April 2024, 202404 stops here and 202403 goes on.
    if (month >= QDate::currentDate().toString(QStringLiteral("yyyyMM"))) {
      GetUIService()->ShowInfo(
          QStringLiteral("当前所选税款所属月份为[%1年%2月]，今天还未到法定申报期，您无法提交申报表，"
                         "请于法定申报期内办理申报。")
              .arg(month.left(4), month.mid(4, 2)),
          QString());
      return;
    }
    // A second click while the step is open does nothing, so the messages and the grid stay as
    // they are.
    if (pnlSent->Visible()) return;
    ShowStep(dynamic_cast<TGuideButton*>(sender));
    // Must come before the load: its parts append to Messages, and ShowCheckResults takes a list
    // that is not empty as a failed check. Messages left from an earlier visit would block the
    // declaration.
    Messages.clear();
    mmoInfo->Clear();
    LoadDeclareStep(true);
  });
}

// With full false, just the month's record and the operation buttons are renewed; the entry grid
// and its checks are left alone. The progress view is divided by the number of parts that will
// run.
void TFrmFJMMgr::LoadDeclareStep(bool full) {
  const int parts = full ? 3 : 2;
  // Integer division: three parts get 33 each, two parts get 50.
  const int share = 100 / parts;
  const IntfPtr<IProgressView> progress = GetUIService()->NewProgressView();
  progress->Start(QStringLiteral("进度"), 100, QStringLiteral("正在初始化申报界面，请稍候..."));
  const auto step = [&](int k, const std::function<void()>& work) {
    // The last part runs up to 100 to take in the remainder of the division. Three parts cover 0
    // to 33, 33 to 66 and 66 to 100.
    progress->SetRange(k * share, k == parts - 1 ? 100 : (k + 1) * share);
    work();
    progress->StepIt();
  };
  try {
    step(0, [&] { ShowDeclareInfo(); });
    // The buttons come before the checks, because ShowCheckResults may have to disable operation
    // 0.
    step(1, [&] { CreateOperationButtons(); });
    if (full)
      step(2, [&] {
        // Building the entries runs the checks and collects their messages, which ShowCheckResults
        // then judges, so these two calls cannot change places.
        LoadEntryGrid();
        ShowCheckResults();
      });
  } catch (...) {
    // The progress view is closed on failure too, and the exception goes on to the caller.
    progress->Finish();
    throw;
  }
  progress->Finish();
}

void TFrmFJMMgr::ShowDeclareInfo() {
  const IntfPtr<IFJMDeclareManager> manager = DeclareManager();
  // Without a manager the captions keep what they showed before.
  if (!manager) return;
  lbl_NY->SetCaption(GetBaseFuncs()->FormatDate(manager->GetSDYF(), QStringLiteral("yyyy年MM月")));
  IntfPtr<IKel_DeclareInfo> info = manager->GetDeclareInfo();
  // The reason joins Messages, the same list that ShowCheckResults tests for being empty, so it
  // counts there like a message from the checks.
  if (!info) {
    // No record could be read: the month shows as empty, with the reason.
    if (const QString reason = manager->GetErrorInfo()->GetText(); !reason.isEmpty()) Messages << reason;
    // A new record stands in, so that the captions below can be set without testing for null at
    // each one.
    info = manager->NewDeclareInfo();
  }
  lblRS->SetCaption(QString::number(info->GetSBRS()));
  lblSRZE->SetCaption(Amount(info->GetSRE()));
  lblYNSE->SetCaption(Amount(info->GetYNSE()));
  lblYINGKJSE->SetCaption(Amount(info->GetYINGKJSE()));
  // Any value other than 0 shows as a correction.
  lblSBLX->SetCaption(info->GetSBLX() == 0 ? QStringLiteral("正常申报") : QStringLiteral("更正申报"));
  lblStatus->SetCaption(info->GetSBZTText());
  // The labels take their new widths: the row is laid out again.
  if (TWinControl* row = lblRS->Parent(); row && row->OnResize) row->OnResize(row);
  // Shows what has been collected so far. On a full load ShowCheckResults writes the memo again
  // with the complete list.
  mmoInfo->Lines()->SetText(Messages.join(QLatin1Char('\n')));
}

// --- the entry grid

void TFrmFJMMgr::LoadEntryGrid() {
  // The grid, its handlers and its columns are made once, at the first load. Later calls skip this
  // block and replace the data alone.
  if (!EntryGrid) {
    EntryGrid = std::make_unique<TVSTGridViewer>(pnlEntry);
    TVstUtils::InitVst(EntryGrid.get(), false, false);
    EntryGrid->SetPropValueObject(IntfPtr<IPropValueObject>(new TBusinessValueObject()));
    EntryGrid->SetEditable(false);
    TVSTEvents* events = EntryGrid->Events();
    events->SetOnNodeClick([this](TObject* data, int) { EntryClick(data); });
    events->SetOnInitNodeEx(
        [this](TVirtualStringTree* tree, TVirtualNode* parent, TVirtualNode* node, TVirtualNodeInitStates& states) {
          IDeclareEntry* entry = nullptr;
          // A top-level node has no parent and takes its entry from the grid's data list by index.
          // A child takes it from the parent's entry, so the parent's node data must be set first.
          if (!parent) {
            TList* list = EntryGrid->DataList();
            if (static_cast<int>(node->Index) < list->Count())
              entry = EntryOf(static_cast<TObject*>(list->Get(static_cast<int>(node->Index))));
          } else if (IDeclareEntry* owner = EntryOf(*tree->GetNodeData<TObject*>(parent))) {
            // An index out of range gives null here instead of failing. The raw pointer stays
            // valid after the temporary is gone, because the owner's list of children still holds
            // the entry.
            entry = owner->GetChildren().value(static_cast<int>(node->Index)).get();
          }
          *tree->GetNodeData<TObject*>(node) = entry ? entry->GetObject() : nullptr;
          // Group rows are open from the start, so their kinds show without a click.
          if (entry && !entry->GetChildren().isEmpty()) states |= TVirtualNodeInitStates(ivsHasChildren) | ivsExpanded;
        });
    events->SetOnInitChildren([](TObject*, TObject* data, unsigned& count) {
      IDeclareEntry* entry = EntryOf(data);
      count = entry ? static_cast<unsigned>(entry->GetChildren().size()) : 0;
    });
    events->SetOnGetText([this](TObject*, TObject* data, QString& text, int column, int) {
      IDeclareEntry* entry = EntryOf(data);
      const TVSTColumn* c = EntryGrid->Columns()->GetColumn(column);
      // Text is left as it came in when the node has no entry or the column is unknown.
      if (!entry || !c || column < 0) return;
      // Having children is what marks a group row; there is no flag for it.
      const bool parent = !entry->GetChildren().isEmpty();
      const QString field = c->FieldName();
      if (field == QLatin1String("SDXM")) {
        text = entry->GetSDXM();
      } else if (field == QLatin1String("NSRS")) {
        // A group leaves the count blank, as its children carry the numbers. This branch comes
        // before the test for main entries, so the schedules show their count too.
        text = parent ? QString() : QString::number(entry->GetNSRS());
      } else if (field == QLatin1String("CANDECLARE")) {
        // The conditional covers the whole "and": a main group shows "--", while a kind or a
        // schedule shows yes or no.
        text = parent && entry->GetIsMain() ? QStringLiteral("--")
                                            : (entry->GetCanDeclare() ? QStringLiteral("是") : QStringLiteral("否"));
      } else if (!entry->GetIsMain()) {
        // The schedules are not main entries and have no amounts, so the remaining columns show
        // "--" for them.
        text = QStringLiteral("--");
      } else {
        text = parent ? QString() : entry->GetValue(field);
      }
    });
    for (const TEntryColumn& row : kEntryColumns) {
      TVSTColumn* column = EntryGrid->Columns()->Add();
      column->SetCaption(QString::fromUtf16(row.Caption));
      column->SetFieldName(QString::fromLatin1(row.Field));
      column->SetWidth(row.Width);
      column->SetAlignment(row.Text ? 0 : 1);
      column->SetSortType(row.Text ? stText : stNumeric);
    }
    EntryGrid->InitColumns();
    // The item name takes up the width that the other columns leave.
    EntryGrid->SetAutoSizeColumn(QStringLiteral("SDXM"));
  }
  Entries.clear();
  // Both builders append to this list, income categories first and then the schedules. Their
  // messages reach the memo in the same order.
  std::vector<IntfPtr<IDeclareEntry>> slots;
  BuildIncomeEntries(slots);
  BuildScheduleEntries(slots);
  EntryGrid->BeginUpdate();
  EntryGrid->DataList()->Clear();
  for (const IntfPtr<IDeclareEntry>& entry : slots) {
    // BuildIncomeEntries leaves a null slot for a category with nothing to show.
    if (!entry) continue;
    // The grid's list gets plain object pointers, so Entries is what keeps the entries alive while
    // the grid shows them.
    Entries.append(entry);
    EntryGrid->DataList()->Add(entry->GetObject());
  }
  EntryGrid->ShowData();
  EntryGrid->EndUpdate();
}

// Adds one slot for each category: null when it is disabled or has no usable kind, the kind's own
// entry when it shows flat, else a group with the kinds as children.
void TFrmFJMMgr::BuildIncomeEntries(std::vector<IntfPtr<IDeclareEntry>>& slots) {
  // FCategories must already be set here. LoadIncomeGrid and LoadScheduleGrid both fetch it when
  // it is missing.
  const IntfPtr<IKel_FJM_CategoryItems> categories = FCategories->GetCategoryItems();
  const IntfPtr<IFJMDeclareManager> manager = DeclareManager();
  // In a declared month the kinds count as declarable without a check of their persons.
  const bool declared = manager && manager->IsDeclared();
  for (int i = 0; i < categories->GetCount(); ++i) {
    const IntfPtr<IKel_FJM_CategoryItem> category = categories->GetItem(i);
    IntfPtr<IDeclareEntry> slot;
    if (category && category->GetEnable()) {
      const IntfPtr<IDeclareEntry> group = NewEntry();
      group->SetSDXM(category->GetName());
      const IntfPtr<IKel_FJM_ReportItems> reports = category->GetReportItems();
      int enabled = 0;
      IntfPtr<IDeclareEntry> last;
      for (int j = 0; j < reports->GetCount(); ++j) {
        const IntfPtr<IKel_FJM_ReportItem> report = reports->GetItem(j);
        if (!report || !report->GetEnable()) continue;
        // Counted before the manager is looked at, so an enabled report without a tax item manager
        // still counts. Two enabled reports of which one has no such manager give a group with a
        // single child.
        ++enabled;
        const IntfPtr<IKel_FJM_TaxItemManager> kind =
            Supports<IKel_FJM_TaxItemManager>(report->GetTaxItemManager().get());
        if (!kind) continue;
        const IntfPtr<IDeclareEntry> entry = NewEntry();
        entry->SetCode(report->GetNbFuncCode());
        entry->SetSDXM(kind->GetSDXMName());
        entry->SetNSRS(kind->GetSumSBRS());
        entry->SetSRE(kind->GetSumSRE());
        entry->SetYINGKJSE(kind->GetSumYINGKJSE());
        entry->SetYKJSE(kind->GetSumYKJSE());
        entry->SetYBTSE(kind->GetSumYBTSE());
        // The entry joins the group at once, since whether the category will show flat is known
        // only after the loop.
        group->GetChildren().append(entry);
        if (declared)
          entry->SetCanDeclare(true);
        else
          CheckAbnormalPersons(kind.get(), entry.get());
        last = entry;
      }
      // A single enabled report is shown without a group around it. Category 0803 is the exception
      // and keeps its group row even with one kind.
      if (enabled == 1 && category->GetCode() != QLatin1String("0803") && last)
        slot = last;
      else if (!group->GetChildren().isEmpty())
        slot = group;
    }
    slots.push_back(slot);
  }
}

// Looks for persons that keep a kind from being declared. The entry is marked declarable only when
// the query succeeds and finds nobody; otherwise the mark stays as the entry was made and messages
// are added.
void TFrmFJMMgr::CheckAbnormalPersons(IKel_FJM_TaxItemManager* manager, IDeclareEntry* entry) {
  IntfPtr<INsrItems> persons;
  // A result other than 0 is a failed query. Its message holds back the declaration just as found
  // persons would, because ShowCheckResults looks at nothing but whether Messages is empty.
  if (manager->LoadNsrByOption(persons, true, SDYF(), 5, nullptr, nullptr) != 0) {
    Messages << QStringLiteral("查询【%1】非正常人员异常，请联系服务提供商。").arg(entry->GetSDXM());
    return;
  }
  // A null list is taken as no persons found.
  if (!persons || persons->GetCount() == 0) {
    entry->SetCanDeclare(true);
    return;
  }
  const IntfPtr<ISDXMCodeDict> incomeItems = GetSDXMCodeDict();
  // The labour kind is recognised by its caption, so the special wording below appears only while
  // the kind's name equals the dictionary's text.
  const QString labour = incomeItems ? incomeItems->GetCaption(incomeItems->GetMemberCode(smLWBC)) : QString();
  Messages << (entry->GetSDXM() == labour
                   ? QStringLiteral(
                         "所得项目【%1】存在以下非正常人员记录或任职受雇从业类型不可填写对应劳务报酬，请修改。")
                   : QStringLiteral("所得项目【%1】存在以下非正常人员记录，请修改。"))
                  .arg(entry->GetSDXM());
  const IntfPtr<IZZLXCodeDict> documentTypes = GetZZLXCodeDict();
  for (int i = 0; i < persons->GetCount(); ++i) {
    const IntfPtr<INsrItem> person = persons->GetNsrItem(i);
    if (!person) continue;
    // The three values go in with one call, so a percent sign and digit inside a name are not
    // taken for a placeholder.
    Messages << QStringLiteral("姓名【%1】证照类型【%2】证照号码【%3】。")
                    .arg(person->GetXM(), documentTypes ? documentTypes->GetCaption(person->GetZZLX()) : QString(),
                         person->GetZZHM());
  }
}

// Adds the two schedule rows, reductions first. They appear even when their manager is missing,
// and unlike the income kinds they are checked for a declared month too.
void TFrmFJMMgr::BuildScheduleEntries(std::vector<IntfPtr<IDeclareEntry>>& slots) {
  const IntfPtr<IDeclareEntry> reduction = NewEntry();
  // Not being a main entry is what gives the row "--" in its amount columns.
  reduction->SetIsMain(false);
  reduction->SetSDXM(QStringLiteral("减免事项附表"));
  reduction->SetCode(QStringLiteral("300-09-02-14-00"));
  if (const IntfPtr<IKel_FJM_JMXXManager> reductions = Kel_FJM_JMXXManager()) {
    reduction->SetCanDeclare(reductions->GetCanDeclare());
    if (!reduction->GetCanDeclare()) {
      IntfPtr<IErrorInfo> errors;
      reductions->GetErrorInfo(errors);
      // Two lines are added, the heading and the manager's text; without an error object the
      // second is empty. Either is enough to keep Messages from being empty.
      Messages << QStringLiteral("减免事项附表填写校验结果如下：") << (errors ? errors->GetText() : QString());
    }
    IntfPtr<IKel_FJM_JMSummarys> reduced, taxFree;
    IntfPtr<IKel_FJM_SSXDItems> treaties;
    reductions->GetJMSESummarys(reduced);
    reductions->GetMSSDSummarys(taxFree);
    reductions->GetSSXDItems(treaties);
    // The sum of the three list lengths, with a missing list as 0: two reductions, no tax-free
    // list and three treaty entries give 5.
    reduction->SetNSRS((reduced ? reduced->GetCount() : 0) + (taxFree ? taxFree->GetCount() : 0) +
                       (treaties ? treaties->Count() : 0));
  }
  slots.push_back(reduction);

  const IntfPtr<IDeclareEntry> transfer = NewEntry();
  transfer->SetIsMain(false);
  transfer->SetSDXM(QStringLiteral("股权转让附表"));
  transfer->SetCode(QStringLiteral("300-09-02-15-00"));
  if (const IntfPtr<IFJM_GQZRFB_Manager> transfers = FJM_GQZRFB_Manager()) {
    transfer->SetCanDeclare(transfers->GetCanDeclare());
    if (!transfer->GetCanDeclare()) {
      IntfPtr<IErrorInfo> errors;
      transfers->GetErrorInfo(errors);
      Messages << QStringLiteral("股权转让附表填写校验结果如下：") << (errors ? errors->GetText() : QString());
    }
    IntfPtr<IFJM_GQZR_Items> schedules;
    transfers->GetItems(schedules);
    // The schedules count their own persons; no list counts as 0.
    transfer->SetNSRS(schedules ? schedules->GetPersonCount() : 0);
  }
  slots.push_back(transfer);
}

void TFrmFJMMgr::EntryClick(TObject* data) {
  IDeclareEntry* entry = EntryOf(data);
  const TVSTColumn* column = EntryGrid ? EntryGrid->GetFocusedColumn() : nullptr;
  // Just the name column acts as a link. The focused column decides, not the column number passed
  // to the click handler.
  if (!entry || !column || column->FieldName() != QLatin1String("SDXM")) return;
  // The entries hold their codes without the application's prefix, so it is put in front here for
  // both calls.
  const QString code = GetSubAppInfo()->GetAppCode() + entry->GetCode();
  QString params;
  GetPlatform()->RunFunction(0, code, params);
  GetPlatform()->SelectFunction(code);
}

// Turns the collected messages into the final text of the memo and decides whether operation 0
// stays usable. It has to run after the entries are built.
void TFrmFJMMgr::ShowCheckResults() {
  const IntfPtr<IFJMDeclareManager> manager = DeclareManager();
  const IntfPtr<IKel_DeclareInfo> info = DeclareInfo();
  if (!manager || !info) return;
  if (manager->IsDeclared()) {
    // For a declared month the memo shows feedback, and debit feedback goes before declaration
    // feedback. With both present, just the debit text is added.
    if (info->GetZFBZ() != 2) {
      if (info->GetKKFKBZ() != 0)
        Messages << QStringLiteral("【非居民代扣代缴申报表】扣款反馈信息：") << info->GetKKFKXX();
      else if (info->GetSBFKBZ() != 5)
        Messages << QStringLiteral("【非居民代扣代缴申报表】申报反馈信息：") << info->GetSBFKXX();
    }
  } else if (Messages.isEmpty()) {
    // The checks found nothing, so the text of a failed declaration is shown if there is one. It
    // does not disable the operation.
    if (info->GetSBBZ() == 1 && info->GetSBFKBZ() == 4)
      Messages << QStringLiteral("【非居民代扣代缴申报表】申报失败：") << info->GetSBFKXX();
  } else {
    // The heading is added only now, because the list would not have tested as empty with it
    // inside.
    Messages.prepend(QStringLiteral("【非居民代扣代缴申报表】校验结果："));
    // One message of any kind is enough to disable the operation, including a failed query or a
    // record that could not be read.
    SetOperationEnabled(0, false);
  }
  mmoInfo->Lines()->SetText(Messages.join(QLatin1Char('\n')));
}
