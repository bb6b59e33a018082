#pragma once

// The drop-down of the search-as-you-type field: a borderless form laid
// exactly over its field, with an edit in the field's place and the list of
// matches below. It keeps the candidates with their pinyin-initial keys,
// filters them on every change of the edit, moves through the list with the
// arrow keys, chooses an entry into the field and shows the field's error
// text in a balloon (message 0x8101, posted to itself on showing).

#include "KelErrorHint.h"

#include "Platform/UI/Edit.h"
#include "Platform/UI/Form.h"
#include "Platform/UI/ListBox.h"

#include <QList>

inline constexpr UINT WM_SEARCHPOP_HINT = 0x8101;

class TIntelligentSearch;

// Candidates below this count get their keys computed; later ones match by their text.
inline constexpr int kMaxKeyedCandidates = 1000;

// ASCII letters upper-cased, every other character as it is.
QString UpperAscii(QStringView text);

class Tfrm_IntelligentSearchPop : public TForm {
 public:
  // The drop-down of one field; the field frees it.
  explicit Tfrm_IntelligentSearchPop(TIntelligentSearch* control);
  ~Tfrm_IntelligentSearchPop() override;

  TEdit* Edit;
  TListBox* lstListView;

  // A candidate with its key text computed from its text (only while fewer than 1000 candidates exist).
  void AddCandidate(const QString& text, TObject* object);
  // A candidate with the caller's key text.
  void AddCandidateEx(const QString& text, const QString& key, TObject* object);
  void ClearCandidates();
  int CandidateCount() const { return static_cast<int>(FCandidates.size()); }
  // The key text of a candidate (empty when it has none).
  QString CandidateKey(int index) const { return FCandidates.value(index).Key; }
  // The matches of the last filtering: text and object.
  TStrings* Matches() const { return FMatches.get(); }

  void FilterCandidates();
  void FillList();
  // Places the drop-down over its field inside the screen's work area.
  void PlaceDropDown();
  // Shows the drop-down for its field: the edit takes the field's text and the focus, the list is filled.
  void ShowFor();
  // Chooses the selected entry into the field and closes; nothing without a selection.
  void SelectCurrent();
  // Hides the drop-down and frees its balloon; backToField gives the field's form the activation again.
  void CloseUp(bool backToField = true);

  TIntelligentSearch* Control() const { return FControl; }
  // The field is going: the drop-down acts on nothing any more.
  void ForgetControl() { FControl = nullptr; }
  TKelErrorHint& Hint() { return FHint; }
  TControlMsgHint* Balloon() const { return FHint.Current(); }
  bool Arrowing() const { return FArrowing; }

 protected:
  void Paint() override;
  void Deactivate() override;
  void Dispatch(TMessage& message) override;

 private:
  struct TCandidate {
    QString Text;
    QString Key;
    TObject* Object = nullptr;
    // Upper-cased once, when added: filtering runs on every key stroke.
    QString UpperText;
    QString UpperKey;
  };

  void Append(const QString& text, const QString& key, TObject* object);
  void LayoutChildren();
  void HandleKey(uint16_t& key, bool inList);
  void MoveSelection(int step);
  void ShowBalloon();

  TIntelligentSearch* FControl;
  QList<TCandidate> FCandidates;
  std::unique_ptr<TStringList> FMatches;
  bool FArrowing = false;
  TKelErrorHint FHint;
};
