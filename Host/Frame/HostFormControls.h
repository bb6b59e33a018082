#pragma once

// The labels and buttons of the host's own dialogs, placed on the form.

#include "Platform/UI/Button.h"
#include "Platform/UI/Form.h"
#include "Platform/UI/Label.h"

// A transparent, word-wrapped label of one line's height.
TLabel* NewFormLabel(TForm* form, const QString& name, const QString& caption, int left, int top, int width);
// A button 32 pixels high.
TButton* NewFormButton(TForm* form, const QString& name, const QString& caption, int left, int top, int width);
