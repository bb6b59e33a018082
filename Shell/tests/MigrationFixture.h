#pragma once

// A client root for the migration of the previous generation's database: the
// previous module's marker files, the staged database-component library, the
// client's connection and the previous module's enciphered connection to a
// plain SQLite source in "AppModules/Tavolin/".

#include <QByteArray>
#include <QString>

void MakeMigrationRoot(const QString& root);
// The source's connection, with a key when one is given (an enciphered database).
void WriteSourceConnection(const QString& root, const QByteArray& key);
// Runs the script in the source database "TavolinDB.db" of the folder, made when missing.
void MakeSourceDatabase(const QString& folder, const QByteArray& sql);

// Runs the migration, answering its question with the button of that name
// (none: the question must not come, and is closed); how often it came. The
// first question is saved as a picture when a file name is given.
int MigrateAnswering(const char* button, const QString& pngName = QString());
