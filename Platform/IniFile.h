#pragma once

// The class library's ini file: sections of "key=value" lines, read and
// written in place. Keys keep their file order; section and key names are
// compared without regard to case. Text is UTF-8.

#include "PlatformExport.h"

#include <QString>
#include <QStringList>

class PLATFORM_API TIniFile {
 public:
  explicit TIniFile(QString fileName) : FFileName(std::move(fileName)) {}

  const QString& FileName() const { return FFileName; }
  // The keys of a section in file order; none when the file or section is missing.
  QStringList ReadSection(const QString& section) const;
  QString ReadString(const QString& section, const QString& key, const QString& defaultValue) const;
  // Replaces the key's value or appends the key (and the section); raises
  // when the file cannot be written.
  void WriteString(const QString& section, const QString& key, const QString& value);

 private:
  QString FFileName;
};

// The drive of the system folder: "<data root>/SystemDrive/", not created.
PLATFORM_API QString SystemDriveRoot();
