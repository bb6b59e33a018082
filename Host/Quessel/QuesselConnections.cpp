/*
 * Turns the XML text of the connection definitions into a list, and throws on the first thing that
 * makes it unusable, so a caller gets either the whole list or none.
 */
#include "QuesselConnections.h"

#include "Platform/Exceptions.h"
#include "Platform/XmlDocument.h"

#include <QDir>

QList<TQuesselConnection> ReadQuesselConnections(const QByteArray& xml, const QString& folder) {
  TXmlDocument document;
  document.LoadFromBuffer(xml);
  const TXmlNode root = document.DocumentElement();
  if (root.IsNull() || root.NodeName().compare(QLatin1String("Connections"), Qt::CaseInsensitive) != 0)
    throw Exception(QStringLiteral("数据库配置中没有连接定义。"));
  QList<TQuesselConnection> connections;
  for (const TXmlNode& node : root.ChildNodes(QStringLiteral("Connection"))) {
    TQuesselConnection connection;
    connection.Name = node.Attribute(QStringLiteral("Name")).trimmed();
    connection.Provider = node.Attribute(QStringLiteral("Provider")).trimmed();
    const QString database = node.Attribute(QStringLiteral("Database")).trimmed();
    // One incomplete entry refuses the whole list, including the good ones before it.
    if (connection.Name.isEmpty() || database.isEmpty())
      throw Exception(QStringLiteral("数据库连接定义缺少名称或数据库文件。"));
    // With the folder /opt/app, old.db becomes /opt/app/old.db, while an absolute path keeps its
    // place.
    connection.DatabaseFile = QDir::cleanPath(QDir(folder).absoluteFilePath(database));
    // Only the presence of a key is kept, not the key.
    connection.Enciphered = !node.Attribute(QStringLiteral("Key")).isEmpty();
    connections << connection;
  }
  return connections;
}
