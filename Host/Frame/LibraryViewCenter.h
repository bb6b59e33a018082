#pragma once

// The frame's view centre in a host that loaded the deliverables: a view
// code goes to the view-centre export of the library of its business.

#include "MainFrame.h"

class TPluginHost;

// Resident views ("06-") come from Wendle, the others from Tolvane; a library
// that is not loaded or has no export gives no view. Sets it on the frame.
void SetLibraryViewCenter(Tfrm_MainFrame* frame, const TPluginHost& host);

// The client's channel exports for the frame's channels, and the system
// settings window with the client's settings pages, from the shell library
// (Ostrel). Sets both on the frame.
void SetLibraryExports(Tfrm_MainFrame* frame, const TPluginHost& host);
