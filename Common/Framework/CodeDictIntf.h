#pragma once

// The host's code dictionaries and their members. The members' operations
// are declared with the parts of the system that read them.

#include "Platform/IntfPtr.h"

#include <QString>

// A member dictionary: codes and their captions.
class ICodeDict : public virtual IInterface {
 public:
  BREVIK_INTERFACE(IInterface, "{CA307074-3D59-423E-9182-05625A5A9052}")
};

// The dictionary of identity-document types.
class IZZLXCodeDict : public virtual ICodeDict {
 public:
  BREVIK_INTERFACE(ICodeDict, "{A486CEF8-EBDA-4F9A-B221-5040157C66AA}")
};

// The dictionary of income items.
class ISDXMCodeDict : public virtual ICodeDict {
 public:
  BREVIK_INTERFACE(ICodeDict, "{B065088D-62EC-4CD8-96EA-A085554AE0AB}")
  // The income-item code of author's remuneration.
  virtual QString GetGCSDCode() = 0;
};

// The dictionary of tax rates.
class IRateCodeDict : public virtual ICodeDict {
 public:
  BREVIK_INTERFACE(ICodeDict, "{08C0AFB8-D25E-483F-A9E1-2CA1CB3831C6}")
};

// The dictionary of amounts and general parameters.
class IZHCSCodeDict : public virtual ICodeDict {
 public:
  BREVIK_INTERFACE(ICodeDict, "{08914AF9-205C-4649-BC2D-6C35ACD263D4}")
};

// The dictionary of plain lists.
class IListCodeDict : public virtual ICodeDict {
 public:
  BREVIK_INTERFACE(ICodeDict, "{22E0AAB5-2046-4E61-8AF1-9FAC220262F4}")
};

// The dictionary of income-item parameters.
class ISDXMParamCodeDict : public virtual ICodeDict {
 public:
  BREVIK_INTERFACE(ICodeDict, "{6FC1F117-A20B-4474-AAD6-FCA346A9CDFD}")
};

// The dictionary of reduction matters and treaties.
class IJMXXCodeDict : public virtual ICodeDict {
 public:
  BREVIK_INTERFACE(ICodeDict, "{4915430E-BFB8-4A18-865C-73C5028A9FB1}")
  // The name and article of the treaty of a treaty code; empty for an unknown code.
  virtual QString GetSSXDMCJTK(const QString& ssxddm) = 0;
};

// The dictionary of counts.
class ICountCodeDict : public virtual ICodeDict {
 public:
  BREVIK_INTERFACE(ICodeDict, "{789D7131-9EBC-484A-83E7-0FAD5E2B07F1}")
};

// The dictionary of trees of codes.
class ITreeCodeDict : public virtual ICodeDict {
 public:
  BREVIK_INTERFACE(ICodeDict, "{AB2D0CB0-36A2-4461-93BB-CBC9FAE37670}")
};

// The dictionary of employment types.
class IRZSGCYLXCodeDict : public virtual ICodeDict {
 public:
  BREVIK_INTERFACE(ICodeDict, "{0A170213-365F-4E09-B2F2-086FC7116FE3}")
};

class ICodeDictManager : public virtual IInterface {
 public:
  BREVIK_INTERFACE(IInterface, "{5E66734C-D7F6-412E-BB11-75A736E78733}")
  // The members, in the manager's order; null when the member is not loaded.
  virtual IntfPtr<IZZLXCodeDict> GetZZLXCodeDict() = 0;
  virtual IntfPtr<ISDXMCodeDict> GetSDXMCodeDict() = 0;
  virtual IntfPtr<ICodeDict> GetCodeDictByCode(const QString& code) = 0;
  virtual IntfPtr<IRateCodeDict> GetRateCodeDict() = 0;
  virtual IntfPtr<IZHCSCodeDict> GetAmountCodeDict() = 0;
  virtual IntfPtr<IListCodeDict> GetListCodeDict() = 0;
  virtual IntfPtr<ISDXMParamCodeDict> GetSDXMParamCodeDict() = 0;
  virtual IntfPtr<IJMXXCodeDict> GetJMXXCodeDict() = 0;
  virtual IntfPtr<ICountCodeDict> GetCountCodeDict() = 0;
  virtual IntfPtr<ITreeCodeDict> GetTreeCodeDict() = 0;
  virtual IntfPtr<IRZSGCYLXCodeDict> GetRZSGCYLXCodeDict() = 0;
};
