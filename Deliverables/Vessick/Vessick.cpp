// The Vessick plug-in library: the five entry points come with the framework;
// it registers no services. The host's certificate layer calls its
// certificate export set (DynamicPassword/CertificateExports.h).

#include "DynamicPassword/CertificateExports.h"

#define VESSICK_EXPORT extern "C" __attribute__((visibility("default")))

VESSICK_EXPORT bool InitCrypt(int32_t unused, char** params) { return vessick::InitCrypt(unused, params); }
VESSICK_EXPORT bool Encrypt(char** params) { return vessick::Encrypt(params); }
VESSICK_EXPORT bool Decrypt(char** params) { return vessick::Decrypt(params); }
VESSICK_EXPORT bool CreateCAFile(char** params) { return vessick::CreateCAFile(params); }
VESSICK_EXPORT int32_t GetUSBCertFile(char** params) { return vessick::GetUSBCertFile(params); }
VESSICK_EXPORT int32_t ChangeCAPassword(char** params) { return vessick::ChangeCAPassword(params); }
VESSICK_EXPORT bool ValidateCert(char** params) { return vessick::ValidateCert(params); }
VESSICK_EXPORT bool FinalCrypt(char** params) { return vessick::FinalCrypt(params); }
