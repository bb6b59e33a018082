// The wizard's tax-information page and its tax-officer page.

#include "SetupPages.h"

#include "OperatorFields.h"
#include "ShellComponents.h"

#include "Business/Senior/Dunmere/CZYManagerIntf.h"
#include "Common/Framework/CodeDictGetters.h"
#include "Common/Framework/CodeDictIntf.h"
#include "Common/Framework/DateParsing.h"
#include "Common/Framework/ErrorInfo.h"
#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/ServiceAccessors.h"
#include "Common/Framework/SysConfigIntf.h"
#include "Common/Framework/TraceHelpers.h"
#include "Common/Framework/UIServiceIntf.h"

#include "Platform/DateTimeText.h"
#include "Platform/FormatFloat.h"

namespace {

constexpr TColor kTextColor = 0x333333;

// Always two decimals: 1234.5 is shown as "1234.50".
QString Amount(const Currency& value) { return FormatFloat(QStringLiteral("0.00"), value.ToDouble()); }

// The name of the installation's region; empty when it has no code.
QString RegionName(const QString& regionCode) {
  // Without a code neither the base functions nor the dictionary is asked. A dictionary that
  // cannot be had gives an empty name too, so the page shows a blank instead of failing.
  if (regionCode.isEmpty()) return {};
  QString code = regionCode, normalised;
  GetBaseFuncs()->NormaliseRegionCode(code, 4, normalised, 1);
  const IntfPtr<ICodeDict> regions = GetCodeDictByCode(QStringLiteral("XZQH"));
  return regions ? regions->GetCaption(normalised) : QString();
}

// A day "yyyyMMdd" as "yyyy-MM-dd"; empty when there is none.
QString DayText(const QString& day) {
  // Date 0 doubles as the mark for "no day": a text that does not parse falls back to it and comes
  // out empty, while "20240701" becomes "2024-07-01".
  const TDateTime date = StrToDateTimeDefEx(day, TDateTime(0));
  return date == TDateTime(0) ? QString() : FormatDateTime(u"yyyy-MM-dd", date);
}

}  // namespace

// --- tax information

TframeTaxInfo::TframeTaxInfo(TComponent* owner) : TFrameRegBase(owner) {
  SetName(QStringLiteral("frameTaxInfo"));
  SetBounds(0, 0, 862, 330);
  PageText("lblHeading", QStringLiteral("办税基础信息"), 150, 10, -16, RGB(255, 132, 0));
  PageText("lblDes", QStringLiteral("系统已经自动从税局同步了办税基础数据，需关注的信息如下："), 150, 42);
  PageText("lblTab", QStringLiteral("公积金减除上限"), 150, 76, -14, RGB(255, 132, 0));
  // Each row ties a member to its component name and caption, and the loop stores the new value
  // label through the member's address. The values start empty and are filled by InitInfo. Rows
  // are 32 apart, so the six run from y 110 to y 270.
  const struct {
    TLabel** Value;
    const char* Name;
    const char16_t* Caption;
  } rows[] = {{&lblSZD, "lblSZD", u"所在地："},         {&lblYXQQ, "lblYXQQ", u"有效期起："},
              {&lblYXQZ, "lblYXQZ", u"有效期止："},     {&lblNPJGZ, "lblNPJGZ", u"年平均工资："},
              {&lblYPJGZ, "lblYPJGZ", u"月平均工资："}, {&lblYGJJJCSX, "lblYGJJJCSX", u"月公积金减除上限："}};
  int top = 110;
  for (const auto& row : rows) {
    TLabel* caption = PageText("", QString::fromUtf16(row.Caption), 150, top);
    caption->SetAutoSize(false);
    caption->SetAlignment(TAlignment::taRightJustify);
    caption->SetBounds(150, top, 150, 20);
    *row.Value = PageText(row.Name, QString(), 310, top);
    // This caption alone is kept, because InitInfo shows or hides it together with its value.
    if (row.Value == &lblYGJJJCSX) lblYGJJJCSXCaption = caption;
    top += 32;
  }
}

