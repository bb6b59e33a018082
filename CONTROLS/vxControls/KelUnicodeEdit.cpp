/*
 * Passes password characters below 256 on unchanged, others as an asterisk.
 */
#include "KelUnicodeEdit.h"

void TKelUnicodeEdit::SetPasswordChar(QChar c) { TKelEdit::SetPasswordChar(c.unicode() >= 256 ? QLatin1Char('*') : c); }
