/*
 * Holds the filter values of a list query behind an interface of getters and setters. A caller
 * sets the values it wants to filter by and the rest keep the neutral values of Reset, so whoever
 * reads the condition has to know those values to tell a set filter from an unset one. The setters
 * store what they are given and neither check nor link it: a pair such as AGE_Q and AGE_Z reaches
 * the reader as the caller left it.
 */
#pragma once

// The filter a caller hands to a manager's list query; managers turn it into
// the WHERE part of their SQL, typed conditions of a business derive from it.

#include "BusinessObject.h"

#include <QString>

#include <array>
#include <cstdint>

// The usual C++ ABIs reach a virtual method by its place in the class, so inserting or moving one
// here calls for rebuilding every library that uses the interface.
class IQueryCondition : public virtual IBusinessObject {
 public:
  BREVIK_INTERFACE(IBusinessObject, "{A60B6756-25DD-4012-8658-1EE92A04E926}")
  virtual QString GetGH() = 0;
  virtual QString GetXM() = 0;
  virtual QString GetZZLX() = 0;
  virtual QString GetZZHM() = 0;
  virtual QString GetGJ() = 0;
  virtual QString GetTag() = 0;
  virtual bool GetPreciseQuery() = 0;
  // No filter is -1 and not 0, as for SFGY and XB.
  virtual int32_t GetNSRZT() = 0;
  // The mark for no filter is 255, which leaves 0 to 254 as values to filter by.
  virtual uint8_t GetByteFilter1() = 0;
  virtual uint8_t GetByteFilter2() = 0;
  virtual int32_t GetSFGY() = 0;
  virtual uint8_t GetByteFilter3() = 0;
  virtual uint8_t GetByteFilter4() = 0;
  virtual int32_t GetXB() = 0;
  // The age bounds have no separate mark for unset: 0 and 300 are simply what Reset leaves.
  virtual int32_t GetAGE_Q() = 0;
  virtual int32_t GetAGE_Z() = 0;
  virtual QString GetGH_Q() = 0;
  virtual QString GetGH_Z() = 0;
  virtual void SetGH(const QString& value) = 0;
  virtual void SetXM(const QString& value) = 0;
  virtual void SetZZLX(const QString& value) = 0;
  virtual void SetZZHM(const QString& value) = 0;
  virtual void SetGJ(const QString& value) = 0;
  virtual void SetTag(const QString& value) = 0;
  virtual void SetPreciseQuery(bool value) = 0;
  virtual void SetNSRZT(int32_t value) = 0;
  virtual void SetByteFilter1(uint8_t value) = 0;
  virtual void SetByteFilter2(uint8_t value) = 0;
  virtual void SetSFGY(int32_t value) = 0;
  virtual void SetByteFilter3(uint8_t value) = 0;
  virtual void SetByteFilter4(uint8_t value) = 0;
  virtual void SetXB(int32_t value) = 0;
  virtual void SetAGE_Q(int32_t value) = 0;
  virtual void SetAGE_Z(int32_t value) = 0;
  virtual void SetGH_Q(const QString& value) = 0;
  virtual void SetGH_Z(const QString& value) = 0;
  // Every filter back to "no filter"; the category number LBBH stays.
  virtual void Reset() = 0;
  virtual QString GetLBBH() = 0;
  // Kept across Reset, so a caller that reuses a condition for another category has to set it
  // anew.
  virtual void SetLBBH(const QString& value) = 0;
  virtual QString GetGXSJ_Q() = 0;
  virtual void SetGXSJ_Q(const QString& value) = 0;
  virtual QString GetGXSJ_Z() = 0;
  virtual void SetGXSJ_Z(const QString& value) = 0;
  // A text, unlike NSRZT: no filter is "-1" here, which is not the same as the empty text.
  virtual QString GetRZZT() = 0;
  virtual QString GetSBZT() = 0;
  virtual QString GetNSRSBH() = 0;
  virtual void SetNSRSBH(const QString& value) = 0;
  virtual void SetRZZT(const QString& value) = 0;
  virtual void SetSBZT(const QString& value) = 0;
};

// The values after Reset: texts empty, PreciseQuery false, NSRZT, SFGY and XB
// -1 (all), ages 0 to 300, RZZT and SBZT "-1" (all), the byte filters 255 (no
// filter). A descendant that overrides Reset calls it in its own constructor:
// this one's constructor reaches only its own.
class TQueryCondition : public TInterfaced<TBusinessObject, IQueryCondition> {
  // Goes with the BREVIK_PROPERTIES list in QueryCondition.cpp; a new field needs an entry there
  // to be published and a line in Reset to be put back.
  BREVIK_PUBLISHED(TQueryCondition, TBusinessObject)

