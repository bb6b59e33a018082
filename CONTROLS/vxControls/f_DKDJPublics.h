#pragma once

// Small routines the views and dialogs share: the please-select prompt of
// combo-box item lists, showing an operation's result, a snapshot of an edit
// form's values for change detection, the error list a save returns as JSON,
// and moving a tree grid's selection to its first, next or previous row.
// They keep no state and run on the user-interface thread.

#include <QString>

class IErrorInfo;
class TComponent;
class TVirtualStringTree;

// "－请选择－" alone when the items are blank, else the prompt, CR LF and the items.
QString GetComboItemsWithPrompt(const QString& items);

// Shows an operation's result. A report file (code 2) is shown in the host's
// message dialog with the one button and the caption, and deleted afterwards
// when it lies in the sub-application's temporary or work folder; any other
// non-empty result goes to the information box.
void ShowResultInfo(const QString& caption, IErrorInfo* result, const QString& buttonCaption);

// Deletes a result file only where the client writes its own (the
// sub-application's temporary and work folders); true when it was deleted.
// A file elsewhere is kept.
bool DeleteShownResultFile(const QString& fileName);

// A text made one component of a file name: slashes, backslashes, ":", "*",
// "?", double quotes, "<", ">", "|" and control characters become "_", and
// leading dots are dropped.
QString FileNameComponent(const QString& text);

// The values of the form's visible input controls, in the order of its
// components: "name=value" each, closed by U+001F, so that two snapshots are
// equal only when every value is.
void GetReportEditSnapshot(TComponent* form, QString& text);

// Shows the errors of a JSON array of {"ErrorMsg", "Type"} objects as
// "【item】编辑错误:message" lines ("Hint" elements count for nothing); 0 when
// there were none, -1 when there were or the text is empty or no JSON.
int ShowJSONResultMessage(const QString& itemName, const QString& jsonText);

// Selects and focuses the tree's first root node; false when it has none.
bool VSTHasFirstNode(TVirtualStringTree* tree);
// Moves the selection and focus to the focused node's next (previous)
// sibling and tells whether that one has a further sibling; false and no
// change when there is none. Without a focused node: VSTHasFirstNode.
bool VSTSelectNextNode(TVirtualStringTree* tree);
bool VSTSelectPrevNode(TVirtualStringTree* tree);
