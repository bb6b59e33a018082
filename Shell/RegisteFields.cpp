/*
 * Builds the mode panels and input rows of one registration variant from a constant table and
 * keeps them in step with the chosen mode. The constructor creates the controls for all the
 * variant's modes at once; a mode change then shows, hides and moves them. SetMode updates the
 * region-31 number before calling Layout, which stacks what is visible and reports the new bottom.
 * Input collects the entries for checking, leaving out those of fields the mode hides.
 */
#include "RegisteFields.h"

#include "ShellComponents.h"

#include "Platform/UI/Colors.h"

namespace {

constexpr TColor kTextColor = 0x333333;
constexpr TColor kPlaceholderColor = RGB(201, 200, 200);
constexpr TColor kChosenPanel = RGB(255, 242, 230);
constexpr TColor kOtherPanel = RGB(240, 240, 240);
constexpr TColor kReadOnlyText = RGB(136, 136, 136);
constexpr TColor kReadOnlyBack = RGB(238, 238, 238);
// A 32-pixel edit and a gap of 12.
constexpr int kRowHeight = 44;
// A 52-pixel panel and a gap of 6.
constexpr int kModeHeight = 58;
// The edits stand this far right of the rows' left edge.
constexpr int kEditOffset = 130;
constexpr int kEditWidth = 300;

// Which modes show a field: a bit per mode (network, password, media).
constexpr uint8_t kAll = 0b111, kNetwork = 0b001, kPassword = 0b010, kMedia = 0b100;

struct TFieldRow {
  const char* Edit;  // null: the variant has no such field
  const char16_t* Caption;
  int MaxLength;
  const char16_t* Placeholder;
  bool Secret;  // masked and guarded against pasting
  // This flag alone drives the paste guard. The confirmation rows set it without being secret, so
  // that the number has to be typed twice.
  bool Guarded;
  // Bit number m stands for mode m: kPassword | kMedia is 0b110, which hides the row in network
  // mode.
  uint8_t Modes;
};

// Fills the slot of an absent field so that the rows after it keep their index.
constexpr TFieldRow kNone = {nullptr, nullptr, 0, nullptr, false, false, 0};

struct TModeRow {
  const char16_t* Caption;
  const char16_t* Text;
};

// Both arrays are indexed by enum value, so their order must change together with the enums:
// number, confirmation, name, password, account, and network, password, media.
struct TVariantFields {
  TFieldRow Fields[5];  // by TRegisteField
  TModeRow Modes[3];    // by TRegisteMode; a null caption: not offered
};

// clang-format off
const TVariantFields kFields[] = {
    /* rvSTD */ {.Fields = {
        {"edtNSRSBH",   u"纳税人识别号：",     20,  nullptr, false, false, kAll},
        {"edtQRNSRSBH", u"确认纳税人识别号：", 20,  nullptr, false, true,  kAll},
        {"edtKJYWRMC",  u"纳税人名称：",       200, nullptr, false, false, kMedia},
        kNone, kNone},
      .Modes = {{u"网络申报模式", u"通过网络进行在线申报，请确保本地网络可以正常连接互联网。"},
                {nullptr, nullptr},
                {u"介质申报模式", u"本地网络无法正常连接互联网时，请采用本模式。"}}},
    /* rvSBMM */ {.Fields = {
        {"edtNSRSBH", u"纳税人识别号：", 20, u"请输入纳税人识别号", false, false, kAll},
        kNone, kNone,
        {"edtSBMM",   u"申报密码：",     20, u"请输入申报密码",     true,  true,  kAll},
        kNone},
      .Modes = {}},
    /* rvSH */ {.Fields = {
        {"edtNSRSBH",    u"纳税人识别号：",     20,  nullptr, false, false, kAll},
        {"edtQRNSRSBH",  u"确认纳税人识别号：", 20,  nullptr, false, true,  kPassword | kMedia},
        {"edtKJYWRMC",   u"纳税人名称：",       200, nullptr, false, false, kMedia},
        {"edtPrivateKey", u"私钥密码：",        50,  nullptr, true,  true,  kNetwork},
        {"edtDZBSZHH",   u"网上报税账号：",     30,  nullptr, false, false, kNetwork}},
      .Modes = {{u"CA用户网络注册", u"注册前请确认当前电脑已插入CA数字证书U棒"},
                {u"申报密码用户网络注册", u"注册前请从办税大厅获取申报密码，申报时需验证"},
                {u"介质申报用户注册", u"未开通网上电子申报的用户可通过该方式来完成注册"}}},
    /* rvZJ */ {.Fields = {
        kNone, kNone, kNone,
        {"edtPassWord", u"网税系统用户密码：", 100, u"请输入浙江网税系统用户密码", true, true,  kAll},
        {"edtName",     u"网税系统用户名：",   100, u"请输入浙江网税系统用户名",   false, false, kAll}},
      .Modes = {}},
};
// clang-format on

// The order the rows stand in, top to bottom.
constexpr TRegisteField kRowOrder[] = {rfAccount, rfNumber, rfConfirmation, rfName, rfPassword};

}  // namespace