// Fills the labels from the platform, the current period and the amount dictionary. The monthly
// wage, the housing fund cap and the validity are all asked for the same income month, so the
// figures on the page belong together.
void TframeTaxInfo::InitInfo() {
  TFrameRegBase::InitInfo();
  lblSZD->SetCaption(RegionName(GetPlatform()->GetCurrentXZQHDM()));
  const QString month = GetCurrentPeriod()->GetIncomeMonth();
  const IntfPtr<IZHCSCodeDict> amounts = GetAmountCodeDict();
  lblNPJGZ->SetCaption(Amount(amounts->GetCompensationBase()));
  lblYPJGZ->SetCaption(Amount(amounts->GetMonthlyAverageWage(month)));
  const bool cap = GetSysConfig()->GetShowHousingFundCap();
  // The cap is looked up only when the configuration shows it; otherwise the row is emptied and
  // both of its labels are hidden.
  lblYGJJJCSX->SetCaption(cap ? Amount(amounts->GetHousingFundCap(month)) : QString());
  lblYGJJJCSX->SetVisible(cap);
  lblYGJJJCSXCaption->SetVisible(cap);
  QString validFrom, validTo;
  amounts->GetWageValidity(month, validFrom, validTo);
  lblYXQQ->SetCaption(DayText(validFrom));
  // An end of "99999999" is shown as a blank and never reaches the date parser.
  lblYXQZ->SetCaption(validTo == QLatin1String("99999999") ? QString() : DayText(validTo));
}

// The page only displays values, so there is nothing to check or store and the wizard can go on.
bool TframeTaxInfo::SaveInfo() {
  const TLogScope scope(QStringLiteral("TframeTaxInfo.SaveInfo"));
  return true;
}

// --- tax officer

TframeTaxorCollect::TframeTaxorCollect(TComponent* owner) : TFrameRegBase(owner) {
  SetName(QStringLiteral("frameTaxorCollect"));
  SetBounds(0, 0, 862, 330);
  TLabel* intro =
      PageText("lblPageIntro",
               QStringLiteral("根据《国家税务总局关于推行实名办税的意见》（税总发〔2016〕111号），为优化纳税服务，"
                              "促进纳税遵从，加快社会诚信体系建设，请您如实填写以下基本信息："),
               150, 6);
  intro->SetAutoSize(false);
  intro->SetWordWrap(true);
  intro->SetBounds(150, 6, 580, 44);
  const struct {
    const char* Name;
    const char16_t* Caption;
    int MaxLength;
  } rows[] = {{"edt_XM", u"姓名：", 20},
              {"edt_SJ", u"手机：", 11},
              {"edt_GDDH", u"固定电话：", 30},
              {"cbb_GW", u"岗位：", 0},
              {"edt_LXDZ", u"联系地址：", 200}};
  // Holds the controls in row order, so that the members can be picked out by index after the
  // loop. Moving, adding or removing a row means changing those indexes and the array size as
  // well.
  TWinControl* fields[5] = {};
  int top = 60;
  for (int i = 0; i < 5; ++i) {
    TLabel* caption = PageText("", QString::fromUtf16(rows[i].Caption), 150, top + 7);
    caption->SetAutoSize(false);
    caption->SetAlignment(TAlignment::taRightJustify);
    caption->SetBounds(150, top + 7, 100, 20);
    // A length of 0 marks the row that is a combo box; the other rows become edits with that
    // length as their limit.
    if (rows[i].MaxLength == 0) {
      cbb_GW = ShellComponent<TKelComboBox>(Owner(), this, rows[i].Name);
      cbb_GW->SetStyle(TComboBoxStyle::csDropDownList);
      fields[i] = cbb_GW;
    } else {
      auto* edit = ShellComponent<TShellEdit>(Owner(), this, rows[i].Name);
      SetHouseFont(edit->Font(), -14, kTextColor);
      edit->SetMaxLength(rows[i].MaxLength);
      fields[i] = edit;
    }
    fields[i]->SetBounds(260, top, 400, 32);
    top += 44;
  }
  // The casts rely on rows 0, 1, 2 and 4 having been made as TShellEdit; row 3 is the combo box,
  // already stored in cbb_GW.
  edt_XM = static_cast<TShellEdit*>(fields[0]);
  edt_SJ = static_cast<TShellEdit*>(fields[1]);
  edt_GDDH = static_cast<TShellEdit*>(fields[2]);
  edt_LXDZ = static_cast<TShellEdit*>(fields[4]);
  edt_SJ->SetDigitsOnly();
  // The landline also takes a hyphen, as in "010-12345678"; the mobile number takes digits alone.
  edt_GDDH->SetDigitsOnly(QStringLiteral("-"));
}

