/*
 * Builds exceptions that carry their message both as a QString and as UTF-8 bytes, and turns a
 * caught exception of any type back into message text.
 */
#include "Exceptions.h"

// FMessage must stay declared before FUtf8, which is made from it.
Exception::Exception(QString message) : FMessage(std::move(message)), FUtf8(FMessage.toUtf8()) {}
Exception::~Exception() = default;

EConvertError::~EConvertError() = default;
ERangeError::~ERangeError() = default;
EInvalidPointer::~EInvalidPointer() = default;
EListError::~EListError() = default;
EIntfCastError::~EIntfCastError() = default;
EInOutError::~EInOutError() = default;
EOverflow::~EOverflow() = default;
EZeroDivide::~EZeroDivide() = default;
EPropertyError::~EPropertyError() = default;

QString ExceptionMessage(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const Exception& e) {
    return e.Message();
  } catch (const std::exception& e) {
    return QString::fromUtf8(e.what());
  } catch (...) {
    return QStringLiteral("Unknown exception");
  }
}
