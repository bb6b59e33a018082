#pragma once

// Zip packages of the tax office, read from and written to memory. What is
// read comes from outside: entry names that are no safe, portable paths
// (PortableZipEntryPath) refuse the whole package, and counts and sizes are
// bounded.

#include <QByteArray>
#include <QString>

#include <vector>

struct TZipEntry {
  QString name;
  QByteArray data;
};

struct TZipLimits {
  int maxEntries = 16;
  qint64 maxEntrySize = 64LL * 1024 * 1024;
  qint64 maxTotalSize = 128LL * 1024 * 1024;
};

// The entries of a package in their order, folder entries left out. Raises
// ETaxOfficeRefusal with the reason when the package is unreadable, damaged,
// names an unsafe path or exceeds the limits.
std::vector<TZipEntry> ReadZip(const QByteArray& package, const TZipLimits& limits = {});

// A package of the entries, each deflated under its name.
QByteArray WriteZip(const std::vector<TZipEntry>& entries);
