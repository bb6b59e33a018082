// Reading the template, the data description and the printer settings.

#include "ReportLayout.h"

#include "Platform/Exceptions.h"
#include "Platform/XmlDocument.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace {

// Returns a parsed document that has a root element, or raises. The missing text is UTF-8 with %1
// for the path, so each reader names its own kind of file, while a malformed file of any kind gets
// one common message.
TXmlDocument Load(const QString& path, const char* missing) {
  if (!QFileInfo(path).isFile()) throw Exception(QString::fromUtf8(missing).arg(path));
  TXmlDocument document;
  try {
    document.LoadFromFile(path);
  } catch (const Exception&) {
    throw Exception(QStringLiteral("报表文件[%1]格式不正确。").arg(path));
  }
  // An empty document is refused here, so the readers can use the root without a null test.
  if (document.DocumentElement().IsNull()) throw Exception(QStringLiteral("报表文件[%1]格式不正确。").arg(path));
  return document;
}

// An absent or empty attribute gives the default. Text that is not a number, such as "12mm",
// raises, and so does a negative one such as "-3", with the element, the attribute and the text in
// the message.
double Number(const TXmlNode& node, const char* name, double defaultValue) {
  const QString text = node.Attribute(QLatin1String(name));
  if (text.isEmpty()) return defaultValue;
  bool ok = false;
  const double value = text.toDouble(&ok);
  if (!ok || value < 0)
    throw Exception(
        QStringLiteral("报表文件中[%1]的属性[%2]不是数值：%3").arg(node.NodeName(), QLatin1String(name), text));
  return value;
}

// Unlike Number this never raises: "1", "true" and "TRUE" are set, while an absent attribute, "0"
// or "yes" is not.
bool Flag(const TXmlNode& node, const char* name) {
  const QString text = node.Attribute(QLatin1String(name));
  return text == QLatin1String("1") || text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
}

// The comparison is case-sensitive, so "Center" is aligned left like an absent attribute.
TReportAlign Align(const TXmlNode& node) {
  const QString text = node.Attribute(QStringLiteral("align"));
  if (text == QLatin1String("center")) return TReportAlign::Center;
  if (text == QLatin1String("right")) return TReportAlign::Right;
  return TReportAlign::Left;
}

TReportBox Box(const TXmlNode& node) {
  return {Number(node, "x", 0), Number(node, "y", 0), Number(node, "width", 0), Number(node, "height", 0)};
}

}  // namespace

TReportTemplate ReadReportTemplate(const QString& path) {
  const TXmlDocument document = Load(path, "报表模板文件[%1]不存在。");
  const TXmlNode root = document.DocumentElement();
  TReportTemplate report;
  // The struct's own initial value is the default, so a root without a width keeps 210.
  report.Width = Number(root, "width", report.Width);
  report.Height = Number(root, "height", report.Height);
  // Elements of one kind keep their document order, which is also the order they are drawn in.
  // Unknown element names are skipped.
  for (int i = 0; i < root.ChildCount(); ++i) {
    const TXmlNode node = root.Child(i);
    const QString kind = node.NodeName();
    if (kind == QLatin1String("Text")) {
      report.Texts.push_back(
          {Box(node), node.Text(), Number(node, "size", 10), Flag(node, "bold"), Flag(node, "border"), Align(node)});
    } else if (kind == QLatin1String("Line")) {
      report.Lines.push_back({Number(node, "x1", 0), Number(node, "y1", 0), Number(node, "x2", 0),
                              Number(node, "y2", 0), Number(node, "width", 0.3)});
    } else if (kind == QLatin1String("Picture")) {
      report.Pictures.push_back({Box(node), node.Attribute(QStringLiteral("name"))});
    } else if (kind == QLatin1String("Band")) {
      // A report has one band, so a further Band element would write into the same one and add to
      // its fields.
      TReportBand& band = report.Band;
      band.Present = true;
      band.Y = Number(node, "y", 0);
      band.RowHeight = Number(node, "rowHeight", band.RowHeight);
      // The fraction is cut off and at least one row is kept: 6.9 gives 6, and 0.5 gives 0 and
      // then 1. The renderer divides by this count to find the number of pages, so it must not be
      // 0.
      band.Rows = std::max(1, static_cast<int>(Number(node, "rows", 1)));
      band.Size = Number(node, "size", band.Size);
      band.Border = Flag(node, "border");
      for (int f = 0; f < node.ChildCount(); ++f) {
        const TXmlNode field = node.Child(f);
        if (field.NodeName() != QLatin1String("Field")) continue;
        // The order of the fields matters: ReadRows fills each row in this order and DrawPage
        // pairs texts with fields by index.
        band.Fields.push_back(
            {field.Attribute(QStringLiteral("name")), Number(field, "x", 0), Number(field, "width", 0), Align(field)});
      }
    }
  }
  return report;
}

