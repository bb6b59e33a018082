// The tax office stand-in as a program of its own:
//   taxoffice [--port N] [--data FOLDER] [--deductions FILE] [--processing SECONDS]
//             [--bank DJXH:SFXYH=ANSWER]... [--bank-delay SECONDS]
// listens on 127.0.0.1 (port 0 picks a free one, which is printed) until it
// is interrupted or terminated, answering "J102" from the deductions fixture
// (TaxOffice/fixtures/deductions.json is a sample), holding a fresh
// resident declaration or void in processing for the seconds (0 unless
// given), the bank of each named account answering "success", "timeout" or
// "refuse:REASON", and asynchronous payments answered after the delay;
//   taxoffice [--data FOLDER] --media NSRSBH FILE
// writes the media file of the company (its assessed information) and ends;
//   taxoffice [--data FOLDER] --outbox NSRSBH
// prints the dynamic passwords sent for the taxpayer number and ends;
//   taxoffice [--data FOLDER] --pay-voucher DZSPHM
// pays the bank-side payment voucher at the bank counter and ends.

#include "TaxOfficeServer.h"

#include "Host/Services/NetProtocol.h"
#include "Platform/DataRoot.h"
#include "Platform/Exceptions.h"

#include <QFile>
#include <QString>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

int Usage() {
  std::fprintf(stderr,
               "usage: taxoffice [--port N] [--data FOLDER] [--deductions FILE] [--processing SECONDS] "
               "[--bank DJXH:SFXYH=success|timeout|refuse:REASON]... [--bank-delay SECONDS] | "
               "[--data FOLDER] --media NSRSBH FILE | [--data FOLDER] --outbox NSRSBH | "
               "[--data FOLDER] --pay-voucher DZSPHM\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  int port = kNetDefaultPort;
  QString data;
  QString mediaCode, mediaFile;
  QString outboxCode;
  QString counterVoucher;
  QString deductions;
  int processing = 0;
  int bankDelay = -1;
  struct TBankSetting {
    QString djxh, sfxyh;
    TBankAnswer answer;
  };
  std::vector<TBankSetting> banks;
  for (int i = 1; i < argc; ++i) {
    const bool hasValue = i + 1 < argc;
    if (std::strcmp(argv[i], "--port") == 0 && hasValue) {
      bool ok = false;
      port = QString::fromLocal8Bit(argv[++i]).toInt(&ok);
      if (!ok || port < 0 || port > 65535) return Usage();
    } else if (std::strcmp(argv[i], "--data") == 0 && hasValue) {
      data = QString::fromLocal8Bit(argv[++i]);
    } else if (std::strcmp(argv[i], "--deductions") == 0 && hasValue) {
      deductions = QString::fromLocal8Bit(argv[++i]);
    } else if (std::strcmp(argv[i], "--processing") == 0 && hasValue) {
      bool ok = false;
      processing = QString::fromLocal8Bit(argv[++i]).toInt(&ok);
      if (!ok || processing < 0 || processing > 86400) return Usage();
    } else if (std::strcmp(argv[i], "--bank") == 0 && hasValue) {
      const QString setting = QString::fromLocal8Bit(argv[++i]);
      const QString account = setting.section(QLatin1Char('='), 0, 0);
      const QString answer = setting.section(QLatin1Char('='), 1);
      TBankSetting bank{account.section(QLatin1Char(':'), 0, 0), account.section(QLatin1Char(':'), 1), {}};
      if (answer == QLatin1String("timeout"))
        bank.answer.kind = TBankAnswer::baTimeout;
      else if (answer.startsWith(QLatin1String("refuse")))
        bank.answer = {TBankAnswer::baRefuse, answer.section(QLatin1Char(':'), 1)};
      else if (answer != QLatin1String("success"))
        return Usage();
      if (bank.djxh.isEmpty() || bank.sfxyh.isEmpty()) return Usage();
      banks.push_back(bank);
    } else if (std::strcmp(argv[i], "--bank-delay") == 0 && hasValue) {
      bool ok = false;
      bankDelay = QString::fromLocal8Bit(argv[++i]).toInt(&ok);
      if (!ok || bankDelay < 0 || bankDelay > 86400) return Usage();
    } else if (std::strcmp(argv[i], "--media") == 0 && i + 2 < argc) {
      mediaCode = QString::fromLocal8Bit(argv[++i]);
      mediaFile = QString::fromLocal8Bit(argv[++i]);
    } else if (std::strcmp(argv[i], "--outbox") == 0 && hasValue) {
      outboxCode = QString::fromLocal8Bit(argv[++i]);
    } else if (std::strcmp(argv[i], "--pay-voucher") == 0 && hasValue) {
      counterVoucher = QString::fromLocal8Bit(argv[++i]);
    } else {
      return Usage();
    }
  }
  if (data.isEmpty()) data = DataFolder(QStringLiteral("TaxOffice"));
  if (!outboxCode.isEmpty()) {
    // The dynamic passwords the office sent for the taxpayer number, one a line.
    try {
      for (const QString& code : TTaxOffice(data).DynamicPasswordOutbox(outboxCode))
        std::printf("%s\n", code.toLocal8Bit().constData());
    } catch (...) {
      std::fprintf(stderr, "taxoffice: %s\n", ExceptionMessage(std::current_exception()).toLocal8Bit().constData());
      return 1;
    }
    return 0;
  }
  if (!counterVoucher.isEmpty()) {
    try {
      if (!TTaxOffice(data).PayVoucherAtCounter(counterVoucher))
        throw Exception(QStringLiteral("缴税凭证[%1]不存在或不能缴款。").arg(counterVoucher));
    } catch (...) {
      std::fprintf(stderr, "taxoffice: %s\n", ExceptionMessage(std::current_exception()).toLocal8Bit().constData());
      return 1;
    }
    return 0;
  }
  if (!mediaCode.isEmpty()) {
    try {
      const QByteArray media = TTaxOffice(data).MediaFile(mediaCode);
      QFile out(mediaFile);
      if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(media) != media.size())
        throw Exception(QStringLiteral("无法写入%1。").arg(mediaFile));
    } catch (...) {
      std::fprintf(stderr, "taxoffice: %s\n", ExceptionMessage(std::current_exception()).toLocal8Bit().constData());
      return 1;
    }
    return 0;
  }

  // The signals are waited for, not handled, so that the server stops in order.
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGINT);
  sigaddset(&signals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);

  try {
    TTaxOfficeServer server(data);
    server.Office().SetResidentProcessingSeconds(processing);
    for (const TBankSetting& bank : banks) server.Office().SetBankAnswer(bank.djxh, bank.sfxyh, bank.answer);
    if (bankDelay >= 0) server.Office().SetBankAnswerDelay(bankDelay);
    if (!deductions.isEmpty()) {
      QFile fixture(deductions);
      if (!fixture.open(QIODevice::ReadOnly)) throw Exception(QStringLiteral("无法读取%1。").arg(deductions));
      server.Office().SetDeductionFixture(QString::fromUtf8(fixture.readAll()));
    }
    const int bound = server.Start(port);
    std::printf("taxoffice: listening on 127.0.0.1:%d, data in %s\n", bound, data.toLocal8Bit().constData());
    std::fflush(stdout);
    int received = 0;
    sigwait(&signals, &received);
    server.Stop();
  } catch (...) {
    std::fprintf(stderr, "taxoffice: %s\n", ExceptionMessage(std::current_exception()).toLocal8Bit().constData());
    return 1;
  }
  return 0;
}
