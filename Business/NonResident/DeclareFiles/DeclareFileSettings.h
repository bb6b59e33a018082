#pragma once

// Settings of the declaration files, read from the environment. The two
// envelope values are sent with every envelope and never logged or shown.

#include <QString>

// BREVIK_TAXML_SPEC_NAMESPACE: the tax authority's spec namespace of the envelope.
QString TaxMLSpecNamespace();
// BREVIK_TAXML_DATASPEC_NAMESPACE: the dataspec namespace of the business files.
QString TaxMLDataspecNamespace();
// BREVIK_ENVELOPE_DZQJBS: the value of the envelope's "dzqjbs" pair.
QString EnvelopeDzqjbs();
// BREVIK_ENVELOPE_PASSWORD: the value of the envelope's "Password" pair.
QString EnvelopePassword();
