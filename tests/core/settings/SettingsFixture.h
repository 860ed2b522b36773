#pragma once

#include <gtest/gtest.h>

#include "core/Settings.h"
#include "core/registry/RegistryDump.h"
#include "core/registry/TestRegistryRoot.h"

// Every test starts from an empty settings key of its own and a store at its process-start values.
class SettingsTest : public ::testing::Test {
protected:
  void SetUp() override { ResetSettings(); }
  void TearDown() override { ResetSettings(); }
  CRegDump Dump() const { return DumpRegistry(m_root.Path()); }

  CTestRegistryRoot m_root;
};
