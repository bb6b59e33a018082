#pragma once

#include "Platform/Exceptions.h"

// A request the tax office refuses as it stands; the message tells the sender why.
class ETaxOfficeRefusal : public Exception {
 public:
  using Exception::Exception;
};
