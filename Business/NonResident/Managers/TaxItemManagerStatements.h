#pragma once

// The three statements that store one tax item of a kind (insert, update and
// delete), prepared once and filled with the item's values as bound
// parameters. They are made from the columns of the kind's table, the
// columns the kind adds and the key that addresses one row: the key columns
// (KJYWRID, NSRID, SDYF, SDXM) of the labour table, WYID of the property
// table. The same key serves the update, the delete and the save's test
// whether a row is stored.

#include "TaxItemManagerKind.h"

#include <QString>

#include <vector>

class IDBParams;
class IKel_FJM_TaxItem;
class TClassInfo;
class TPropInfo;

enum class TSaveType { Insert, Update, Delete };

class TTaxItemStatements {
 public:
  // The statements of the kind for items of the class; raises for a column
  // the class has no property for.
  TTaxItemStatements(const TTaxItemManagerKind& kind, const TClassInfo& itemClass);

  const QString& Sql(TSaveType type) const { return FStatements[static_cast<int>(type)].Sql; }
  // Whether the item is of the class the statements were made for.
  bool Accepts(IKel_FJM_TaxItem& item) const;
  // Sets the parameters of the statement from the item.
  void Bind(TSaveType type, IKel_FJM_TaxItem& item, IDBParams& params) const;
  // Whether rows are addressed by WYID.
  bool KeyedByWYID() const { return FKeyedByWYID; }

 private:
  enum class TBindKind { Integer, Float, Money, Date, Text };
  struct TColumn {
    QString Name;  // also the parameter's name
    const TPropInfo* Prop;
    TBindKind Kind;
  };
  struct TStatement {
    QString Sql;
    std::vector<const TColumn*> Params;
  };

  const TClassInfo& FItemClass;
  std::vector<TColumn> FColumns;  // the table's, then the kind's, each once
  TStatement FStatements[3];
  bool FKeyedByWYID = false;
};
