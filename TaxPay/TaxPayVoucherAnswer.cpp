// Reading the vouchers of a "6060" answer.

#include "TaxPayVoucherAnswer.h"

#include "Platform/Conversions.h"
#include "Platform/FormatFloat.h"
#include "Platform/XmlDocument.h"

namespace {

// Keeps a missing element apart from an empty one: no child of that name gives nullopt, while an
// element without content gives a present but empty text.
std::optional<QString> Child(const TXmlNode& node, const char* name) {
  const TXmlNode child = node.ChildNode(QLatin1String(name), Qt::CaseSensitive);
  if (child.IsNull()) return std::nullopt;
  return child.Text();
}

}  // namespace

TVoucherAnswer ReadVoucherAnswer(const QString& path) {
  TXmlDocument document;
  document.LoadFromFile(path);
  TVoucherAnswer answer;
  const TXmlNode root = document.DocumentElement();
  answer.Loaded = !root.IsNull();
  // Without a document element an empty node stands in for the grid, so HasGrid becomes false and
  // the loop below does not run.
  const TXmlNode grid = answer.Loaded ? root.ChildNode(QStringLiteral("jkxxGrid"), Qt::CaseSensitive) : TXmlNode();
  answer.HasGrid = !grid.IsNull();
  for (int i = 0; answer.HasGrid && i < grid.ChildCount(); ++i) {
    const TXmlNode entry = grid.Child(i);
    // Each child of the grid becomes a voucher whatever its element name. The reference stays
    // valid because nothing else is appended to Vouchers during this pass.
    TVoucher& voucher = answer.Vouchers.emplace_back();
    voucher.Dzsphm = Child(entry, "dzsphm");
    voucher.Jkqx = Child(entry, "jkqx");
    voucher.Cnyjse = Child(entry, "cnyjse");
    voucher.Yjse = Child(entry, "yjse");
    voucher.QrCode = Child(entry, "qrCode");
    const TXmlNode lines = entry.ChildNode(QStringLiteral("szxxGrid"), Qt::CaseSensitive);
    for (int l = 0; !lines.IsNull() && l < lines.ChildCount(); ++l) {
      const TXmlNode line = lines.Child(l);
      voucher.Lines.push_back({Child(line, "zsxmMc"), Child(line, "zspmMc"), Child(line, "sjje")});
    }
  }
  return answer;
}

Currency VoucherAmount(const QString& text) {
  Currency value;
  return Currency::TryParse(text.trimmed(), value) ? value : Currency();
}

// Text that is no number comes out as "0.00", not as empty text.
QString VoucherAmountText(const QString& text) { return FormatCurr(QStringLiteral("#,##0.00"), VoucherAmount(text)); }
