#pragma once

// The tables of the host database: created when the database is opened,
// each only when it is missing, with the indexes of the keys that the
// business reads by.

class TSqliteDatabase;
class QString;

// False with the reason when a statement failed; running it again on a
// database that has the tables changes nothing.
bool CreateHostSchema(TSqliteDatabase& db, QString& error);
