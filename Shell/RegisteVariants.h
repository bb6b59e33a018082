#pragma once

// The four ways a withholding agent is registered, shared by the first-run
// wizard's base-information page and the new-company dialogs: which way
// the installation takes, the input each way checks (with its messages and
// the field to focus), and how the input fills the registration record.
//
// A way's row lives in the table of RegisteVariants.cpp; its fields are
// laid out by TRegisteFields (RegisteFields.h); its extra steps after a
// registration by the page or the dialog that registered.

#include "Business/Senior/Dunmere/f_DKDJCompanyMgrIntf.h"

#include <QString>

#include <optional>

enum TRegisteVariant : uint8_t {
  rvSTD,   // by the taxpayer number, network or media declaration
  rvSBMM,  // by the number and the declaration password
  rvSH,    // region 31: certificate, declaration password or media
  rvZJ,    // region 33: by the online-tax user name and password
};

// The modes of a variant that offers a choice (STD: network, media).
enum TRegisteMode : uint8_t {
  rmNetwork = 0,   // STD network; SH certificate
  rmPassword = 1,  // SH declaration password
  rmMedia = 2,     // STD and SH media
};

enum TRegisteField : uint8_t { rfNumber, rfConfirmation, rfName, rfPassword, rfAccount };

// What the user typed, trimmed where the checks trim; a placeholder shown
// in an edit is already read as empty.
struct TRegisteInput {
  TRegisteMode Mode = rmNetwork;
  QString Account;       // SH: the online account; ZJ: the online-tax user name
  QString Number;        // the taxpayer number
  QString Confirmation;  // the number typed again
  QString Name;          // the taxpayer name (media mode)
  QString Password;      // SBMM: declaration password; SH: private-key password; ZJ: online-tax password
};

struct TRegisteRefusal {
  QString Message;
  TRegisteField Field;
};

// Who checks: the wizard's page or the new-company dialog (they differ in
// the region-31 certificate mode).
enum TRegisteCaller : uint8_t { rcWizard, rcDialog };

// The variant of this installation: the declaration password when the
// system configuration asks for it, else by the region code.
TRegisteVariant InstalledRegisteVariant();

// The variant's checks, in their order; nothing when the input passes. The
// region-31 certificate mode ends with the certificate check, which asks
// the regional certificate manager.
std::optional<TRegisteRefusal> CheckRegisteInput(TRegisteVariant variant, TRegisteCaller caller,
                                                 const TRegisteInput& input);

// Fills a fresh registration record from the input as the variant says.
void FillRegisteInfo(TRegisteVariant variant, TRegisteCaller caller, const TRegisteInput& input,
                     IDKDJRegisteInfo& info);

// The region-31 number taken from the account: up to the first "-".
QString NumberFromAccount(const QString& account);
// Whether a variant offers the media or network choice.
bool HasModeChoice(TRegisteVariant variant);
