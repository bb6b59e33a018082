#pragma once

// The shell's start-up exports, through which the host starts the client:
// InitSubApp when it loads the client, ExtraInit for the login and the
// choice of the company, ShowFrmView for the home page and FreeDLLProc when
// it closes the client. The parameter buffer of ExtraInit and ShowFrmView
// is an array of pointers to narrow (UTF-8) texts; only the first is used,
// read and written back in place, at most kAppEntryBufferSize bytes with
// the closing zero.

#include "Platform/Windows.h"

#include <QString>

#include <cstdint>

#define KEL_APPENTRY_API extern "C" __attribute__((visibility("default")))

inline constexpr int kAppEntryBufferSize = 4096;

KEL_APPENTRY_API bool InitSubApp(HWND application, int32_t reserved);
KEL_APPENTRY_API void ExtraInit(HWND window, int32_t reserved, char** buffer);
KEL_APPENTRY_API bool ShowFrmView(HWND window, intptr_t value, char** buffer);
KEL_APPENTRY_API bool FreeDLLProc(int32_t reserved1, int32_t reserved2);
KEL_APPENTRY_API void AirInit(int32_t reserved1, int32_t reserved2, int32_t reserved3);

// The channel exports of the host's navigator (f_Kel_AppEntrySBFSB.cpp):
// the business-income channel's visibility, and the social-insurance-fee
// module's visibility and click. A visibility export sets
// "ChannelCanVisible" in the buffer and keeps the caller's other pairs.
KEL_APPENTRY_API void ShowSCJY_CL(HWND window, int32_t reserved, char** buffer);
KEL_APPENTRY_API void IsShowSBFSB_CL(HWND window, int32_t reserved, char** buffer);
KEL_APPENTRY_API void DoSBFSBClick(HWND window, int32_t reserved, char** buffer);

// The three-argument shape of the channel and tool-set exports.
using TChannelExportProc = void (*)(HWND, int32_t, char**);

// The buffer of an export: its text (at most kAppEntryBufferSize - 1 bytes),
// and a text written back in its place, cut on a whole character.
QString ReadAppEntryBuffer(char** buffer);
void WriteAppEntryBuffer(char** buffer, const QString& text);
// Answers a visibility export: "ChannelCanVisible" set in the buffer's text.
void AnswerChannelVisible(char** buffer, bool visible);

using TInitSubAppProc = bool (*)(HWND, int32_t);
using TExtraInitProc = void (*)(HWND, int32_t, char**);
using TShowFrmViewProc = bool (*)(HWND, intptr_t, char**);
using TFreeDLLProc = bool (*)(int32_t, int32_t);

// Told by the company manager when a login has finished: posts message 1044
// to the sub-application's main window. 0, or -1 after an exception.
int32_t OnLoginedEvent(QString& message);

// A view of the login road goes (from its destructor): the company manager
// lets go of it when it was handed over.
class TComponent;
void ForgetLoginView(TComponent* view);

// Set while the user switches to another company; cleared by the home page
// once it has refreshed after the login.
extern bool gCompanySwitching;
