#pragma once

// Shell forms can be made, shown modally and freed from any thread: off
// the user-interface thread the work runs there, through the host's main
// frame, and the caller waits for it. Without a main frame nothing runs.

#include "HostGlue.h"

#include "Platform/UI/Form.h"
#include "Platform/UI/MessageQueue.h"

// The finished form, or nothing when the work could not run on the user-interface thread.
template <class F>
F* CreateShellForm(TComponent* owner) {
  if (IsUIThread()) return CreateForm<F>(owner);
  struct TJob {
    TComponent* Owner;
    F* Form = nullptr;
  } job{owner};
  const intptr_t done = RunOnUIThread(
      [](void* data) -> intptr_t {
        auto* j = static_cast<TJob*>(data);
        j->Form = CreateForm<F>(j->Owner);
        return 1;
      },
      &job);
  return done == 1 ? job.Form : nullptr;
}

// The form's modal result; -1 when it could not be shown on the user-interface thread.
TModalResult ShowShellFormModal(TCustomForm* form, TModalResult (*show)(TCustomForm*));

void FreeShellForm(TCustomForm* form);
