#pragma once

// The host's message centre: the current company's notices of the tax
// office, listed newest first in a page of the frame, unread ones marked.
// Its functions: "M9300-12-01-01-00" refreshes the list and the count of the
// navigator's "Kel-ERVNU-MESSAGE"; "M9300-12-01-02-00" lists the notices of
// a type ("xxlx"; every type without it, as the navigator's entry does);
// "M9300-12-01-04-00" shows one notice ("bt", "sj", and the text "nr" of
// "ywkzzd", else the whole text) and marks it ("id") read.

#include "Platform/UI/Form.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/ListBox.h"
#include "Platform/UI/Panel.h"

#include <QList>

class Tfrm_MainFrame;

class Tfrm_MessageCentre : public TForm {
 public:
  explicit Tfrm_MessageCentre(TComponent* owner);

  // Reads the notices of the type again (empty: every type).
  void Reload(const QString& type);
  const QString& Type() const { return FType; }
  // Opens the notice of a line through the message centre's function.
  void OpenLine(int index);
  TListBox* List() const { return lstNotices; }

 private:
  struct TLine {
    int32_t ID;
    QString Title, Time, Extension;
  };
  TPanel* pnlTitle;
  TLabel* lblTitle;
  TListBox* lstNotices;
  QString FType;
  QList<TLine> FLines;
};

// The functions and the navigator entry of the message centre, in the frame.
void RegisterMessageCentre(Tfrm_MainFrame* frame);
