#pragma once

// The one message queue of the process. Messages posted from any thread
// are handled on the user-interface thread in the order they were posted;
// a message sent from another thread is handled there too, before waiting
// posted ones, and the sender waits for its result. Timers post WM_TIMER.

#include "Messages.h"
#include "Platform/PlatformExport.h"

// Queues a message for the window; false when the handle is no window or there is no queue.
PLATFORM_API bool PostMessage(HWND handle, UINT msg, WPARAM wParam, LPARAM lParam);
// Runs the window's procedure for the message and returns its result (0 when the handle is no window).
PLATFORM_API LRESULT SendMessage(HWND handle, UINT msg, WPARAM wParam, LPARAM lParam);
// Starts (or restarts) timer id of the window; WM_TIMER arrives every interval. 0 on failure.
PLATFORM_API uintptr_t SetTimer(HWND handle, uintptr_t id, UINT intervalMs);
PLATFORM_API bool KillTimer(HWND handle, uintptr_t id);
// Stops every timer of a window (when the window goes away).
PLATFORM_API void KillWindowTimers(HWND handle);

// The thread the forms live on: the thread of the application object.
PLATFORM_API bool IsUIThread();
// Handles every message waiting now, and returns.
PLATFORM_API void ProcessMessages();
// Waits for at least one message and handles what is waiting.
PLATFORM_API void HandleMessage();
