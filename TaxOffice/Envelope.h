#pragma once

// The envelope ("technic") file that carries a declaration or a void request,
// and the request documents inside its body. Everything here comes from the
// sender: a file that does not have the expected shape is refused with
// ETaxOfficeRefusal and a reason the sender can act on.

#include <QByteArray>
#include <QMap>
#include <QString>

struct TEnvelope {
  // The head's elements (tran_id, channel_id, tran_seq, tran_date, tran_time).
  QMap<QString, QString> head;
  // The head's name and value pairs (jywysbh, nsrsbh, swjgdm, ...).
  QMap<QString, QString> expand;
  // The document that the body carries, as UTF-8.
  QByteArray body;
};

// The declaration request of an envelope of "6012".
struct TDeclarationRequest {
  QString jywysbh;
  QString djxh;
  int sblx = 0;
  QString sssqq;  // yyyy-mm-dd
  QString sssqz;
  // The zipped business files.
  QByteArray package;
};

// The void request of an envelope of "6047".
struct TVoidRequest {
  QString jywysbh;
  QString lrrDm;
};

TEnvelope ParseEnvelope(const QByteArray& file);
TDeclarationRequest ParseDeclarationRequest(const TEnvelope& envelope);
TVoidRequest ParseVoidRequest(const TEnvelope& envelope);
