#include "Common/Framework/ServiceRegistry.h"

#include <gtest/gtest.h>

TEST(GetParamValue, Cases) {
  struct Case {
    const char* text;
    const char* key;
    const char* value;
  };
  const Case cases[] = {
      {"SERVICEDLL=/opt/brevik/Common/Hollin.so;", "SERVICEDLL", "/opt/brevik/Common/Hollin.so"},
      {"A=1;B=2;", "B", "2"},
      {"A=1;B=two", "B", "two"},                // last pair without ";": the rest of the text
      {"A=1;B=2;", "C", ""},                    // missing key
      {"A=1;B=2;", "", ""},                     // empty key
      {"A=1;A=2;", "A", "1"},                   // the first pair wins
      {"a=1;", "A", ""},                        // keys are case-sensitive
      {"A=x&eq%y;", "A", "x&eq%y"},             // no unescaping
      {"SERVICEDLL=/x/Hollin.so;", "DLL", ""},  // a key matches only where a pair begins
      {"XDLL=1;DLL=2;", "DLL", "2"},
      {"A=;", "A", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(GetParamValue(QString::fromUtf8(c.text), QString::fromUtf8(c.key)), QString::fromUtf8(c.value))
        << c.text << " / " << c.key;
  }
}
