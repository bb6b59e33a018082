/*
 * Keeps the loaded connection definitions and creates a database for a name only when it is first
 * asked for. LoadConfig reads the whole file into a local list before it touches the members.
 */
#include "QuesselService.h"

#include "QuesselMechanism.h"

#include "Platform/Exceptions.h"

#include <QFile>

bool TQuesselService::LoadConfig(const QString& folder, const QString& configFile, IInterface*, int32_t) {
  QFile file(configFile);
  if (!file.open(QIODevice::ReadOnly)) return false;
  QList<TQuesselConnection> connections;
  try {
    connections = ReadQuesselConnections(file.readAll(), folder);
  } catch (const Exception&) {
    return false;
  }
  FConnections.clear();
  // Databases made from the old definitions are dropped, so the next GetMechanism builds from the
  // new ones.
  FMechanisms.clear();
  for (const TQuesselConnection& connection : connections) FConnections.insert(connection.Name, connection);
  return true;
}

void TQuesselService::GetMechanism(const QString& connection, IntfPtr<IDBMechanism>& mechanism) {
  mechanism = FMechanisms.value(connection);
  // An unknown name leaves the pointer empty, since value gives an empty one.
  if (mechanism || !FConnections.contains(connection)) return;
  mechanism = IntfPtr<IDBMechanism>(new TQuesselMechanism(FConnections.value(connection)));
  FMechanisms.insert(connection, mechanism);
}
