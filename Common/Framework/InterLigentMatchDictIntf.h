#pragma once

// The host's match dictionary of import headers: for each field of the
// system its caption and the texts users' own sheets head it with, each at a
// match level (lower is better), and the texts that mark a header row. It
// learns the headers the user confirms, per withholding agent.

#include "Platform/IntfPtr.h"

#include <QString>

// One field of the dictionary.
class IInterLigentMatchItem : public virtual IInterface {
 public:
  BREVIK_INTERFACE(IInterface, "{3AA8D03B-59EE-4DC1-99D6-04D890A2BF9F}")
  // Empty when the dictionary names none.
  virtual QString GetCaption() = 0;
  // Every alias, each followed by a line break.
  virtual QString GetAliasText() = 0;
  virtual QString GetFieldName() = 0;
  // The caption of the system's column; the reader's view of the field.
  virtual QString GetSystemCaption() = 0;
  // The three setters of an entry the caller completes.
  virtual void SetCaption(const QString& value) = 0;
  virtual void SetFieldName(const QString& value) = 0;
  virtual void SetSystemCaption(const QString& value) = 0;
  // The level of the alias an entry was found by: 0 the caption, 1 a usual
  // variant, 2 one learned; 0 for an entry found by field name.
  virtual int32_t GetMatchLevel() = 0;
};

class IInterLigentMatchDict : public virtual IInterface {
 public:
  BREVIK_INTERFACE(IInterface, "{A9433761-7066-42B9-940B-B616EB986E2C}")
  // Reads the dictionary file in place of the present entries; raises when it cannot be read.
  virtual void LoadFromFile(const QString& fileName) = 0;
  // The scope of learned aliases ("" or a prefix, then the agent's KJYWRID),
  // chosen before any matching.
  virtual void SelectScope(const QString& scope) = 0;
  // By a header text, compared with blanks and "*" removed; none when unknown.
  virtual void FindByAlias(const QString& text, IntfPtr<IInterLigentMatchItem>& item) = 0;
  virtual void FindByFieldName(const QString& fieldName, IntfPtr<IInterLigentMatchItem>& item) = 0;
  // A reading starts: entries completed by an earlier reading are forgotten.
  virtual void BeginRead() = 0;
  // The captions the caller gave to entries without one are found as aliases at level 0.
  virtual void EndComplete() = 0;
  // Learns the alias of the field in the present scope (kind 0), kept for later readings.
  virtual void LearnAlias(int32_t kind, const QString& alias, const QString& fieldName, const QString& caption) = 0;
  // The texts that mark a header cell when one occurs in it, one a line.
  virtual QString GetHeaderKeyText() = 0;
};
