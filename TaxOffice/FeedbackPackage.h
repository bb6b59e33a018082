#pragma once

// The files of a "6022" answer: the head file and the feedback package, a zip
// named <digest>_<WYSBH>.zip that holds one XML business file with either the
// declaration result ("sbfkbody") or the void result ("zffk").

#include "ZipPackage.h"

#include <QString>

struct TDeclarationResult {
  QString wysbh;
  int sfcg = 0;
  QString fkxx;
};

struct TVoidResult {
  QString wysbh;
  QString zfpch;
  int sfcg = 0;
  QString fkxx;
};

TZipEntry FeedbackHeadFile(const QString& wysbh, const QString& businessCode);
TZipEntry DeclarationResultPackage(const TDeclarationResult& result);
TZipEntry VoidResultPackage(const TVoidResult& result);
