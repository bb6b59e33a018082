#pragma once

// The record of a withholding agent (a company) and the list of them: a
// business object whose properties are the columns of the company table
// KJYWRXXB.

#include "BusinessObject.h"
#include "Items.h"

class IKjywrInfo : public virtual IBusinessObject {
 public:
  BREVIK_INTERFACE(IBusinessObject, "{95A8C451-12D2-479B-B6A8-9ADED215A301}")
  virtual int32_t GetKJYWRID() = 0;
  virtual void SetKJYWRID(int32_t id) = 0;
  // The agent's code, which is also its taxpayer identification number.
  virtual QString GetKJYWRBM() = 0;
  virtual void SetKJYWRBM(const QString& code) = 0;
  // The same value as KJYWRBM, under the taxpayer number's name.
  virtual QString GetNSRSBH() = 0;
  virtual void SetNSRSBH(const QString& number) = 0;
  // The agent's name (column KJYWRMC).
  virtual QString GetNSRMC() = 0;
  virtual void SetNSRMC(const QString& name) = 0;
  // The registration sequence number.
  virtual QString GetDJXH() = 0;
  virtual void SetDJXH(const QString& djxh) = 0;
  virtual QString GetSWDJZH() = 0;
  virtual void SetSWDJZH(const QString& number) = 0;
  // The online tax-filing account.
  virtual QString GetDZBSZH() = 0;
  virtual void SetDZBSZH(const QString& account) = 0;
  // The competent tax authority's code.
  virtual QString GetZGSWJG() = 0;
  virtual void SetZGSWJG(const QString& code) = 0;
  // The declaration mode: 1 network, 0 media (column SBMS).
  virtual int32_t GetDeclareMode() = 0;
  virtual void SetDeclareMode(int32_t mode) = 0;
  // The validity flag YXBZ.
  virtual bool GetYXBZ() = 0;
  // The group flag: the agent is a listed company (column SFSS "1"), whose
  // shareholders may be declared as one group taxpayer.
  virtual bool IsGroupAgent() = 0;
};

// A list of companies (count, add and clear are those of the item list).
class IKjywrInfos : public virtual IItems {
 public:
  BREVIK_INTERFACE(IItems, "{05856CE9-1A45-47B5-8A97-F050A576687E}")
  // Null outside 0 to count - 1.
  virtual IntfPtr<IKjywrInfo> GetKjywrInfo(int32_t index) = 0;
  // -1 when absent.
  virtual int32_t IndexOfKJYWRID(int32_t id) = 0;
  virtual int32_t IndexOfKJYWRBM(const QString& code) = 0;
};
