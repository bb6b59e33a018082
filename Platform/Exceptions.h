#pragma once

#include "PlatformExport.h"

#include <QString>

#include <exception>

// The class library's exception hierarchy: every failure inside a module is
// one of these, carrying the message that logs and error lists show.
class PLATFORM_API Exception : public std::exception {
 public:
  explicit Exception(QString message);
  ~Exception() override;
  const QString& Message() const { return FMessage; }
  const char* what() const noexcept override { return FUtf8.constData(); }

 private:
  QString FMessage;
  QByteArray FUtf8;
};

#define BREVIK_DECLARE_EXCEPTION(Name, Base) \
  class PLATFORM_API Name : public Base {    \
   public:                                   \
    using Base::Base;                        \
    ~Name() override;                        \
  };

BREVIK_DECLARE_EXCEPTION(EConvertError, Exception)
BREVIK_DECLARE_EXCEPTION(ERangeError, Exception)
BREVIK_DECLARE_EXCEPTION(EInvalidPointer, Exception)
BREVIK_DECLARE_EXCEPTION(EListError, Exception)
BREVIK_DECLARE_EXCEPTION(EIntfCastError, Exception)
BREVIK_DECLARE_EXCEPTION(EInOutError, Exception)
BREVIK_DECLARE_EXCEPTION(EOverflow, Exception)
BREVIK_DECLARE_EXCEPTION(EZeroDivide, Exception)
BREVIK_DECLARE_EXCEPTION(EPropertyError, Exception)

// The message of any exception: ours, the standard library's, or an unknown one.
PLATFORM_API QString ExceptionMessage(const std::exception_ptr& error);
