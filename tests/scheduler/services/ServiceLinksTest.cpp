// The real services reach the dial-up engine through the service registry.
#include <gtest/gtest.h>
#include <windows.h>

#include <mutex>
#include <vector>

#include "core/Engine.h"
#include "core/ServiceIds.h"
#include "core/ServiceRegistry.h"
#include "engine/IDialUpEngine.h"
#include "scheduler/SchedulerServices.h"
#include "support/RecordingDialEngine.h"

TEST(SchedulerServiceLinks, DialUpEngineFromTheRegistry) {
  CServiceRegistry registry;
  // An empty registry replaces the current one, so the first look-up gives null whatever was
  // registered before. The same services object then finds the engine without being recreated,
  // which shows that the look-up happens on each call.
  CServiceRegistry* previous = CServiceRegistry::ReplaceInstance(&registry);
  ISchedulerServices* real = GetRealSchedulerServices();
  EXPECT_EQ(real->GetDialUp(), nullptr);

  auto* engine = new CRecordingDialEngine;
  ASSERT_TRUE(engine->CreateThread(CREATE_SUSPENDED));
  ASSERT_TRUE(registry.RegisterService(SID_DialUpEngine, engine->GetEngineFace()));

  ISchedulerDialUp* dialUp = real->GetDialUp();
  ASSERT_NE(dialUp, nullptr);
  EXPECT_TRUE(dialUp->IsConnected());
  EXPECT_TRUE(dialUp->HasDialRequest());
  EXPECT_EQ(dialUp->GetDialState(), 2);
  dialUp->Dial(3, 20);
  dialUp->HangUp();
  // GetDialUp hands out a reference that the caller must release; this is done before the engine
  // is unregistered.
  dialUp->Release();
  {
    // The recorded calls are read under the engine's own lock.
    std::lock_guard<std::mutex> l(engine->m_lock);
    ASSERT_EQ(engine->m_dials.size(), 1u);
    EXPECT_EQ(engine->m_dials[0], std::make_pair(3, 20));
    ASSERT_EQ(engine->m_hangUpWaits.size(), 1u);
    EXPECT_FALSE(engine->m_hangUpWaits[0]) << "the step does not wait for the hang-up";
  }

  // Order matters: the engine leaves the registry before it is stopped, and its thread is waited
  // for before the last release. The old registry goes back at the end because the local one dies
  // with this function.
  EXPECT_TRUE(registry.UnregisterService(SID_DialUpEngine));
  engine->Stop();
  WaitForSingleObject(engine->m_hThread, 10000);
  engine->Release();
  CServiceRegistry::ReplaceInstance(previous);
}
