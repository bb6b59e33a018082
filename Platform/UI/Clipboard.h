#pragma once

// The system clipboard's text, as the class library's clipboard object offers it.

#include "Platform/PlatformExport.h"

#include <QString>

class PLATFORM_API TClipboard {
 public:
  QString AsText() const;
  void SetAsText(const QString& text);
};

// The process's clipboard object.
PLATFORM_API TClipboard* Clipboard();
