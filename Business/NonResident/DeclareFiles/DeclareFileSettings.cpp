/*
 * Each accessor hands its variable's name and a built-in default to EnvironmentSetting anew on
 * every call; nothing is kept here between calls.
 */
#include "DeclareFileSettings.h"

#include "Common/Framework/EnvironmentSetting.h"

QString TaxMLSpecNamespace() {
  return EnvironmentSetting("BREVIK_TAXML_SPEC_NAMESPACE", "http://www.quillon.tax/spec/");
}

QString TaxMLDataspecNamespace() {
  return EnvironmentSetting("BREVIK_TAXML_DATASPEC_NAMESPACE", "http://www.quillon.tax/dataspec/");
}

QString EnvelopeDzqjbs() { return EnvironmentSetting("BREVIK_ENVELOPE_DZQJBS", "066327534321"); }

QString EnvelopePassword() { return EnvironmentSetting("BREVIK_ENVELOPE_PASSWORD", "3146"); }
