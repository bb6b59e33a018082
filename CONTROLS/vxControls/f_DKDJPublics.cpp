/*
 * Gives forms their shared helpers: showing results and removing the files behind them, cleaning
 * file names, taking a text snapshot of the inputs, and stepping through a tree grid. Result files
 * are deleted only when they lie in the application's temp or work folder. The snapshot asks a
 * fixed list of control kinds in turn, and the tree functions all move through MoveTo. The JSON
 * and tree functions run inside Guarded with a failure value of -1 or false.
 */
#include "f_DKDJPublics.h"

#include "KelCheckBox.h"
#include "KelCustomComboBox.h"
#include "KelEdit.h"
#include "KelRadioButton.h"
#include "f_IntelligentSearch.h"
#include "f_VertListControl.h"
#include "vxXPDateEdit.h"

#include "Common/Framework/ErrorInfo.h"
#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/SubAppInfoIntf.h"
#include "Common/Framework/TraceHelpers.h"
#include "Common/Framework/UIServiceIntf.h"

#include "Platform/DateTimeText.h"
#include "Platform/Exceptions.h"
#include "Platform/Json.h"
#include "Platform/UI/Label.h"
#include "Platform/VirtualTrees/VirtualStringTree.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <functional>
#include <optional>

namespace {

const QString kSelectPrompt = QStringLiteral("－请选择－");
const QString kLineBreak = QStringLiteral("\r\n");
// Closes each contribution to a snapshot: no input control can hold it.
constexpr QChar kSnapshotSeparator(0x1F);

// --- result files

// True when the file lies, by its canonical path, inside the folder.
bool LiesInside(const QString& canonicalFile, const QString& folder) {
  if (folder.isEmpty()) return false;
  const QString root = QFileInfo(folder).canonicalFilePath();
  // The slash keeps a sibling folder out: with the root /tmp/app, /tmp/apple/x does not match. A
  // folder that does not exist has an empty canonical path and holds nothing.
  return !root.isEmpty() && canonicalFile.startsWith(QDir(root).absolutePath() + QLatin1Char('/'));
}

// --- snapshot

QString DateText(TvxXPCustomDateEdit* edit) { return FormatDateTime(u"yyyymmdd", edit->Date()); }

// Turns a typed getter into a test on any component. A failed cast gives nullopt, which differs
// from an empty text: an empty edit box still counts as recognised.
template <class Control>
std::function<std::optional<QString>(TComponent*)> Take(std::function<QString(Control*)> value) {
  return [value](TComponent* component) -> std::optional<QString> {
    if (auto* control = dynamic_cast<Control*>(component)) return value(control);
    return std::nullopt;
  };
}

QString YesNo(bool checked) { return checked ? QStringLiteral("是") : QStringLiteral("否"); }

// What each kind of input control contributes; the first kind that fits a
// component counts. TKelUnicodeEdit is a TKelEdit; both kit combo boxes
// (TKelComboBox, TKelComboBoxEx) are TKelCustomComboBox.
const std::vector<std::function<std::optional<QString>(TComponent*)>>& SnapshotKinds() {
  static const std::vector<std::function<std::optional<QString>(TComponent*)>> kinds = {
      Take<TKelEdit>([](TKelEdit* c) { return c->GetText(); }),
      [](TComponent* component) -> std::optional<QString> {
        auto* label = dynamic_cast<TLabel*>(component);
        if (label && label->Caption().startsWith(QLatin1String("lb"), Qt::CaseInsensitive)) return label->Caption();
        return std::nullopt;
      },
      Take<TKelCustomComboBox>([](TKelCustomComboBox* c) { return c->GetText(); }),
      Take<TIntelligentSearch>([](TIntelligentSearch* c) { return c->GetText(); }),
      Take<TKelCheckBox>([](TKelCheckBox* c) { return YesNo(c->Checked()); }),
      Take<TKelRadioButton>([](TKelRadioButton* c) { return YesNo(c->Checked()); }),
      Take<TvxFennickDateEdit>([](TvxFennickDateEdit* c) { return DateText(c); }),
      Take<TVertListControl>([](TVertListControl* c) {
        // All four names are joined even when empty, so a name moving from one list to another
        // changes the snapshot.
        return QStringList{c->ListName1(), c->ListName2(), c->ListName3(), c->ListName4()}.join(kSnapshotSeparator);
      }),
  };
  return kinds;
}

// --- tree grid

// Clears the selection, selects and focuses the node and gives the tree the input focus.
void MoveTo(TVirtualStringTree* tree, TVirtualNode* node) {
  // Clearing first leaves the node as the sole selection, so earlier picks do not add up while
  // stepping.
  tree->ClearSelection();
  tree->SetSelected(node, true);
  tree->SetFocusedNode(node);
  if (tree->CanFocus()) tree->SetFocus();
}

// The result tells whether another sibling follows in the same direction, not whether the
// selection moved. With A, B and C and the focus on A, stepping forward gives true on B and false
// on C; a further step stays on C and gives false.
bool SelectSibling(TVirtualStringTree* tree, TVirtualNode* (TVirtualStringTree::*sibling)(TVirtualNode*)) {
  TVirtualNode* focused = tree->FocusedNode();
  // Without a focused node both directions start at the first node, and true then means only that
  // there is one.
  if (!focused) return VSTHasFirstNode(tree);
  TVirtualNode* target = (tree->*sibling)(focused);
  if (!target) return false;
  MoveTo(tree, target);
  return (tree->*sibling)(target) != nullptr;
}

}  // namespace