void TframeTaxorCollect::InitInfo() {
  TFrameRegBase::InitInfo();
  cbb_GW->Items()->SetText(CZYManager()->GetGWNameList());
  // Preselects the first post, so the drop-down list starts with a valid choice; an empty list
  // stays without a selection.
  if (cbb_GW->Items()->Count() > 0) cbb_GW->SetItemIndex(0);
}

// Answers false, so that a caller can report and refuse in one return statement. The focus moves
// after the message, and only to a field that is visible and enabled, since others cannot take it.
bool TframeTaxorCollect::Refuse(const QString& message, TWinControl* field) {
  GetUIService()->ShowInfo(message, QString());
  if (field->Visible() && field->Enabled()) field->SetFocus();
  return false;
}

bool TframeTaxorCollect::SaveInfo() {
  const TLogScope scope(QStringLiteral("TframeTaxorCollect.SaveInfo"));
  return Guarded(scope, nullptr, false, [&] {
    // The order matters: the operator is saved first, and when that is refused the platform is not
    // called at all.
    return SaveOperatorFields({edt_XM, edt_SJ, edt_GDDH, cbb_GW, edt_LXDZ}) && HandToPlatform();
  });
}

// Asks the platform for its tax officer and lets the user id decide: a filled id leads to an
// update, an empty one to an addition. Both calls pass the mobile number, name and address through
// Typed, which trims them and turns a placeholder into an empty text. The landline and the post
// are not passed on.
bool TframeTaxorCollect::HandToPlatform() {
  const IntfPtr<IPlatformManager> platform = GetPlatform();
  QString userId, second, third, fourth, options;
  platform->GetBsyUser(userId, second, third, fourth, options);
  // A tax officer the platform knows is updated, never added again.
  if (!userId.isEmpty()) {
    QString params = QStringLiteral("SyncType=2;VerifyMobile=2");
    // This call stands outside the try block below, so an exception from it goes up to the Guarded
    // call in SaveInfo.
    platform->UpdateBsyUser(userId, edt_SJ->Typed(), 0, edt_XM->Typed(), QStringLiteral("admin"), edt_LXDZ->Typed(),
                            params);
    return true;
  }
  try {
    QString newId, params = QStringLiteral("SyncType=2");
    const QString company = QString::number(GetCurrentKjywr()->GetKJYWRID());
    // Any result other than 0 counts as a refusal. It ends in the same message as an exception,
    // but only the exception's text goes to the log.
    if (platform->AddBsyUser(edt_SJ->Typed(), edt_XM->Typed(), QStringLiteral("admin"), edt_LXDZ->Typed(), 0, company,
                             newId, params) != 0)
      return Refuse(QStringLiteral("新增办税员信息失败。"), edt_XM);
    return true;
  } catch (...) {
    // A failure of the platform is a failure like a refusal.
    LogMessage(QStringLiteral("单企业新增办税员信息失败。") + ExceptionMessage(std::current_exception()));
    return Refuse(QStringLiteral("新增办税员信息失败。"), edt_XM);
  }
}
