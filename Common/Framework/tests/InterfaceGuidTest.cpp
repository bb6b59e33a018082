// Every interface of the tree answers queries by its GUID alone, so two
// interfaces with one GUID would hand a caller the wrong one. This walks the
// sources and refuses a GUID that two declarations share.

#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QTextStream>

#include <gtest/gtest.h>

namespace {

struct TDeclaration {
  QString Interface;
  QString Where;  // file:line
};

// The interfaces declared in one source file, by their upper-case GUID.
void CollectDeclarations(const QString& root, const QString& path, QMultiHash<QString, TDeclaration>& found) {
  static const QRegularExpression classHead(QStringLiteral("^\\s*(?:class|struct)\\s+(\\w+)\\b[^;]*$"));
  static const QRegularExpression guid(
      QStringLiteral("(?:BREVIK_INTERFACE\\(\\s*\\w+\\s*,|TGUID::Literal\\()\\s*\"(\\{[0-9A-Fa-f-]{36}\\})\"\\)"));
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text)) << path.toStdString();
  QTextStream in(&file);
  QString currentClass;
  for (int line = 1; !in.atEnd(); ++line) {
    const QString text = in.readLine();
    if (text.contains(QLatin1String("#define"))) continue;
    if (const QRegularExpressionMatch head = classHead.match(text); head.hasMatch()) currentClass = head.captured(1);
    const QRegularExpressionMatch declared = guid.match(text);
    if (!declared.hasMatch() || currentClass.isEmpty()) continue;
    found.insert(
        declared.captured(1).toUpper(),
        TDeclaration{currentClass, QDir(root).relativeFilePath(path) + QLatin1Char(':') + QString::number(line)});
  }
}

}  // namespace

TEST(InterfaceGuids, NoTwoInterfacesOfTheTreeShareAGuid) {
  const QString root = QStringLiteral(BREVIK_SOURCE_DIR);
  QMultiHash<QString, TDeclaration> found;
  QDirIterator files(root, {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files, QDirIterator::Subdirectories);
  while (files.hasNext()) {
    const QString path = files.next();
    const QString relative = QDir(root).relativeFilePath(path);
    if (relative.startsWith(QLatin1String("build")) || relative.startsWith(QLatin1Char('.'))) continue;
    CollectDeclarations(root, path, found);
  }

  // The walk finds the interfaces it is meant to find.
  const QList<TDeclaration> unknown = found.values(QStringLiteral("{00000000-0000-0000-C000-000000000046}"));
  ASSERT_EQ(unknown.size(), 1);
  EXPECT_EQ(unknown.front().Interface, QStringLiteral("IInterface"));
  EXPECT_GT(found.size(), 100);

  for (const QString& key : found.uniqueKeys()) {
    const QList<TDeclaration> sharing = found.values(key);
    if (sharing.size() < 2) continue;
    QStringList names;
    for (const TDeclaration& d : sharing) names << d.Interface + QStringLiteral(" (") + d.Where + QLatin1Char(')');
    ADD_FAILURE() << key.toStdString() << " is declared by " << names.join(QStringLiteral(", ")).toStdString();
  }
}
