#pragma once

// What tests set in the host services the factory loaded: the certificate
// manager's encryption notices, and a recorder of the table changes the
// platform manager is told of.

#include "Common/Framework/HostServiceIntfs.h"
#include "Host/Services/TableChangedListeners.h"

#include <mutex>
#include <vector>

// Empty handlers take the notices away again.
void SetTestEncryptNotices(TCANotice before, TCANotice after);

// Records every table change while it lives.
class TTableChangeRecorder {
 public:
  TTableChangeRecorder();
  ~TTableChangeRecorder();
  TTableChangeRecorder(const TTableChangeRecorder&) = delete;
  TTableChangeRecorder& operator=(const TTableChangeRecorder&) = delete;
  std::vector<TTableChange> Changes();
  void Clear();

 private:
  std::mutex FLock;
  std::vector<TTableChange> FChanges;
  int32_t FId = 0;
};
