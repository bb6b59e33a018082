#pragma once

// Feedback packages as the tax authority makes them: a zip named
// "<digest>_<WYSBH>.zip" holding XML business files.

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

using TPackageEntry = QPair<QByteArray, QByteArray>;  // entry name, content

// Writes the zip with the entries in order; its path.
QString WritePackage(const QString& folder, const QString& fileName, const QList<TPackageEntry>& entries);

QByteArray DeclarationResult(const QString& wysbh, int sfcg, const QString& fkxx);
QByteArray DeductionResult(const QString& wysbh, int sfcg, const QString& ykkhj, const QString& ykje);
QByteArray VoidResult(const QString& wysbh, const QString& zfpch, int sfcg, const QString& fkxx);
