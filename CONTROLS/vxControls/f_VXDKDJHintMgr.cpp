/*
 * Gives the labels, speed buttons and images of a form their help texts as hints. A control's name
 * or caption is turned into a property code, the code into a key of initials, and the key is
 * looked up in the host's help-text dictionary under the current category. RegisterLabels sets
 * that category and feeds the labels one by one to ExchangeControl, which fills the shared FInfo
 * and FPrefix that RegisterControl then reads. The manager's lifetime also holds the balloon hints
 * on, unless it was told to keep the default.
 */
#include "f_VXDKDJHintMgr.h"

#include "KelSpeedButton.h"
#include "PinyinInitialsTables.h"
#include "f_ConverionPy.h"
#include "f_VXDKDJHint.h"
#include "f_VandleImageButton.h"

#include "Common/Framework/CodeDictGetters.h"
#include "Common/Framework/TraceHelpers.h"

#include "Platform/TextCodec.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/UIApplication.h"

#include <array>

namespace {

// The table is searched in order and the first keyword found anywhere in the caption wins, so a
// caption with both 不含税收入 and 小计 gives BHSSRE. A keyword contained in a longer one must stand
// after it.
struct TKeyword {
  const char16_t* Caption;
  const char16_t* Code;
};

// clang-format off
constexpr std::array<TKeyword, 17> kKeywords = {{
    {u"起始日期", u"QSRQ"},
    {u"终止日期", u"ZZRQ"},
    {u"应发工资", u"SRE"},
    {u"基本养老保险费", u"YLBX"},
    {u"基本医疗保险费", u"YLOBX"},
    {u"失业保险费", u"SYBX"},
    {u"准予扣除公积金", u"ZYKCZFGJJ"},
    {u"不含税收入", u"BHSSRE"},
    {u"证券帐户号", u"ZQZH"},
    {u"小计", u"YZSFHJ"},
    {u"国籍", u"GJ"},
    {u"工资薪金所得总额", u"DYGZ"},
    {u"当月工资薪金低于减除费用的差额", u"GZXJDYFYKCBZCE"},
    {u"当月工薪应纳税所得额", u"YYNSSDE"},
    {u"本年度累计行权收入", u"LJXQSR"},
    {u"适用协定税率", u"CanUseXdsl"},
    {u"语言培训费", u"YYPXF"},
}};
// clang-format on

const QString kRegisterCategory = QStringLiteral("NSGLRY");

}  // namespace