// Controls the variant does not have stay null in the arrays, and the other methods test for that
// before using them.
TRegisteFields::TRegisteFields(TComponent* owner, TWinControl* parent, TRegisteVariant variant, TRegisteCaller caller,
                               int left)
    : FVariant(variant), FCaller(caller), FLeft(left) {
  const TVariantFields& v = kFields[variant];
  for (int m = 0; m < 3; ++m) {
    // rvSTD offers modes 0 and 2, so its FModePanels[1] stays null; the numbering keeps the gap.
    if (!v.Modes[m].Caption) continue;
    const QByteArray suffix = QByteArray::number(m);
    auto* panel = ShellPanel(owner, parent, ("pnlMode" + suffix).constData());
    auto* button = ShellComponent<TKelRadioButton>(owner, panel, ("rbMode" + suffix).constData());
    button->SetCaption(QString::fromUtf16(v.Modes[m].Caption));
    SetHouseFont(button->Font(), -14, kTextColor);
    button->SetBounds(12, 6, 260, 22);
    // The handler captures this, so the object must live as long as the button can be clicked.
    button->OnClick = [this, m](TObject*) { SetMode(static_cast<TRegisteMode>(m)); };
    auto* text = ShellComponent<TLabel>(owner, panel, ("lblMode" + suffix).constData());
    SetHouseFont(text->Font(), -12, 0x999999);
    text->SetTransparent(true);
    text->SetBounds(34, 32, 0, 0);
    text->SetCaption(QString::fromUtf16(v.Modes[m].Text));
    FModePanels[m] = panel;
    FModeButtons[m] = button;
    FModeTexts[m] = text;
  }
  for (const TRegisteField f : kRowOrder) {
    const TFieldRow& row = v.Fields[f];
    if (!row.Edit) continue;
    QByteArray name(row.Edit);
    // The region-31 wizard page calls its number the agent's code.
    if (variant == rvSH && caller == rcWizard && f == rfNumber) name = "edtKJYWRBM";
    // The label takes the edit's name with the prefix exchanged: "edtName" gives "lblName".
    auto* label = ShellComponent<TLabel>(owner, parent, ("lbl" + name.mid(3)).constData());
    label->SetCaption(QString::fromUtf16(row.Caption));
    SetHouseFont(label->Font(), -14, kTextColor);
    label->SetTransparent(true);
    label->SetAutoSize(false);
    auto* edit = ShellComponent<TShellEdit>(owner, parent, name.constData());
    SetHouseFont(edit->Font(), -14, kTextColor);
    edit->SetMaxLength(row.MaxLength);
    edit->SetPasteGuard(row.Guarded);
    // A secret field with a placeholder is masked with '*', one without with a filled circle, and
    // a null character means no mask.
    const QChar mask = row.Secret ? QChar(row.Placeholder ? u'*' : u'\u25CF') : QChar();
    edit->SetPlaceholder(row.Placeholder ? QString::fromUtf16(row.Placeholder) : QString(), kTextColor,
                         kPlaceholderColor, mask);
    FEdits[f] = edit;
    FLabels[f] = label;
  }
  // Connected only after the loop, because AccountChanged uses the number edit, which is created
  // after the account. The variant test matters too: rvZJ has an account but no number edit.
  if (FEdits[rfAccount] && variant == rvSH) FEdits[rfAccount]->OnChange = [this](TObject*) { AccountChanged(); };
  // This also runs the first layout, at top 0. OnLayout cannot be set yet, so the creator reads
  // Bottom() or calls SetTop afterwards.
  SetMode(v.Modes[0].Caption ? rmNetwork : rmNetwork);
}

bool TRegisteFields::Shows(TRegisteField field) const {
  const TFieldRow& row = kFields[FVariant].Fields[field];
  // For media, mode 2, the mask is 1 << 2 = 0b100, which matches kMedia and kAll but not kNetwork.
  return row.Edit && (row.Modes & (1u << FMode)) != 0;
}

void TRegisteFields::SetMode(TRegisteMode mode) {
  FMode = mode;
  for (int m = 0; m < 3; ++m)
    if (FModeButtons[m]) {
      FModeButtons[m]->SetChecked(m == mode);
      FModePanels[m]->SetColor(m == mode ? kChosenPanel : kOtherPanel);
    }
  if (FVariant == rvSH) {
    TShellEdit* number = FEdits[rfNumber];
    if (mode == rmNetwork) {
      // The account fills the number first, so that the emptiness test in the next line sees the
      // new number and not the one left from the previous mode.
      AccountChanged();
      SetNumberReadOnly(true, number->Typed().isEmpty());
    } else {
      // The order is reversed here: the number is unlocked first, and AccountChanged may then lock
      // it again in media mode. The other way round, the unlocking would undo that lock. In
      // password mode AccountChanged changes nothing.
      SetNumberReadOnly(false, false);
      AccountChanged();
    }
  }
  Layout();
}

