// An engine thread that answers IDialUpEngine with the states it is given and records the dials and
// hang-ups asked of it, for tests that reach the dial-up engine through the service registry.
#pragma once

#include <winsock2.h>
#include <windows.h>

#include <mutex>
#include <utility>
#include <vector>

#include "core/Engine.h"
#include "engine/IDialUpEngine.h"

class CRecordingDialEngine : public CEngine, public IDialUpEngine {
public:
  STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override {
    if (ppv && IsEqualIID(riid, IID_IDialUpEngine)) {
      *ppv = static_cast<IDialUpEngine*>(this);
      AddRef();
      return S_OK;
    }
    return CEngine::QueryInterface(riid, ppv);
  }
  STDMETHODIMP_(ULONG) AddRef() override { return CEngine::AddRef(); }
  STDMETHODIMP_(ULONG) Release() override { return CEngine::Release(); }

  void STDMETHODCALLTYPE Dial(CDialRequest* request) override {
    std::lock_guard<std::mutex> l(m_lock);
    m_dials.push_back({request->m_nMaxAttempts, request->m_nDelay});
    delete request;
  }
  void STDMETHODCALLTYPE HangUp(BOOL wait) override {
    std::lock_guard<std::mutex> l(m_lock);
    m_hangUpWaits.push_back(wait);
  }
  void STDMETHODCALLTYPE CancelDial() override {}
  BOOL STDMETHODCALLTYPE IsConnected() override { return m_connected; }
  BOOL STDMETHODCALLTYPE HasDialRequest() override { return m_request; }
  int STDMETHODCALLTYPE GetDialState() override { return m_state; }

  // A copy of the hang-ups so far (each with its wait flag).
  std::vector<BOOL> HangUps() {
    std::lock_guard<std::mutex> l(m_lock);
    return m_hangUpWaits;
  }

  std::mutex m_lock;
  std::vector<std::pair<int, int>> m_dials;
  std::vector<BOOL> m_hangUpWaits;
  BOOL m_connected = TRUE;
  BOOL m_request = TRUE;
  int m_state = 2;
};
