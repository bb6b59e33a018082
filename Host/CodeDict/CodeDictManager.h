#pragma once

// The host's code-dictionary service: each member dictionary is read from its
// data file the first time it is asked for and kept for the process.

#include "CodeDict.h"

#include "Platform/InterfacedObject.h"

#include <QDateTime>
#include <QHash>
#include <QStringList>

#include <functional>
#include <vector>

class TSDXMParamCodeDict;

class TCodeDictManager final : public TInterfaced<TInterfacedObject, ICodeDictManager> {
 public:
  TCodeDictManager() = default;
  ~TCodeDictManager() override;

  IntfPtr<IZZLXCodeDict> GetZZLXCodeDict() override;
  IntfPtr<ISDXMCodeDict> GetSDXMCodeDict() override;
  // By the member's code: "ZZLX", "SDXM", "SL", "ZHCS", "SDXMPARAM",
  // "RZSGCYLX", "YXLZJZE", "HELPTEXT", "GJ" or "XZQH", without regard to case.
  IntfPtr<ICodeDict> GetCodeDictByCode(const QString& code) override;
  IntfPtr<ISLCodeDict> GetRateCodeDict() override;
  IntfPtr<IZHCSCodeDict> GetAmountCodeDict() override;
  IntfPtr<IListCodeDict> GetListCodeDict() override { return nullptr; }
  IntfPtr<ISDXMParamCodeDict> GetSDXMParamCodeDict() override;
  IntfPtr<IJMXXCodeDict> GetJMXXCodeDict() override;
  IntfPtr<ICountCodeDict> GetCountCodeDict() override { return nullptr; }
  IntfPtr<ITreeCodeDict> GetTreeCodeDict() override;
  IntfPtr<IRZSGCYLXCodeDict> GetRZSGCYLXCodeDict() override;
  IntfPtr<IYXLZJZECodeDict> GetYXLZJZECodeDict();
  // The countries and regions, by their numeric code.
  IntfPtr<ICodeDict> GetGJCodeDict();
  // The regions of installations, by their six-digit code; a code the file
  // does not have is named by its province.
  IntfPtr<ICodeDict> GetXZQHCodeDict();
  IntfPtr<IErrorInfo> GetErrorInfo() override;
  int32_t Refresh() override;
  IntfPtr<IHelpTextCodeDict> GetHelpTextCodeDict() override;
  // From the database: true when table PZB_NEW exists.
  bool GetRulesInPZBNew() override;
  // Loaded by its reader from the file it names.
  IntfPtr<IInterLigentMatchDict> GetInterLigentMatchDict() override;
  // The resident relief matters of the reduction file.
  IntfPtr<IJMXXYHCodeDict> GetJMXXYHCodeDict() override;
  // Its Prepare calls PrepareChangedFiles.
  IntfPtr<IHomePageCodeDict> GetHomePageCodeDict() override;
  // The members read from a file that changed (or came or went) since are
  // forgotten: each is read again when next asked for.
  void PrepareChangedFiles();

 private:
  // A member read once; a file that fails to load leaves it empty for good,
  // the reason logged.
  template <class T, class Make>
  IntfPtr<T> Member(IntfPtr<T>& member, bool& tried, const char* fileName, Make make);

  IntfPtr<TZHCSCodeDict> Amounts();

  // A data file as it was when members were read from it, and how to forget them.
  struct TReadFile {
    bool Existed = false;
    QDateTime Modified;
    qint64 Size = -1;
    std::vector<std::function<void()>> Forget;
  };
  QHash<QString, TReadFile> FReadFiles;

  IntfPtr<IZZLXCodeDict> FZZLX;
  IntfPtr<ISDXMCodeDict> FSDXM;
  IntfPtr<ISLCodeDict> FSL;
  IntfPtr<TZHCSCodeDict> FZHCS;
  IntfPtr<ISDXMParamCodeDict> FSDXMParam;
  IntfPtr<IRZSGCYLXCodeDict> FRZSGCYLX;
  IntfPtr<IYXLZJZECodeDict> FYXLZJZE;
  IntfPtr<IJMXXCodeDict> FJMXX;
  IntfPtr<ITreeCodeDict> FTree;
  IntfPtr<ICodeDict> FGJ;
  IntfPtr<IHelpTextCodeDict> FHelpText;
  IntfPtr<IInterLigentMatchDict> FMatchDict;
  IntfPtr<IJMXXYHCodeDict> FJMXXYH;
  bool FTriedJMXXYH = false;
  IntfPtr<ICodeDict> FXZQH;
  bool FTriedXZQH = false;
  IntfPtr<IErrorInfo> FErrorInfo;
  // The failures of the members read since the last refresh began.
  QStringList FLoadFailures;
  bool FTriedZZLX = false, FTriedSDXM = false, FTriedSL = false, FTriedZHCS = false, FTriedSDXMParam = false,
       FTriedRZSGCYLX = false, FTriedYXLZJZE = false, FTriedJMXX = false, FTriedTree = false, FTriedGJ = false,
       FTriedHelpText = false;
};

// Enters the code-dictionary service into the host class table.
void RegisterCodeDictClasses();
