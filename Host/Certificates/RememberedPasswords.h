#pragma once

// The remembered certificate passwords, one file per withholding agent in
// certs/remembered/ under the data root (owner-only), each enciphered with
// AES-256-GCM under a random key made on first use in config/SHCA.key
// (owner-only). The agent's id is bound into each file, so a file copied to
// another agent does not open. Nothing here is logged.

#include <QString>

#include <cstdint>

// Keeps the password for the agent; false when it could not be written.
bool RememberPassword(int32_t kjywrId, const QString& password);
// The agent's password; empty when none is kept or the file does not open.
QString RememberedPassword(int32_t kjywrId);
void ForgetPassword(int32_t kjywrId);
