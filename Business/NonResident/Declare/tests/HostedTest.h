#pragma once

// The host's service library started for a test, with code dictionaries of
// the test's own, and persons of the taxpayer store.

#include <gtest/gtest.h>

#include <QString>
#include <ostream>

#include "Common/Framework/BusinessObject.h"
#include "Common/Framework/CodeDictIntf.h"
#include "Common/Framework/NsrItemIntf.h"
#include "Host/Loader/PluginHost.h"

inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

// The test dictionaries' income-item code of author's remuneration, and their one treaty.
inline constexpr const char16_t* kTestGCSDCode = u"0403";
inline constexpr const char16_t* kTestTreatyCode = u"XD156";
inline constexpr const char16_t* kTestTreatyName = u"中新税收协定第十二条";

// A person of the host's taxpayer store, not saved.
IntfPtr<INsrItem> NewPerson(const QString& nsrid, const QString& gj = QString());

class HostedTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  TPluginHost host{qEnvironmentVariable("BREVIK_STAGE_DIR")};
};
