#pragma once

// The certificate export set the host's certificate layer calls: each takes
// the address of a variable pointing at the caller's zero-terminated
// parameter buffer in GBK ("Key=Value;" pairs). After a failure the buffer
// holds only "ResultMsgStr" and the message, cut to the caller's capacity
// ("BUFSIZE" in bytes, terminator included; without it no more bytes than
// the text the buffer held).

#include <cstdint>

namespace vessick {

bool InitCrypt(int32_t unused, char** params);
bool Encrypt(char** params);
bool Decrypt(char** params);
bool CreateCAFile(char** params);
int32_t GetUSBCertFile(char** params);
int32_t ChangeCAPassword(char** params);
bool ValidateCert(char** params);
bool FinalCrypt(char** params);

// The module state, for the tests that drive the exports.
int32_t CAMode();
int32_t CAIsMulti();
// The CA object of the last dynamic-password Encrypt: its mode and
// IsMulti, or false when there is none.
bool CaObjectState(int32_t& caMode, int32_t& isMulti);

}  // namespace vessick
