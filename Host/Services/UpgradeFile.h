#pragma once

// The upgrade file of the database-upgrade service, after decipherment:
//
//   <DBUpgrade product="..."><Steps><Step id="1" version="V3.1.0001"><Sql>...</Sql></Step>...</Steps>
//   <Signature>base64 of the Ed25519 signature</Signature></DBUpgrade>
//
// The signature covers the exact bytes from "<Steps>" to "</Steps>", so only
// what the holder of the signing key wrote ever runs.

#include <QByteArray>
#include <QString>

#include <vector>

struct TUpgradeStep {
  QString id;
  QString version;
  QString sql;
};

// The signed part of a file: the bytes of its one Steps element; empty when
// the file has none or more than one.
QByteArray SignedUpgradeSteps(const QByteArray& file);

// The text of the Signature element after the steps, decoded; empty when absent.
QByteArray UpgradeSignature(const QByteArray& file);

// True when signature is the Ed25519 signature of data under the raw 32-byte key.
bool VerifyUpgradeSignature(const QByteArray& data, const QByteArray& signature, const QByteArray& publicKey);

// The steps of the signed part, in their order; raises EXmlError or
// Exception when they are not well formed or a step lacks its id or SQL.
std::vector<TUpgradeStep> ReadUpgradeSteps(const QByteArray& signedSteps);
