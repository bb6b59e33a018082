#pragma once

// The files of a resident declaration: the main report of the month (the
// agent's head, its totals and a row per person and income item), written
// as UTF-8 XML the same way every time for the same data, the schedules
// beside it, and the package <WYSBH>.zip that carries them to the tax office.

#include <QByteArray>
#include <QString>
#include <QStringList>

class IKel_DeclareInfo;

// The main report of the record's month; raises Exception when it cannot be read.
QByteArray YKYJMainReport(IKel_DeclareInfo& info);

// True when the declaration number may name a file: digits, letters, "_" and "-".
bool IsFileSafeWYSBH(const QString& wysbh);

// Writes the package of the record into the folder and gives its path;
// raises Exception when it cannot.
QString WriteYKYJPackage(IKel_DeclareInfo& info, const QString& folder);

// The schedules' refusals of the month ("yyyyMM"), a text per schedule that
// does not pass (YKYJDeclareSchedules.cpp).
QStringList YKYJScheduleProblems(const QString& month);

// Writes the relief, health and pension schedules of the record that hold
// rows into the folder (JMSXFB.xml, SYJKBXFB.xml, SYYLBXFB.xml) and gives
// their paths; raises Exception when one cannot be written.
QStringList WriteYKYJSchedules(IKel_DeclareInfo& info, const QString& folder);
