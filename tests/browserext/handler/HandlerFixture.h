// One helper object sited in a fake browser, with a fake URLReceiver registered, for each test.
#pragma once

#include <windows.h>
#include <ole2.h>
#include <ocidl.h>

#include <gtest/gtest.h>

#include "Pandrel.h"
#include "browserext/ExtensionTestSupport.h"
#include "browserext/FakeBrowser.h"
#include "browserext/FakeReceiver.h"
#include "browserext/PromptAnswerer.h"

namespace tw_test {

// Creates an IEHandler through the module's class object, asking for riid.
inline HRESULT CreateHandler(REFIID riid, void** ppv)
{
    // Repeats the load for callers that come here without the fixture's SetUp.
    if (!Pandrel().Load())
        return E_FAIL;
    IClassFactory* pFactory = nullptr;
    HRESULT hr = Pandrel().pfnGetClassObject(CLSID_IEHandler, IID_IClassFactory, reinterpret_cast<void**>(&pFactory));
    if (FAILED(hr))
        return hr;
    hr = pFactory->CreateInstance(nullptr, riid, ppv);
    // Released whether or not the creation succeeded; the new object does not depend on this
    // reference.
    pFactory->Release();
    return hr;
}

// The helper is sited before each test and detached after it, so each test also checks that no
// event sink and no browser reference is left behind.
class HandlerFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(SUCCEEDED(::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
        ASSERT_TRUE(Pandrel().Load()) << "Pandrel.dll did not load into a process named iexplore";
        ASSERT_EQ(S_OK, CreateHandler(IID_IObjectWithSite, reinterpret_cast<void**>(&m_pSiteFace)));
        ASSERT_EQ(S_OK, m_pSiteFace->SetSite(static_cast<IWebBrowser2*>(&m_browser)));
        // One sink shows that SetSite subscribed to the browser's events; without it no navigation
        // would reach the helper.
        ASSERT_EQ(1, m_browser.SinkCount());
        DeleteProgramKey();
        WriteIntegration(1, kDefaultExtList);
    }
    void TearDown() override
    {
        if (m_pSiteFace) {
            // The site is cleared before the last Release, and the sink and reference counts are
            // compared only after both.
            m_pSiteFace->SetSite(nullptr);
            EXPECT_EQ(0u, m_pSiteFace->Release());
            m_pSiteFace = nullptr;
        }
        // Must precede CoUninitialize; it does nothing in tests that registered no receiver.
        m_receiver.Revoke();
        EXPECT_EQ(0, m_browser.SinkCount());
        EXPECT_EQ(1, m_browser.RefCount());
        ::CoUninitialize();
    }

    // Navigates to url with the prompt answered as given. Returns the Cancel the browser got back.
    VARIANT_BOOL Navigate(const wchar_t* url, const PromptAnswer& answer, bool* pPrompted = nullptr,
                          std::string* pPromptUrl = nullptr)
    {
        // Started before the event, since an open prompt blocks this thread.
        PromptAnswerer answerer(answer);
        VARIANT_BOOL cancel = VARIANT_FALSE;
        HRESULT hr = m_browser.FireBeforeNavigate2(url, &cancel);
        // Ends the polling at once when no prompt came, instead of after its 30 seconds, and makes
        // the noted values ready to read.
        answerer.Stop();
        EXPECT_EQ(S_OK, hr);
        if (pPrompted)
            *pPrompted = answerer.Seen();
        if (pPromptUrl)
            *pPromptUrl = answerer.UrlText();
        return cancel;
    }

    IObjectWithSite* m_pSiteFace = nullptr;
    FakeBrowser m_browser;
    FakeReceiver m_receiver;
};

}  // namespace tw_test
