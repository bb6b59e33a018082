#pragma once

// The fixture of the person register's tests: the host started with agent 7
// current, and the register at hand.

#include "HostTestSupport.h"

#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/ServiceAccessors.h"
#include "Common/Framework/TaxNsrManagerIntf.h"

class PersonStoreTest : public HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    GetCurrentKjywr()->SetKJYWRID(7);
    store = TaxNsrManager();
    ASSERT_TRUE(store);
  }
  void TearDown() override {
    store = nullptr;
    HostTest::TearDown();
  }

  IntfPtr<ITaxNsrManager> store;
};
