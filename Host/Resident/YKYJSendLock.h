#pragma once

// The mark a resident declaration's send leaves while its package goes out:
// a file in the work folder named after the declaration number that names
// the sending process and the time it started. A record left "being sent" by
// a send whose process is gone (or was replaced under the same id) has no
// live mark, so it reads back as sent and awaiting feedback.

#include <QString>

class TYKYJSendLock {
 public:
  // Marks the declaration as being sent by this process; raises Exception when the mark cannot be written.
  explicit TYKYJSendLock(const QString& wysbh);
  ~TYKYJSendLock();
  TYKYJSendLock(const TYKYJSendLock&) = delete;
  TYKYJSendLock& operator=(const TYKYJSendLock&) = delete;

  // True while a running process marks the declaration as being sent.
  static bool IsHeld(const QString& wysbh);

 private:
  QString FPath;
};
