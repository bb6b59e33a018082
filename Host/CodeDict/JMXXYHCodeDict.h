#pragma once

// The resident relief matters and natures of the reduction file (JMXX.txt):
// its sections [YHJMSX] (kind, matter, caption, income items allowed) and
// [YHJMXZ] (matter, nature, caption).

#include "CodeDictFile.h"

#include "Common/Framework/CodeDictIntf.h"

#include "Platform/InterfacedObject.h"

#include <QHash>
#include <QSet>

class TJMXXYHCodeDict final : public TInterfaced<TInterfacedObject, IJMXXYHCodeDict> {
 public:
  // Raises EConvertError for a row of too few fields or a kind other than 0 or 1.
  explicit TJMXXYHCodeDict(const TCodeDictFile& file);

  QString GetJMSXList(int32_t kind, const QString& sdxm) override;
  QString GetJMXZList(int32_t kind, const QString& sdxm, const QString& jmsx) override;
  QString GetJMSXCaption(const QString& jmsx) override;
  QString GetJMSXCode(const QString& caption) override;
  QString GetJMXZCaption(int32_t kind, const QString& sdxm, const QString& jmsx, const QString& jmxz) override;
  QString GetJMXZCode(int32_t kind, const QString& sdxm, const QString& jmsx, const QString& caption) override;

 private:
  struct TNature {
    QString Code;
    QString Caption;
  };
  struct TMatter {
    int32_t Kind = 0;
    QString Code;
    QString Caption;
    QSet<QString> Items;  // empty: any income item
    QList<TNature> Natures;
  };
  // The matter when it is allowed for the kind and income item; none otherwise.
  const TMatter* Allowed(int32_t kind, const QString& sdxm, const QString& jmsx) const;

  QList<TMatter> FMatters;  // in file order
  QHash<QString, qsizetype> FIndex;
};
