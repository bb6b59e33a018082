#pragma once

// The tree grid's test fixture: a form with a tree whose rows are numbered
// texts, counting how often the tree asks for initialisation and text.

#include "Platform/UI/TestDriver/UITest.h"
#include "Platform/VirtualTrees/VirtualStringTree.h"

#include <set>

class TreeTest : public UITest {
 protected:
  // A tree of rows root nodes and columns columns of width columnWidth filling a form of the size.
  TVirtualStringTree* NewTree(unsigned rows, int columns, int width = 600, int height = 400, int columnWidth = 100) {
    form = NewForm(width, height);
    form->SetColor(clWhite);
    auto* t = new TVirtualStringTree(form);
    t->SetParent(form);
    t->SetAlign(alClient);
    t->SetNodeDataSize(sizeof(int));
    t->SetDefaultNodeHeight(20);
    t->Header()->SetHeight(24);
    t->Header()->SetOptions(t->Header()->Options() | hoVisible);
    t->SetPaintOptions(TVTPaintOptions(toShowHorzGridLines) | toShowVertGridLines);
    t->SetLineStyle(lsSolid);
    for (int c = 0; c < columns; ++c) {
      TVirtualTreeColumn* column = t->Header()->Columns()->Add();
      column->SetText(QStringLiteral("列%1").arg(c));
      column->SetWidth(columnWidth);
    }
    t->OnInitNode = [this](TVirtualStringTree* sender, TVirtualNode*, TVirtualNode* node, TVirtualNodeInitStates&) {
      ++inits;
      *sender->GetNodeData<int>(node) = static_cast<int>(node->Index);
      if (checkType != ctNone) node->CheckType = checkType;
    };
    t->OnGetText = [this](TVirtualStringTree* sender, TVirtualNode* node, int column, TVSTTextType, QString& text) {
      ++texts;
      textRows.insert(*sender->GetNodeData<int>(node));
      text = QStringLiteral("%1-%2").arg(*sender->GetNodeData<int>(node)).arg(column);
    };
    t->SetRootNodeCount(rows);
    tree = t;
    return t;
  }
  // The row a node was made for.
  int Row(TVirtualNode* node) const { return *tree->GetNodeData<int>(node); }
  // The centre of a cell in the tree's client coordinates.
  TPoint CellPoint(TVirtualNode* node, int column) const {
    const TRect r = tree->GetDisplayRect(node, column, false);
    return {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
  }

  TForm* form = nullptr;
  TVirtualStringTree* tree = nullptr;
  TCheckType checkType = ctNone;
  int inits = 0;
  int texts = 0;
  std::set<int> textRows;
};
