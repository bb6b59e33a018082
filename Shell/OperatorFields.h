#pragma once

// The tax officer's fields as the operator dialog and the wizard's
// operator page both ask for them, and their one save: the checks with
// their messages, the operator manager's own verification and its save.

#include "ShellEdit.h"

#include "CONTROLS/vxControls/KelComboBox.h"

struct TOperatorFields {
  TShellEdit* XM;
  TShellEdit* SJ;
  TShellEdit* GDDH;
  TKelComboBox* GW;
  TShellEdit* LXDZ;
};

// Checks the typed fields, hands them trimmed to the operator manager
// (marked as changed) and saves its record. A refusal shows its message in
// an information box, focuses its field and gives false; the manager's
// record is changed only by input that passed the checks.
bool SaveOperatorFields(const TOperatorFields& fields);
