#pragma once

// What the host's network-settings window needs of the host's services,
// and the window as the platform manager reaches it: the program that shows
// windows registers it with the factory.

#include "Platform/Interface.h"

#include <QString>

#include <cstdint>

// The tax office's server the request channels use.
class INetServerSettings : public virtual IInterface {
 public:
  BREVIK_INTERFACE(IInterface, "{9D4B61E2-0C57-4A8E-8F31-2B7E6C5DA410}")
  // What the channels use now; the time-out in seconds.
  virtual void Read(QString& host, int32_t& port, int32_t& timeout) = 0;
  // Keeps the typed texts for the next request; false with the reason to
  // show when they cannot be kept.
  virtual bool Save(const QString& host, const QString& port, const QString& timeout, QString& refusal) = 0;
};

class IHostNetConfig : public virtual IInterface {
 public:
  BREVIK_INTERFACE(IInterface, "{3E8C2B71-9A4D-4F06-B5E2-6D1C7A0F9B34}")
  // Shows the window modally over the settings; true when the user saved.
  virtual bool Show(INetServerSettings* settings) = 0;
};
