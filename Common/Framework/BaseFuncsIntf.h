#pragma once

// The host's base functions: parameter texts, identifiers, temporary files,
// comparison, formatting and rounding, XML escaping, file enciphering and zip
// packing.

#include "DataSetIntf.h"

#include "Platform/DateTime.h"
#include "Platform/IntfPtr.h"

#include <QString>

#include <cstdint>

class IBaseFuncs : public virtual IInterface {
 public:
  BREVIK_INTERFACE(IInterface, "{D5316A9B-D4F8-4416-9E58-8C82FBBF2141}")

  // Parameter texts: pairs "KEY=value;" in which a value writes "=" as "&eq%"
  // and ";" as "&lim%". Keys are compared without regard to case.
  // Sets the key's value, appending the pair when the key is absent.
  virtual void SetParamValue(QString& params, const QString& key, const QString& value) = 0;
  // The key's value with the escapes undone; empty when the key is absent.
  virtual QString GetParamValue(const QString& params, const QString& key) = 0;
  virtual bool HasParam(const QString& params, const QString& key) = 0;
  virtual void DeleteParam(QString& params, const QString& key) = 0;

  // A new unique identifier: 32 upper-case hexadecimal digits.
  virtual QString NewID() = 0;
  // A new serial text: the local time "yyyyMMddhhmmsszzz" and a three-digit
  // counter, increasing within the process.
  virtual QString NewSerialNo() = 0;
  // A new empty file in the temporary folder with the extension (".~tmp" or
  // "~tmp"), created so that no other caller gets the same name; its full path.
  virtual QString GetTempFileName(const QString& extension) = 0;
  // A new empty in-memory data set, handed to the report printer.
  virtual IntfPtr<IDataSet> NewDataSet() = 0;

  // Comparisons answer a negative number, 0 or a positive number.
  // Texts without regard to case.
  virtual int32_t CompareText(const QString& a, const QString& b) = 0;
  // Numbers written as text; a text that is no number counts as 0.
  virtual int32_t CompareNumber(const QString& a, const QString& b) = 0;
  // Employee numbers: numerically when both are whole numbers, else as texts.
  virtual int32_t CompareGH(const QString& a, const QString& b) = 0;
  // Rates, with or without a trailing "%".
  virtual int32_t CompareRate(const QString& a, const QString& b) = 0;

  // Date texts: "yyyyMM", "yyyyMMdd", "yyyy-MM-dd", "yyyy-MM", "yyyy/M/d",
  // "yyyy.M.d" and the forms with 年, 月 and 日, each with an optional time
  // "hh:mm[:ss]"; a month alone is its first day.
  // The date of a text in a format of the class library ("yyyy年MM月");
  // empty for text that is no date.
  virtual QString FormatDate(const QString& dateText, const QString& pattern) = 0;
  // 0 for empty text or text that is no date.
  virtual TDateTime StrToDate(const QString& text) = 0;
  virtual TDateTime StrToDateDef(const QString& text, TDateTime defaultValue) = 0;
  // Raises EConvertError for text that is no date.
  virtual TDateTime ConvertToDate(const QString& text) = 0;
  // The first and the last day of a month "yyyyMM"; raise EConvertError for
  // text that is no month.
  virtual TDateTime PeriodStart(const QString& month) = 0;
  virtual TDateTime PeriodEnd(const QString& month) = 0;
  // The income month that belongs to a calendar month "yyyyMM": the month before it.
  virtual QString GetCurrentIncomeMonth(const QString& calendarMonth) = 0;

