#pragma once

// The three statements that store one business object as a row of a table
// (insert, update and delete), prepared once and filled with the object's
// values as bound parameters. They are made from the table's columns, each
// named with the published property it is filled from, and the key columns
// that address one row; the same key serves the update, the delete and a
// save's test whether a row is stored.

#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

class IDBParams;
class TClassInfo;
class TObject;
class TPropInfo;

enum class TSaveType { Insert, Update, Delete };

// A column of the statements and the property of the object that fills it.
struct TStatementColumn {
  QString Column;
  QString Property;
};

class TRowStatements {
 public:
  // The statements for objects of the class. A column named again is written
  // once, from its first property. Raises for a property the class does not
  // publish and for a key column that is not among the columns.
  TRowStatements(const QString& table, const std::vector<TStatementColumn>& columns, const QStringList& key,
                 const TClassInfo& itemClass);
  TRowStatements(const TRowStatements&) = delete;
  TRowStatements& operator=(const TRowStatements&) = delete;

  const QString& Sql(TSaveType type) const { return FStatements[static_cast<int>(type)].Sql; }
  // Whether the object is of the class the statements were made for.
  bool Accepts(const TObject& item) const;
  // Sets the parameters of the statement from the object; raises for an
  // object of another class.
  void Bind(TSaveType type, const TObject& item, IDBParams& params) const;
  // Whether the column is one of the key.
  bool IsKey(const QString& column) const { return FKey.contains(column); }

 private:
  enum class TBindKind { Integer, Float, Money, Date, Text };
  struct TColumn {
    QString Name;  // also the parameter's name
    const TPropInfo* Prop;
    TBindKind Kind;
    // A date column's last value and its stored text.
    mutable double LastDate = 0;
    mutable QString LastDateText;
  };
  struct TStatement {
    QString Sql;
    std::vector<const TColumn*> Params;
    // Where each parameter sits in the parameters last bound, found once for
    // them, as a save binds one command for every item: those parameters and
    // their count when found.
    mutable std::vector<int32_t> Positions;
    mutable const IDBParams* PositionsOf = nullptr;
    mutable int32_t PositionsCount = -1;
  };

  const TClassInfo& FItemClass;
  QStringList FKey;
  std::vector<TColumn> FColumns;  // each once, in the order given
  TStatement FStatements[3];
};
