#pragma once

// A person of the host's taxpayer store: the register entry of one taxpayer of
// the withholding agent, as the tax items and their managers read it.

#include "BusinessObject.h"

#include <QString>

#include <cstdint>

class INsrItem : public virtual IBusinessObject {
 public:
  BREVIK_INTERFACE(IBusinessObject, "{88B9B252-510A-45D7-9BD7-C9BB8F8FB03F}")
  // The taxpayer identification number.
  virtual QString GetNSRSBH() = 0;
  // The identity-document type code and number.
  virtual QString GetZZLX() = 0;
  virtual QString GetZZHM() = 0;
  // The taxpayer identifier of the register.
  virtual QString GetNSRID() = 0;
  // Employee number, name, country code.
  virtual QString GetGH() = 0;
  virtual QString GetXM() = 0;
  virtual QString GetGJ() = 0;
  // True for a person from abroad.
  virtual bool GetSFWJR() = 0;
  // The employment type, a code of the employment-type dictionary as a number.
  virtual int32_t GetRZSGCYLX() = 0;
};
