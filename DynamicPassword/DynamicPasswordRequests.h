#pragma once

// The three requests of the dynamic-password dialog through the host's JSON
// channel: "J040" sends a dynamic password to the agent, "J041" checks it
// together with the online-filing password, "J076" tells whether the
// agent's filing password is still the initial one. And the countdown rule
// of the request button.

#include <QString>

#include <cstdint>

// "J040" for the current agent; false with the channel's or the office's
// text in message.
bool GetDTMM(QString& message);
// "J041" with the typed code and filing password; on success the token of
// "data" goes to the certificate manager when it works with tokens.
bool VerifyDTMM(const QString& code, const QString& password, QString& message);
// True while the agent's filing password is the initial one. Asks "J076"
// only while the agent's setting "DTMM" is not "1"; an answer "N" stores "1".
bool GetIsCSMM();

// The milliseconds from the stored tick count to the current one, across a
// wrap of the 32-bit count.
uint32_t DtmmElapsedMs(uint32_t storedTick, uint32_t currentTick);
// The seconds left of the countdown: seconds less the elapsed seconds, to
// the nearest whole number (halves to even).
int32_t DtmmRemainingSeconds(int32_t seconds, uint32_t storedTick, uint32_t currentTick);
