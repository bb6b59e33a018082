#include "VSTColumns.h"

#include "Platform/DateTimeText.h"
#include "Platform/FormatFloat.h"

#include <cmath>

// The columns and their footers, and the footer's formats: one table of
// default formats by summary kind, the money patterns filled with the
// system's currency format.

namespace {

// clang-format off
struct TDefaultFormat {
  const char16_t* Currency;  // "%s" becomes the currency format
  const char16_t* Date;      // a prefix
  const char16_t* Other;
};
const TDefaultFormat kDefaultFormats[] = {
    /* skNone    */ {u"",                 u"",     u""},
    /* skSum     */ {u"%s;-%s",           u"",     u"0.00;-0.00"},
    /* skMin     */ {u"MIN=%s;MIN=-%s",   u"MIN=", u"MIN=0.00;MIN=-0.00"},
    /* skMax     */ {u"MAX=%s;MAX=-%s",   u"MAX=", u"MAX=0.00;MAX=-0.00"},
    /* skCount   */ {u"0",                u"0",    u"0"},
    /* skAverage */ {u"AVG=%s;AVG=-%s",   u"AVG=", u"AVG=0.00;AVG=-0.00"},
};
// clang-format on

// A date as date and time, as time alone on day 0, or as date alone at midnight.
QString DateText(TDateTime value) {
  const TFormatSettings& s = DefaultFormatSettings();
  const double days = value;
  const double whole = std::trunc(days);
  if (days == whole) return FormatDateTime(s.ShortDateFormat, value);
  if (whole == 0) return FormatDateTime(s.LongTimeFormat, value);
  return FormatDateTime(s.ShortDateFormat + u' ' + s.LongTimeFormat, value);
}

}  // namespace

// --- TVSTFooterColumn

QString TVSTFooterColumn::GetDefaultFormat(TVarType type) {
  if (FSummaryKind >= std::size(kDefaultFormats)) return {};
  const TDefaultFormat& row = kDefaultFormats[FSummaryKind];
  if (type == varCurrency)
    return QString::fromUtf16(row.Currency).replace(QStringLiteral("%s"), CurrencyFormatPattern());
  if (type == varDate) return QString::fromUtf16(row.Date);
  return QString::fromUtf16(row.Other);
}

QString TVSTFooterColumn::FormatValue(const Variant& value) {
  if (value.IsClear()) return {};
  if (FSummaryKind == skNone) return value.AsString();
  const QString format = FDisplayFormat.isEmpty() ? GetDefaultFormat(value.Type()) : FDisplayFormat;
  if (value.Type() == varDate && FSummaryKind != skCount) return format + DateText(value.AsDateTime());
  if (value.Type() == varCurrency) return FormatCurr(format, value.AsCurrency());
  return FormatFloat(format, value.AsDouble());
}

// --- TVSTColumn

TVSTColumn::TVSTColumn() : FFooterColumn(std::make_unique<TVSTFooterColumn>(this)) {}

TVSTColumn::~TVSTColumn() = default;

TFont* TVSTColumn::Font() {
  if (!FFont) FFont = std::make_unique<TFont>();
  return FFont.get();
}

// --- TVSTColumns

TVSTColumns::TVSTColumns() : FFooterColumns(this) {}

TVSTColumns::~TVSTColumns() { Clear(); }

TVSTColumn* TVSTColumns::Add() {
  auto* column = new TVSTColumn();
  FFooterColumns.FItems.append(column->FooterColumn());
  FItems.append(column);
  return column;
}

void TVSTColumns::Clear() {
  FFooterColumns.FItems.clear();
  qDeleteAll(FItems);
  FItems.clear();
}

int TVSTColumns::IndexOfCaption(const QString& caption) const {
  for (int i = 0; i < FItems.size(); ++i)
    if (FItems[i]->Caption() == caption) return i;
  return -1;
}
