#pragma once

// What the payroll program's stand-in shares between its commands: the
// loaded gateway library, the client manager, and sending one request.

#include "Gateway/KHDManagerIntf.h"

#include "Platform/Windows.h"

#include <QString>
#include <QStringList>

struct TDriver {
  HMODULE Library = nullptr;
  TPellardExportProc Init = nullptr;
  TPellardExportProc Un = nullptr;
  QString AccessKey;
  bool HasKey = false;
  IKel_KHD_Manager* Manager = nullptr;  // while the client is started
};

void PrintLine(const QString& text);
// Prints the reason on standard error; 2.
int Fail(const QString& text);

// Starts the client and takes its manager; false with the reason printed.
bool StartClient(TDriver& driver);
void StopClient(TDriver& driver);
// The answer to one request, the key added ("khdId" 20 goes to HttpEvent).
QString SendRequest(TDriver& driver, const QString& request);

// The payroll mode (PayrollMonth.cpp): exit 0 when all was done, 2 with
// rejected entries, 1 on a failure.
QString PayrollUsage();
int RunSync(TDriver& driver, const QStringList& arguments);
int RunStatus(TDriver& driver, const QStringList& arguments);
int RunDeclarationFile(TDriver& driver, const QStringList& arguments);
int RunDeductions(TDriver& driver, const QStringList& arguments);
int RunRefreshDjxh(TDriver& driver, const QStringList& arguments);