 public:
  // Leaves the object in its reset state, with LBBH empty.
  TQueryCondition();

  QString GetGH() override { return FGH; }
  QString GetXM() override { return FXM; }
  QString GetZZLX() override { return FZZLX; }
  QString GetZZHM() override { return FZZHM; }
  QString GetGJ() override { return FGJ; }
  QString GetTag() override { return FTag; }
  bool GetPreciseQuery() override { return FPreciseQuery; }
  int32_t GetNSRZT() override { return FNSRZT; }
  // The accessors count from 1 and the array from 0, so filter 1 is element 0 and filter 4 is
  // element 3.
  uint8_t GetByteFilter1() override { return FByteFilters[0]; }
  uint8_t GetByteFilter2() override { return FByteFilters[1]; }
  int32_t GetSFGY() override { return FSFGY; }
  uint8_t GetByteFilter3() override { return FByteFilters[2]; }
  uint8_t GetByteFilter4() override { return FByteFilters[3]; }
  int32_t GetXB() override { return FXB; }
  int32_t GetAGE_Q() override { return FAGE_Q; }
  int32_t GetAGE_Z() override { return FAGE_Z; }
  QString GetGH_Q() override { return FGH_Q; }
  QString GetGH_Z() override { return FGH_Z; }
  void SetGH(const QString& value) override { FGH = value; }
  void SetXM(const QString& value) override { FXM = value; }
  void SetZZLX(const QString& value) override { FZZLX = value; }
  void SetZZHM(const QString& value) override { FZZHM = value; }
  void SetGJ(const QString& value) override { FGJ = value; }
  void SetTag(const QString& value) override { FTag = value; }
  void SetPreciseQuery(bool value) override { FPreciseQuery = value; }
  void SetNSRZT(int32_t value) override { FNSRZT = value; }
  void SetByteFilter1(uint8_t value) override { FByteFilters[0] = value; }
  void SetByteFilter2(uint8_t value) override { FByteFilters[1] = value; }
  void SetSFGY(int32_t value) override { FSFGY = value; }
  void SetByteFilter3(uint8_t value) override { FByteFilters[2] = value; }
  void SetByteFilter4(uint8_t value) override { FByteFilters[3] = value; }
  void SetXB(int32_t value) override { FXB = value; }
  void SetAGE_Q(int32_t value) override { FAGE_Q = value; }
  void SetAGE_Z(int32_t value) override { FAGE_Z = value; }
  void SetGH_Q(const QString& value) override { FGH_Q = value; }
  void SetGH_Z(const QString& value) override { FGH_Z = value; }
  void Reset() override;
  QString GetLBBH() override { return FLBBH; }
  void SetLBBH(const QString& value) override { FLBBH = value; }
  QString GetGXSJ_Q() override { return FGXSJ_Q; }
  void SetGXSJ_Q(const QString& value) override { FGXSJ_Q = value; }
  QString GetGXSJ_Z() override { return FGXSJ_Z; }
  void SetGXSJ_Z(const QString& value) override { FGXSJ_Z = value; }
  QString GetRZZT() override { return FRZZT; }
  QString GetSBZT() override { return FSBZT; }
  QString GetNSRSBH() override { return FNSRSBH; }
  void SetNSRSBH(const QString& value) override { FNSRSBH = value; }
  void SetRZZT(const QString& value) override { FRZZT = value; }
  void SetSBZT(const QString& value) override { FSBZT = value; }

 private:
  QString FGH;
  QString FGH_Q;
  QString FGH_Z;
  QString FXM;
  QString FZZLX;
  QString FZZHM;
  QString FGJ;
  bool FPreciseQuery{};
  // The braces give 0 just until the constructor body runs Reset, which puts -1 here and in the
  // next two.
  int32_t FNSRZT{};
  int32_t FSFGY{};
  int32_t FXB{};
  int32_t FAGE_Q{};
  int32_t FAGE_Z{};
  QString FTag;
  // Starts empty as a new QString, because the Reset in the constructor passes over it.
  QString FLBBH;
  QString FGXSJ_Q;
  QString FGXSJ_Z;
  QString FNSRSBH;
  QString FRZZT;
  QString FSBZT;
  // Reset fills the array as a whole, so a further filter needs a larger size and its accessors
  // but no new line there.
  std::array<uint8_t, 4> FByteFilters{};
};