std::vector<TDataDescriptionField> ReadDataDescription(const QString& path) {
  const TXmlDocument document = Load(path, "报表数据描述文件[%1]不存在。");
  const TXmlNode root = document.DocumentElement();
  std::vector<TDataDescriptionField> fields;
  for (int i = 0; i < root.ChildCount(); ++i) {
    const TXmlNode node = root.Child(i);
    if (node.NodeName() != QLatin1String("Field")) continue;
    // A missing size becomes 0, which makes ReadRows skip the length check for that field.
    fields.push_back({node.Attribute(QStringLiteral("name")), static_cast<int>(Number(node, "size", 0))});
  }
  return fields;
}

TPrinterSettings ReadPrinterSettings(const QString& path) {
  const TXmlDocument document = Load(path, "打印设置文件[%1]不存在。");
  const TXmlNode root = document.DocumentElement();
  // Paper, Margins and Copies are each optional; what is absent keeps the initial values.
  TPrinterSettings settings;
  if (const TXmlNode paper = root.ChildNode(QStringLiteral("Paper"), Qt::CaseSensitive); !paper.IsNull()) {
    settings.PaperWidth = Number(paper, "width", 0);
    settings.PaperHeight = Number(paper, "height", 0);
  }
  if (const TXmlNode margins = root.ChildNode(QStringLiteral("Margins"), Qt::CaseSensitive); !margins.IsNull()) {
    settings.Left = Number(margins, "left", settings.Left);
    settings.Top = Number(margins, "top", settings.Top);
    settings.Right = Number(margins, "right", settings.Right);
    settings.Bottom = Number(margins, "bottom", settings.Bottom);
  }
  if (const TXmlNode copies = root.ChildNode(QStringLiteral("Copies"), Qt::CaseSensitive); !copies.IsNull()) {
    bool ok = false;
    const int value = copies.Text().trimmed().toInt(&ok);
    // A Copies element that is present must hold a whole number from 1 to 99. " 2 " is accepted
    // after trimming, but an empty element raises instead of meaning one copy.
    if (!ok || value < 1 || value > 99) throw Exception(QStringLiteral("打印份数[%1]不正确。").arg(copies.Text()));
    settings.Copies = value;
  }
  return settings;
}

// Copies the text piece by piece and puts a value in place of each placeholder. With the pair
// "x=1=2", "a${X}b" becomes "a1=2b": names ignore case, the value starts after the first equals
// sign, and the first matching pair wins.
QString SubstituteParams(const QString& text, const QStringList& pairs) {
  static const QRegularExpression placeholder(QStringLiteral("\\$\\{([A-Za-z0-9_]+)\\}"));
  QString result;
  qsizetype last = 0;
  for (QRegularExpressionMatchIterator it = placeholder.globalMatch(text); it.hasNext();) {
    const QRegularExpressionMatch match = it.next();
    result += QStringView(text).mid(last, match.capturedStart() - last);
    const QString name = match.captured(1);
    for (const QString& pair : pairs) {
      const qsizetype equals = pair.indexOf(QLatin1Char('='));
      // Pairs without an equals sign, or with nothing before it, are passed over.
      if (equals > 0 && QStringView(pair).left(equals).compare(name, Qt::CaseInsensitive) == 0) {
        result += QStringView(pair).mid(equals + 1);
        break;
      }
    }
    // This moves past the placeholder even when no pair matched, which is what makes an unknown
    // name vanish.
    last = match.capturedEnd();
  }
  result += QStringView(text).mid(last);
  return result;
}
