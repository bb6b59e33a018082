/*
 * Offers the host's helper functions behind the IBaseFuncs interface, with the rounding rule as a
 * free function for code that does not hold the object. The object's one data member is the last
 * error text, so results and errors of file work belong to the shared instance, not to a caller.
 * Where a method takes a QString by plain reference, it writes its result into the caller's text,
 * as with parameter lists and file names.
 */
#pragma once

#include "HostSingleton.h"

#include "Common/Framework/BaseFuncsIntf.h"
#include "Platform/InterfacedObject.h"

// The host's base functions; one instance, shared by the global-access
// service and the factory's named instance "Default".
class TBaseFuncs final : public TInterfaced<TInterfacedObject, IBaseFuncs> {
 public:
  // Detaches itself from the holder, so that the holder does not keep pointing at a destroyed
  // instance.
  ~TBaseFuncs() override { THostSingleton<TBaseFuncs>::Detach(this); }

  void SetParamValue(QString& params, const QString& key, const QString& value) override;
  QString GetParamValue(const QString& params, const QString& key) override;
  bool HasParam(const QString& params, const QString& key) override;
  void DeleteParam(QString& params, const QString& key) override;

  QString NewID() override;
  QString NewSerialNo() override;
  QString GetTempFileName(const QString& extension) override;
  IntfPtr<IDataSet> NewDataSet() override;

  // The four comparisons give exactly -1, 0 or 1.
  int32_t CompareText(const QString& a, const QString& b) override;
  int32_t CompareNumber(const QString& a, const QString& b) override;
  int32_t CompareGH(const QString& a, const QString& b) override;
  int32_t CompareRate(const QString& a, const QString& b) override;

  QString FormatDate(const QString& dateText, const QString& pattern) override;
  // An unreadable text gives date zero, which looks the same as a text that means that date. Use
  // ConvertToDate where the difference matters, since it throws.
  TDateTime StrToDate(const QString& text) override { return StrToDateDef(text, TDateTime(0)); }
  TDateTime StrToDateDef(const QString& text, TDateTime defaultValue) override;
  TDateTime ConvertToDate(const QString& text) override;
  TDateTime PeriodStart(const QString& month) override;
  TDateTime PeriodEnd(const QString& month) override;
  QString GetCurrentIncomeMonth(const QString& calendarMonth) override;

  // The digits come first here, the value second; RoundHalfAwayFromZero takes them the other way
  // round.
  double RoundTo(int32_t digits, double value) override;
  QString RoundToText(int32_t digits, double value) override;
  QString FormatFloat(int32_t digits, double value) override;
  // TextToBool reads both texts back to the same value.
  QString BoolToText(bool value) override { return value ? QStringLiteral("1") : QStringLiteral("0"); }
  bool TextToBool(const QString& text) override;

  QString XmlEscape(const QString& text) override;

  bool EncryptFile(const QString& source, const QString& target, int32_t mode, const QString& key) override;
  bool DecryptFile(const QString& source, const QString& target, int32_t mode, const QString& key) override;
  bool CompressFile(const QString& fileList, const QString& zipPath) override;
  // The files come back one path per line, the form in which CompressFile takes its list.
  bool DecompressFile(const QString& zipPath, const QString& targetFolder, QString& fileList) override;
  QString GetLastError() override { return FLastError; }

  bool PrepareFilePath(QString& fileName) override;
  // False also covers a file that could not be opened, so it does not prove that the file exists
  // or can be written.
  bool IsFileInUse(const QString& fileName) override;
  bool CanWriteFile(const QString& fileName) override;
  bool ConfirmSaveFile(QString& fileName) override;

  QString ReadIniValue(const QString& fileName, const QString& section, const QString& key,
                       const QString& defaultValue) override;
  void WriteIniValue(const QString& fileName, const QString& section, const QString& key,
                     const QString& value) override;

  bool IsMobileNumber(const QString& text) override;
  bool IsAlphaNumeric(const QString& text) override;
  bool IsDepartmentCode(const QString& text) override;
  // BaseFuncsRegion.cpp
  void NormaliseRegionCode(QString& code, int32_t length, QString& normalised, int32_t kind) override;

  QString GetIPAddress() override;

  int32_t KillProcess(const QString& fileName) override;
  bool ExecuteCommand(const QString& commandLine, int32_t showMode) override;

 private:
  using TFileCipher = bool (*)(const QString& source, const QString& target, const QString& key, bool deleteSource);
  // The shared frame of EncryptFile and DecryptFile. The failure text is UTF-8 and holds %1 for
  // the source path.
  bool RunCipher(TFileCipher cipher, const QString& source, const QString& target, int32_t mode, const QString& key,
                 const char* failure);

  // Describes the latest file operation only; a later successful one leaves it empty.
  QString FLastError;
};

// Rounds half away from zero at digits decimals, on the value's shortest
// decimal form of 15 significant digits.
double RoundHalfAwayFromZero(double value, int digits);
