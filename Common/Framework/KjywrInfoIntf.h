#pragma once

// The record of a withholding agent (a company) and the list of them. The
// values are those of the company table KJYWRXXB, named after its columns.

#include "Platform/IntfPtr.h"

#include <QString>

#include <cstdint>

class IKjywrInfo : public virtual IInterface {
 public:
  BREVIK_INTERFACE(IInterface, "{95A8C451-12D2-479B-B6A8-9ADED215A301}")
  virtual int32_t GetKJYWRID() = 0;
  virtual void SetKJYWRID(int32_t id) = 0;
  // The agent's code, which is also its taxpayer identification number.
  virtual QString GetKJYWRBM() = 0;
  virtual void SetKJYWRBM(const QString& code) = 0;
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
  // Any column by name, as text; empty for an unknown name.
  virtual QString GetFieldText(const QString& column) = 0;
  virtual void SetFieldText(const QString& column, const QString& text) = 0;
  // Copies every value of another record.
  virtual void AssignFrom(IKjywrInfo* other) = 0;
};

class IKjywrInfos : public virtual IInterface {
 public:
  BREVIK_INTERFACE(IInterface, "{05856CE9-1A45-47B5-8A97-F050A576687E}")
  virtual int32_t GetCount() = 0;
  // Null outside 0 to count - 1.
  virtual IntfPtr<IKjywrInfo> GetItem(int32_t index) = 0;
  virtual int32_t Add(IKjywrInfo* company) = 0;
  virtual void Clear() = 0;
  // -1 when absent.
  virtual int32_t IndexOfKJYWRID(int32_t id) = 0;
  virtual int32_t IndexOfKJYWRBM(const QString& code) = 0;
};
