/*
 * Carries a form's modal show and its release to the user-interface thread, or does them directly
 * when already there.
 */
#include "ShellFormThreads.h"

TModalResult ShowShellFormModal(TCustomForm* form, TModalResult (*show)(TCustomForm*)) {
  if (IsUIThread()) return show(form);
  // Lives on the caller's stack, which works because the caller waits until the work has run.
  struct TJob {
    TCustomForm* Form;
    TModalResult (*Show)(TCustomForm*);
  } job{form, show};
  return static_cast<TModalResult>(RunOnUIThread(
      [](void* data) -> intptr_t {
        auto* j = static_cast<TJob*>(data);
        return j->Show(j->Form);
      },
      &job));
}

void FreeShellForm(TCustomForm* form) {
  if (!form) return;
  if (IsUIThread()) {
    FreeObject(form);
    return;
  }
  RunOnUIThread(
      [](void* data) -> intptr_t {
        FreeObject(static_cast<TCustomForm*>(data));
        return 0;
      },
      form);
}
