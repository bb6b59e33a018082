#pragma once

// An installation of a test's own, laid out again from the staged one, so
// that a test can take files away without touching what other tests use.

#include <QString>
#include <QStringList>

// Lays the staged installation out under the folder: its files as hard
// links (copies where the folder is on another disk), less the files named
// by their path inside the installation. False when a file cannot be laid.
bool LayOutInstallation(const QString& stage, const QString& target, const QStringList& leftOut = {});
