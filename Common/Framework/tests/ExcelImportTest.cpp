// The raw cells an import keeps with each row: written directly, they read
// exactly as the JSON document writes them, whatever the cells hold.

#include "Common/Framework/ExcelImport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace {

QString DocumentOf(const std::vector<QString>& texts, int row) {
  QJsonArray cells;
  for (size_t i = 0; i < texts.size(); ++i)
    cells.append(QJsonObject{{QStringLiteral("ColId"), static_cast<int>(i)},
                             {QStringLiteral("RowId"), row},
                             {QStringLiteral("Value"), texts[i]}});
  return QString::fromUtf8(QJsonDocument(cells).toJson(QJsonDocument::Compact));
}

}  // namespace

TEST(ImportRowCells, ReadAsTheJsonDocumentWritesThem) {
  const QString twelve[] = {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d"),
                            QStringLiteral("e"), QStringLiteral("f"), QStringLiteral("g"), QStringLiteral("h"),
                            QStringLiteral("i"), QStringLiteral("j"), QStringLiteral("k"), QStringLiteral("l")};
  const struct {
    const char* name;
    std::vector<QString> texts;
    int row;
  } cases[] = {
      {"plain texts and an empty cell", {QStringLiteral("201"), QStringLiteral("张三"), QString()}, 7},
      {"the first row", {QStringLiteral("x")}, 0},
      {"a row number of many digits", {QStringLiteral("1"), QStringLiteral("2")}, 1048575},
      {"no cells", {}, 3},
      {"two-digit column numbers", std::vector<QString>(std::begin(twelve), std::end(twelve)), 12},
      // Texts that JSON escapes are written as the document escapes them.
      {"a quote", {QStringLiteral("a\"b"), QStringLiteral("c")}, 4},
      {"a backslash", {QStringLiteral("a\\b")}, 4},
      {"a line break and a tab", {QStringLiteral("a\nb\tc")}, 5},
      {"a character outside the basic plane", {QString::fromUcs4(U"\U00020000x")}, 6},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const QString expected = DocumentOf(c.texts, c.row);
    EXPECT_EQ(ImportRowCells(c.texts, c.row), expected);
    // One writer serves every row of its map.
    const TImportRowCells writer(c.texts.size());
    EXPECT_EQ(writer.Of(c.texts, c.row), expected);
    EXPECT_EQ(writer.Of(c.texts, c.row + 1), DocumentOf(c.texts, c.row + 1));
  }
}
