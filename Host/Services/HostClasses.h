#pragma once

// The host's own service classes. The factory creates the host's objects
// (global access, column descriptions, paging, ...) from this table, in the
// same way as it creates the classes a plug-in registers.

#include "Platform/ClassRef.h"

#include <QHash>
#include <QString>

// Enters a class under the string form of an interface GUID, replacing an earlier entry.
void RegisterHostClass(const TGUID& iid, const TClassRef* cls);

// The class registered under a service name, or null with the "not registered" text.
const TClassRef* HostGetServiceClass(const QString& name, QString& errorText);

// The table: service name (GUID string) to class.
QHash<QString, const TClassRef*> HostClassTable();

// Enters the classes of every host unit; run once when the host starts its
// service library. Each unit offers one Register...Classes routine, called here.
void RegisterHostClasses();
