#pragma once

// The connection definitions of the database-component library: an XML list
//
//   <Connections>
//     <Connection Name="TavolinMainCon" Provider="wxsqlite3.dll" Database="TavolinDB.db" Key=""/>
//   </Connections>
//
// whose database files are relative to the folder the definitions are loaded
// for, or absolute. A connection with a key names an enciphered database.

#include <QList>
#include <QString>

struct TQuesselConnection {
  QString Name;
  QString Provider;
  QString DatabaseFile;  // absolute
  bool Enciphered = false;
};

// The definitions of an XML text; raises with the reason when the text is no
// list of connections or a connection lacks its name or database.
QList<TQuesselConnection> ReadQuesselConnections(const QByteArray& xml, const QString& folder);
