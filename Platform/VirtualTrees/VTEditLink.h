#pragma once

// The edit-link protocol: how the tree grid asks an editor object to edit a
// cell in place. The tree holds the link for one edit and lets it go when
// the edit is over.

#include "Platform/Interface.h"
#include "Platform/IntfPtr.h"
#include "Platform/UI/Messages.h"
#include "Platform/UI/Types.h"

#include "VirtualNodes.h"

class TVirtualStringTree;

class IVTEditLink : public virtual IInterface {
 public:
  BREVIK_INTERFACE(IInterface, "{2BE3EAFA-5ACB-45B4-9D9A-B58BCC496E17}")
  // Shows the editor and gives it the focus; false stops the edit.
  virtual bool BeginEdit() = 0;
  // The edit is dropped: nothing is written back. False keeps it open.
  virtual bool CancelEdit() = 0;
  // The edit is taken: the editor writes back. False keeps it open.
  virtual bool EndEdit() = 0;
  virtual TRect GetBounds() = 0;
  // Makes the editor for the cell; false: no edit starts.
  virtual bool PrepareEdit(TVirtualStringTree* tree, TVirtualNode* node, int column) = 0;
  // A message the tree got during the edit that is meant for the editor.
  virtual void ProcessMessage(TMessage& message) = 0;
  virtual void SetBounds(TRect r) = 0;

 protected:
  ~IVTEditLink() = default;
};
