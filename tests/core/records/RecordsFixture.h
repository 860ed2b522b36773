#pragma once

#include <gtest/gtest.h>

#include "core/Settings.h"
#include "core/registry/RegistryDump.h"
#include "core/registry/TestRegistryRoot.h"

// A settings key of its own and a fresh store for every test.
class RecordsTest : public ::testing::Test {
protected:
  void SetUp() override { ResetSettings(); }
  void TearDown() override { ResetSettings(); }

  CTestRegistryRoot m_root;
};
