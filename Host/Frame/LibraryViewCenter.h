#pragma once

// The frame's view centre in a host that loaded the deliverables: a view
// code goes to the view-centre export of the library of its business.

#include "MainFrame.h"

class TPluginHost;

// Resident views ("06-") come from Wendle, the others from Tolvane; a library
// that is not loaded or has no export gives no view. Sets it on the frame.
void SetLibraryViewCenter(Tfrm_MainFrame* frame, const TPluginHost& host);
