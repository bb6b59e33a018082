#pragma once

// What the managers' benchmarks measure their figures against: the same work
// done straight on SQLite, with the host's own schema and journal. The clock
// and the peak resident memory are the shared bench support's.

#include "BenchSupport/BenchSupport.h"

#include <QString>

#include <cstdint>

// The statements that make the table and its indexes in the client database.
QString SchemaOf(const QString& database, const QString& table);

// Seconds of one prepared insert of `rows` rows of the regular-wage kind's
// columns, in one transaction, into a fresh database at `path` that holds the
// table as `schema` makes it and keeps the host's journal.
double PreparedInsertSeconds(const QString& path, const QString& schema, int rows);

// Seconds of one prepared insert of `rows` rows binding every column of
// `table`, in one transaction, into a fresh database at `path` that holds the
// table as `schema` makes it: integers, reals and texts by the declared
// types, the NSRID column distinct per row.
double PreparedInsertOfEveryColumnSeconds(const QString& path, const QString& schema, const QString& table, int rows);

// Seconds of running `sql` on the database and reading every column of every
// row into typed values (integers, doubles, texts); `rows` is what it read.
double PlainSelectSeconds(const QString& database, const QString& sql, int64_t& rows);
