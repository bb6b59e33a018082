#include "DeclareFileSettings.h"

namespace {

QString Setting(const char* name, const char* defaultValue) {
  const QString value = qEnvironmentVariable(name);
  return value.isEmpty() ? QString::fromLatin1(defaultValue) : value;
}

}  // namespace

QString TaxMLSpecNamespace() { return Setting("BREVIK_TAXML_SPEC_NAMESPACE", "http://www.quillon.tax/spec/"); }

QString TaxMLDataspecNamespace() {
  return Setting("BREVIK_TAXML_DATASPEC_NAMESPACE", "http://www.quillon.tax/dataspec/");
}

QString EnvelopeDzqjbs() { return Setting("BREVIK_ENVELOPE_DZQJBS", "066327534321"); }

QString EnvelopePassword() { return Setting("BREVIK_ENVELOPE_PASSWORD", "3146"); }