// Only the panel goes away; when the hidden mode is the current one, it stays selected until
// SetMode is called.
void TRegisteFields::HideMode(TRegisteMode mode) {
  FModeHidden[mode] = true;
  Layout();
}

void TRegisteFields::SetTop(int top) {
  FTop = top;
  Layout();
}

// Everything is placed again from FTop on each call, so it can be repeated after any change. With
// top 0 and two panels the panels end at 116 and the first row starts at 124.
void TRegisteFields::Layout() {
  int y = FTop;
  // The chosen media panel stands above the others.
  QList<int> order = {0, 1, 2};
  if (FMode == rmMedia && FVariant == rvSTD) order = {2, 0, 1};
  for (const int m : order) {
    if (!FModePanels[m]) continue;
    FModePanels[m]->SetVisible(!FModeHidden[m]);
    if (FModeHidden[m]) continue;
    FModePanels[m]->SetBounds(FLeft, y, kEditOffset + kEditWidth + 10, kModeHeight - 6);
    y += kModeHeight;
  }
  // The extra gap parts the panels from the rows and is left out when no panel was placed.
  if (y != FTop) y += 8;
  for (const TRegisteField f : kRowOrder) {
    if (!FEdits[f]) continue;
    const bool shown = Shows(f);
    FEdits[f]->SetVisible(shown);
    FLabels[f]->SetVisible(shown);
    // A hidden row does not advance y, so the rows below it close up.
    if (!shown) continue;
    // The label reaches 20 pixels further left than the rows and is 146 wide, so its right-aligned
    // text ends 4 pixels before the edit.
    FLabels[f]->SetBounds(FLeft - 20, y + 7, kEditOffset + 20 - 4, 20);
    FLabels[f]->SetAlignment(TAlignment::taRightJustify);
    FEdits[f]->SetBounds(FLeft + kEditOffset, y, kEditWidth, 32);
    y += kRowHeight;
  }
  FBottom = y;
  // Calling an empty std::function would throw, so a missing handler is skipped.
  if (OnLayout) OnLayout(y);
}

// Read-only and disabled are separate states: the colours follow read-only, and disabling is used
// only for an empty number in network mode.
void TRegisteFields::SetNumberReadOnly(bool readOnly, bool disable) {
  TShellEdit* number = FEdits[rfNumber];
  number->SetReadOnly(readOnly);
  number->SetEnabled(!disable);
  number->Font()->SetColor(readOnly ? kReadOnlyText : kTextColor);
  number->SetColor(readOnly ? kReadOnlyBack : clWhite);
}

// The region-31 number comes from the account in the certificate mode, and
// in the media mode while an account is given.
void TRegisteFields::AccountChanged() {
  const QString account = FEdits[rfAccount]->GetText().trimmed();
  TShellEdit* number = FEdits[rfNumber];
  if (FMode == rmNetwork) {
    // An empty account empties the number here, while media mode below keeps the number and makes
    // it editable again.
    number->SetText(NumberFromAccount(account));
    // Undoes the disabling that SetMode applied while the number was empty; it stays read-only.
    if (!account.isEmpty()) number->SetEnabled(true);
  } else if (FMode == rmMedia) {
    if (!account.isEmpty()) number->SetText(NumberFromAccount(account));
    SetNumberReadOnly(!account.isEmpty(), false);
  }
}

TRegisteInput TRegisteFields::Input() const {
  TRegisteInput input;
  input.Mode = FMode;
  // A hidden or absent field yields an empty string, so text left over from another mode does not
  // reach the checks or the registration record.
  const auto typed = [&](TRegisteField f) { return FEdits[f] && Shows(f) ? FEdits[f]->Typed() : QString(); };
  input.Account = typed(rfAccount);
  input.Number = FEdits[rfNumber] ? FEdits[rfNumber]->Typed() : QString();
  input.Confirmation = typed(rfConfirmation);
  input.Name = typed(rfName);
  input.Password = typed(rfPassword);
  return input;
}

void TRegisteFields::Focus(TRegisteField field) {
  // A field the variant lacks falls back to the number, which is itself missing in rvZJ; nothing
  // is focused then.
  TShellEdit* edit = FEdits[field] ? FEdits[field] : FEdits[rfNumber];
  if (edit && edit->Visible() && edit->Enabled()) edit->SetFocus();
}

void TRegisteFields::Clear(std::initializer_list<TRegisteField> fields) {
  for (const TRegisteField f : fields)
    if (FEdits[f]) FEdits[f]->Reset();
}