QString HelpTextInitials(QStringView code) {
  QString initials;
  for (qsizetype i = 0; i < code.size();) {
    // A surrogate pair is taken as one character, so it is never split between two encodings.
    const qsizetype length = code[i].isHighSurrogate() && i + 1 < code.size() ? 2 : 1;
    const QStringView character = code.mid(i, length);
    i += length;
    const char16_t c = character[0].unicode();
    if (c < 0x80) {
      if ((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'|')
        initials += character;
      continue;
    }
    // Cleared by the encoder's callback when GBK has no code for the character; the "?" it returns
    // is then disregarded and the character is kept whole.
    bool held = true;
    const QByteArray gbk = EncodeText(character, "GBK", [&](char32_t) {
      held = false;
      return QByteArray("?");
    });
    if (!held || gbk.size() != 2) {
      initials += character;
      continue;
    }
    const auto lead = static_cast<uint8_t>(gbk[0]);
    const auto trail = static_cast<uint8_t>(gbk[1]);
    // A byte below 0xA0 lies outside the GB2312 area, and the character is kept whole. What passes
    // here without being a first-level character, such as the full-width colon (A3BA), adds
    // nothing: "收入：" gives "SR".
    if (lead < 0xA0 || trail < 0xA0) {
      initials += character;
      continue;
    }
    // The first level's pinyin ranges are the first letters of its initials table.
    if (lead >= 0xB0 && lead <= 0xD7 && trail >= 0xA1) {
      const QString letters = InitialsOfCode(lead, trail);
      if (!letters.isEmpty() && letters[0] != u' ') initials += letters[0].toUpper();
    }
  }
  return initials;
}

// The prefix is looked for without regard to case, but the cut is always four characters, so
// prefixes must be four long and open the name. A label "Label5" captioned "国籍：" gets GJ from the
// keywords.
QString PropertyCode(const QString& name, const QString& caption, const QString& prefix) {
  const QString upperName = name.toUpper();
  if (!prefix.isEmpty() && upperName.contains(prefix.toUpper())) return upperName.mid(4);
  for (const TKeyword& k : kKeywords)
    if (caption.contains(QStringView(k.Caption))) return QString::fromUtf16(k.Code);
  return caption;
}

// FKeepDefault is not changed afterwards, so the destructor's off matches this on exactly.
TVXDKDJHintMgr::TVXDKDJHintMgr(bool keepDefault) : FKeepDefault(keepDefault), FInfo(std::make_unique<THintInfo>()) {
  if (!FKeepDefault) SetCustomHintEnabled(true, UIApplication());
}

TVXDKDJHintMgr::~TVXDKDJHintMgr() {
  if (!FKeepDefault) SetCustomHintEnabled(false, UIApplication());
}

// The category stays in force for later direct calls of ExchangeControl. The walk covers the
// components the owner owns, whatever their parent.
void TVXDKDJHintMgr::RegisterLabels(const QString& category, TComponent* owner, bool all) {
  FCategory = category;
  for (int i = 0; i < owner->ComponentCount(); ++i) {
    auto* label = dynamic_cast<TLabel*>(owner->Components(i));
    if (label && (all || label->Tag() != 1)) ExchangeControl(label);
  }
}

// Exceptions end here, so one failing control does not stop the walk over the others.
void TVXDKDJHintMgr::ExchangeControl(TControl* control) {
  try {
    FInfo->Control = control;
    FInfo->Name = control->Name();
    if (dynamic_cast<TLabel*>(control)) {
      FInfo->Caption = control->Caption();
      FPrefix = QStringLiteral("lbl_");
    } else if (dynamic_cast<TKelSpeedButton*>(control)) {
      FInfo->Caption = control->Caption();
      FPrefix = QStringLiteral("btn_");
    } else if (dynamic_cast<TPNGImageButton*>(control) || dynamic_cast<TImage*>(control)) {
      // Images have no caption to fall back on: their code comes from a name holding "img_", or is
      // empty.
      FInfo->Caption.clear();
      FPrefix = QStringLiteral("img_");
    } else {
      return;
    }
    RegisterControl();
  } catch (...) {
    LogMessage(FailureText(QStringLiteral("TVXDKDJHintMgr.ExchangeControl"), std::current_exception()));
  }
}

void TVXDKDJHintMgr::RegisterControl() {
  TControl* control = FInfo->Control;
  // The hand cursor and ShowHint come first: a label without a help text has them too.
  control->SetShowHint(true);
  control->SetCursor(crHandPoint);
  // Overwrites the caption in FInfo with the code, which is what Info() shows afterwards.
  FInfo->Caption = PropertyCode(FInfo->Name, FInfo->Caption, FPrefix);
  const QString key = HelpTextInitials(FInfo->Caption);
  const IntfPtr<IHelpTextCodeDict> help = GetHelpTextCodeDict();
  if (!help) return;
  QString text = help->GetHelpText(key, FCategory);
  if (text.isEmpty()) {
    // In the NSGLRY category the second try puts the category before the key, as in "NSGLRY_SRE".
    const QString second = FCategory == kRegisterCategory ? kRegisterCategory + QLatin1Char('_') + key : key;
    text = help->GetHelpText(second, FCategory);
  }
  // When no text is found, the control keeps the hint it had.
  if (!text.isEmpty()) control->SetHint(text);
}
