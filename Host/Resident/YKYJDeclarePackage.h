#pragma once

// The files of a resident declaration: the main report of the month (the
// agent's head, its totals and a row per person and income item), written
// as UTF-8 XML the same way every time for the same data, and the package
// <WYSBH>.zip that carries it to the tax office.

#include <QByteArray>
#include <QString>

class IKel_DeclareInfo;

// The main report of the record's month; raises Exception when it cannot be read.
QByteArray YKYJMainReport(IKel_DeclareInfo& info);

// True when the declaration number may name a file: digits, letters, "_" and "-".
bool IsFileSafeWYSBH(const QString& wysbh);

// Writes the package of the record into the folder and gives its path;
// raises Exception when it cannot.
QString WriteYKYJPackage(IKel_DeclareInfo& info, const QString& folder);