  // Rounds half away from zero at the given number of decimals, on the
  // value's shortest decimal form (2.675 gives 2.68).
  virtual double RoundTo(int32_t digits, double value) = 0;
  // The value rounded as RoundTo does, as the shortest text that reads back
  // as it: no trailing zeros, no decimal point for a whole number (3 gives
  // "3", 2.675 "2.68"), "." as decimal point and no thousands separators.
  virtual QString RoundToText(int32_t digits, double value) = 0;
  // The value rounded and written with exactly that many decimals, "." as
  // decimal point and no thousands separators.
  virtual QString FormatFloat(int32_t digits, double value) = 0;
  // "1" for true, "0" for false; "1", "TRUE", "Y" and "是" read as true.
  virtual QString BoolToText(bool value) = 0;
  virtual bool TextToBool(const QString& text) = 0;

  // "&", "<", ">", '"' and "'" as their predefined XML entities.
  virtual QString XmlEscape(const QString& text) = 0;

  // File enciphering with a key; mode 1 deletes the source after success,
  // mode 0 keeps it. On failure no target is left.
  virtual bool EncryptFile(const QString& source, const QString& target, int32_t mode, const QString& key) = 0;
  virtual bool DecryptFile(const QString& source, const QString& target, int32_t mode, const QString& key) = 0;

  // Packs the files of a list (paths separated by line breaks) into a new zip
  // file, each under its own name. False when a file is missing or the zip
  // cannot be written; no zip is left then.
  virtual bool CompressFile(const QString& fileList, const QString& zipPath) = 0;
  // Unpacks every entry of a zip file into the target folder (created when
  // missing); fileList receives the unpacked paths, one a line. An entry with
  // an absolute path or a ".." step refuses the whole package before anything
  // is written.
  virtual bool DecompressFile(const QString& zipPath, const QString& targetFolder, QString& fileList) = 0;
  // The text of the last failure of the file operations above.
  virtual QString GetLastError() = 0;

  // Makes room for a file to be written: an existing file of that name is
  // renamed aside. False when that fails.
  virtual bool PrepareFilePath(QString& fileName) = 0;
  // True when another program holds the file open for writing (a lock on it).
  virtual bool IsFileInUse(const QString& fileName) = 0;
  // False when the file cannot be written: its folder is missing or
  // read-only, or the file is read-only or no file. A file another program
  // holds is not refused here: callers ask IsFileInUse first and say so.
  virtual bool CanWriteFile(const QString& fileName) = 0;
  // True when the file may be written under its name: its folder exists and
  // can be written, and an existing file of the name is moved aside (or the
  // name becomes the first free "name(n).ext", as PrepareFilePath does), so
  // that nothing is overwritten. False with the reason in GetLastError.
  virtual bool ConfirmSaveFile(QString& fileName) = 0;

  // An ini value; the default when the file, section or key is missing.
  virtual QString ReadIniValue(const QString& fileName, const QString& section, const QString& key,
                               const QString& defaultValue) = 0;
  // Writes one value, creating the file.
  virtual void WriteIniValue(const QString& fileName, const QString& section, const QString& key,
                             const QString& value) = 0;

  // Checks of entered texts.
  virtual bool IsMobileNumber(const QString& text) = 0;
  virtual bool IsAlphaNumeric(const QString& text) = 0;
  virtual bool IsDepartmentCode(const QString& text) = 0;
  // Brings a region code to the form the region dictionary is keyed by: the
  // code becomes its first `length` digits, padded with "0"; the normalised
  // code is that code (kind 0) or the six digits of the national table
  // (kind 1). Both are empty for a code that is not made of digits.
  virtual void NormaliseRegionCode(QString& code, int32_t length, QString& normalised, int32_t kind) = 0;

  // The IPv4 addresses of this machine's network interfaces, comma-separated.
  virtual QString GetIPAddress() = 0;

  // Stops every process of the current user whose program file has the name
  // (a trailing ".exe" is not part of it); the number stopped.
  virtual int32_t KillProcess(const QString& fileName) = 0;
  // Starts the program of a command line (the program, then its arguments,
  // split as a command line without a shell reading it); the show mode is
  // the window's and not used here. False with the reason in GetLastError.
  virtual bool ExecuteCommand(const QString& commandLine, int32_t showMode) = 0;
};