bool DeleteShownResultFile(const QString& fileName) {
  const QString canonical = QFileInfo(fileName).canonicalFilePath();
  // The canonical path is empty for a missing file. It also resolves symbolic links, so the folder
  // test and the removal work on the real file, not on a link to it.
  if (canonical.isEmpty()) return false;
  const IntfPtr<ISubAppInfo> app = GetSubAppInfo();
  if (!app) return false;
  if (!LiesInside(canonical, app->GetTempPath()) && !LiesInside(canonical, app->GetWorkPath())) return false;
  return QFile::remove(canonical);
}

// Replacement runs before the leading dots are dropped, so "../a:b" becomes ".._a_b" and then
// "_a_b". Empty text, or dots alone, gives an empty name, which callers must expect.
QString FileNameComponent(const QString& text) {
  QString name = text;
  for (QChar& c : name)
    if (c.unicode() < 0x20 || c.unicode() == 0x7F || QStringView(u"/\\:*?\"<>|").contains(c)) c = QLatin1Char('_');
  qsizetype dots = 0;
  while (dots < name.size() && name[dots] == QLatin1Char('.')) ++dots;
  return name.mid(dots);
}

QString GetComboItemsWithPrompt(const QString& items) {
  // A blank list gives the prompt without a line break, so no empty second item arises.
  if (items.trimmed().isEmpty()) return kSelectPrompt;
  return kSelectPrompt + kLineBreak + items;
}

void ShowResultInfo(const QString& caption, IErrorInfo* result, const QString& buttonCaption) {
  if (!result) return;
  const QString text = result->GetText();
  if (text.isEmpty()) return;
  // With this code the text is a file name, not a message. The file must outlast Execute, so it is
  // removed only afterwards, and also when no dialog could be made.
  if (result->GetCode() == kReportFileErrorCode) {
    if (const IntfPtr<IMessageDialog> dialog = GetUIService()->NewMessageDialog())
      dialog->Execute(text, buttonCaption, caption);
    DeleteShownResultFile(text);
    return;
  }
  GetUIService()->ShowInfo(text, caption);
}

void GetReportEditSnapshot(TComponent* form, QString& text) {
  text.clear();
  if (!form) return;
  for (int i = 0; i < form->ComponentCount(); ++i) {
    TComponent* component = form->Components(i);
    const auto* control = dynamic_cast<TControl*>(component);
    // Hidden controls are left out, so showing or hiding one changes the snapshot even when no
    // value was edited.
    if (!control || !control->Visible()) continue;
    for (const auto& kind : SnapshotKinds()) {
      if (const std::optional<QString> value = kind(component)) {
        // An edit box named edtA holding 5 adds "edtA=5" and the separator. Entries follow the
        // form's component order, so two snapshots compare equal only if that order is the same.
        text += component->Name() + QLatin1Char('=') + *value + kSnapshotSeparator;
        break;
      }
    }
  }
}

int ShowJSONResultMessage(const QString& itemName, const QString& jsonText) {
  if (jsonText.isEmpty()) return -1;
  return Guarded(QStringLiteral("ShowJSONResultMessage"), nullptr, -1, [&] {
    const TJsonValue errors = TJsonValue::Parse(jsonText);
    // Thrown inside Guarded, whose failure value here is -1, the same answer as for empty text or
    // a real error.
    if (!errors.IsArray()) throw Exception(QStringLiteral("结果不是JSON数组。"));
    QStringList lines;
    bool found = false;
    for (int32_t i = 0; i < errors.Count(); ++i) {
      const TJsonValue& element = errors.At(i);
      // Hints are neither listed nor counted: an array with nothing else, or an empty one, returns
      // 0.
      if (element.TextAt(QStringLiteral("Type")) == QLatin1String("Hint")) continue;
      found = true;
      // Both values go through one arg call, so a "%2" inside itemName stays as text and is not
      // filled in.
      lines << QStringLiteral("【%1】编辑错误:%2").arg(itemName, element.TextAt(QStringLiteral("ErrorMsg")));
    }
    GetUIService()->ShowInfo(lines.join(kLineBreak), QString());
    return found ? -1 : 0;
  });
}

bool VSTHasFirstNode(TVirtualStringTree* tree) {
  return Guarded(QStringLiteral("VSTHasFirstNode"), nullptr, false, [&] {
    // The null and empty checks come first because MoveTo needs a tree and a node.
    if (!tree || tree->RootNodeCount() == 0) return false;
    MoveTo(tree, tree->GetFirst());
    return true;
  });
}

bool VSTSelectNextNode(TVirtualStringTree* tree) {
  // The null test must precede SelectSibling, which uses the tree at once.
  return Guarded(QStringLiteral("VSTSelectNextNode"), nullptr, false,
                 [&] { return tree && SelectSibling(tree, &TVirtualStringTree::GetNextSibling); });
}

bool VSTSelectPrevNode(TVirtualStringTree* tree) {
  return Guarded(QStringLiteral("VSTSelectPrevNode"), nullptr, false,
                 [&] { return tree && SelectSibling(tree, &TVirtualStringTree::GetPreviousSibling); });
}
