// The helper object's faces, its site and subscription, reference counts and the module's unload test.
#include "browserext/handler/HandlerFixture.h"

#include <mshtmhst.h>

using namespace tw_test;

namespace {

// A site that is not a browser.
class PlainSite : public IUnknown
{
public:
    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override
    {
        if (!ppv)
            return E_POINTER;
        *ppv = nullptr;
        if (!IsEqualIID(riid, IID_IUnknown))
            return E_NOINTERFACE;
        *ppv = this;
        AddRef();
        return S_OK;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return static_cast<ULONG>(++m_cRef); }
    STDMETHODIMP_(ULONG) Release() override { return static_cast<ULONG>(--m_cRef); }
    LONG m_cRef = 1;
};

class LifecycleTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(SUCCEEDED(::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
        ASSERT_TRUE(Pandrel().Load());
        DeleteProgramKey();
        WriteIntegration(1, kDefaultExtList);
    }
    void TearDown() override { ::CoUninitialize(); }
};

}  // namespace

TEST_F(LifecycleTest, FacesAnswerAsTheBrowserExpects)
{
    ASSERT_EQ(S_OK, Pandrel().pfnCanUnloadNow());
    IObjectWithSite* pSite = nullptr;
    ASSERT_EQ(S_OK, CreateHandler(IID_IObjectWithSite, reinterpret_cast<void**>(&pSite)));
    EXPECT_EQ(S_FALSE, Pandrel().pfnCanUnloadNow()) << "a live object keeps the module";

    IUnknown* pUnk1 = nullptr;
    IUnknown* pUnk2 = nullptr;
    IDispatch* pDisp = nullptr;
    IDocHostUIHandler* pUI = nullptr;
    ASSERT_EQ(S_OK, pSite->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&pUnk1)));
    ASSERT_EQ(S_OK, pSite->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&pDisp)));
    ASSERT_EQ(S_OK, pDisp->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&pUnk2)));
    EXPECT_EQ(pUnk1, pUnk2) << "one identity";
    EXPECT_EQ(static_cast<IUnknown*>(pDisp), pUnk1) << "IUnknown is the dispatch face";
    IDispatch* pDual = nullptr;
    EXPECT_EQ(S_OK, pSite->QueryInterface(IID_IIEHandler, reinterpret_cast<void**>(&pDual)));
    if (pDual)
        pDual->Release();
    ASSERT_EQ(S_OK, pDisp->QueryInterface(IID_IDocHostUIHandler, reinterpret_cast<void**>(&pUI)));
    void* pOther = reinterpret_cast<void*>(1);
    EXPECT_EQ(E_NOINTERFACE, pSite->QueryInterface(IID_IOleObject, &pOther));
    EXPECT_EQ(nullptr, pOther);
    EXPECT_EQ(E_INVALIDARG, pSite->QueryInterface(IID_IUnknown, nullptr));

    // The UI handler face: a swallowed context menu, nothing else.
    POINT pt = {0, 0};
    EXPECT_EQ(S_OK, pUI->ShowContextMenu(0, &pt, nullptr, nullptr));
    DOCHOSTUIINFO info = {};
    EXPECT_EQ(E_NOTIMPL, pUI->GetHostInfo(&info));
    EXPECT_EQ(E_NOTIMPL, pUI->HideUI());
    EXPECT_EQ(E_NOTIMPL, pUI->GetExternal(nullptr));

    // The dispatch face is served from the embedded type library.
    UINT count = 0;
    EXPECT_EQ(S_OK, pDisp->GetTypeInfoCount(&count));
    EXPECT_EQ(1u, count);
    ITypeInfo* pInfo = nullptr;
    ASSERT_EQ(S_OK, pDisp->GetTypeInfo(0, 0, &pInfo));
    TYPEATTR* pAttr = nullptr;
    ASSERT_EQ(S_OK, pInfo->GetTypeAttr(&pAttr));
    EXPECT_TRUE(IsEqualGUID(IID_IIEHandler, pAttr->guid));
    pInfo->ReleaseTypeAttr(pAttr);
    pInfo->Release();
    OLECHAR name[] = L"Anything";
    LPOLESTR names[] = {name};
    DISPID id = 0;
    EXPECT_EQ(DISP_E_UNKNOWNNAME, pDisp->GetIDsOfNames(IID_NULL, names, 1, 0, &id));

    pUI->Release();
    pUnk2->Release();
    pUnk1->Release();
    pDisp->Release();
    EXPECT_EQ(0u, pSite->Release());
    EXPECT_EQ(S_OK, Pandrel().pfnCanUnloadNow());
}

TEST_F(LifecycleTest, SiteSubscribesReplacesAndLetsGo)
{
    FakeBrowser first, second;
    IObjectWithSite* pSite = nullptr;
    ASSERT_EQ(S_OK, CreateHandler(IID_IObjectWithSite, reinterpret_cast<void**>(&pSite)));

    IUnknown* pGot = reinterpret_cast<IUnknown*>(1);
    EXPECT_EQ(E_FAIL, pSite->GetSite(IID_IUnknown, reinterpret_cast<void**>(&pGot)));
    EXPECT_EQ(nullptr, pGot);

    EXPECT_EQ(S_OK, pSite->SetSite(static_cast<IWebBrowser2*>(&first)));
    EXPECT_EQ(1, first.SinkCount());
    EXPECT_GT(first.RefCount(), 1);
    ASSERT_EQ(S_OK, pSite->GetSite(IID_IWebBrowser2, reinterpret_cast<void**>(&pGot)));
    EXPECT_EQ(static_cast<IUnknown*>(static_cast<IWebBrowser2*>(&first)), pGot);
    pGot->Release();

    // A new site without SetSite(null) in between: the first browser is left first.
    EXPECT_EQ(S_OK, pSite->SetSite(static_cast<IWebBrowser2*>(&second)));
    EXPECT_EQ(0, first.SinkCount());
    EXPECT_EQ(1, first.UnadviseCalls());
    EXPECT_EQ(1, first.RefCount());
    EXPECT_EQ(1, second.SinkCount());

    // The window closes.
    EXPECT_EQ(S_OK, pSite->SetSite(nullptr));
    EXPECT_EQ(0, second.SinkCount());
    EXPECT_EQ(1, second.RefCount());
    EXPECT_EQ(S_OK, pSite->SetSite(nullptr)) << "twice is harmless";
    EXPECT_EQ(1, second.UnadviseCalls());
    EXPECT_EQ(S_FALSE, second.FireRaw(250, nullptr)) << "no sink is left to call";

    EXPECT_EQ(0u, pSite->Release());
    EXPECT_EQ(S_OK, Pandrel().pfnCanUnloadNow());
}

TEST_F(LifecycleTest, SiteThatIsNoBrowserIsKeptWithoutSubscription)
{
    PlainSite site;
    IObjectWithSite* pSite = nullptr;
    ASSERT_EQ(S_OK, CreateHandler(IID_IObjectWithSite, reinterpret_cast<void**>(&pSite)));
    EXPECT_EQ(S_OK, pSite->SetSite(&site));
    EXPECT_EQ(2, site.m_cRef);
    EXPECT_EQ(S_OK, pSite->SetSite(nullptr));
    EXPECT_EQ(1, site.m_cRef);
    EXPECT_EQ(0u, pSite->Release());
}

TEST_F(LifecycleTest, ObjectReleasedWhileSitedLeavesTheBrowser)
{
    FakeBrowser browser;
    IObjectWithSite* pSite = nullptr;
    ASSERT_EQ(S_OK, CreateHandler(IID_IObjectWithSite, reinterpret_cast<void**>(&pSite)));
    ASSERT_EQ(S_OK, pSite->SetSite(static_cast<IWebBrowser2*>(&browser)));
    // The browser's connection holds the sink: dropping our own reference does not free the object.
    EXPECT_NE(0u, pSite->Release());
    EXPECT_EQ(S_FALSE, Pandrel().pfnCanUnloadNow());
    EXPECT_EQ(1, browser.SinkCount());
    // When the browser lets go of the sink (as it does at shutdown), the object goes and leaves nothing.
    EXPECT_EQ(S_OK, browser.Unadvise(1));
    EXPECT_EQ(S_OK, Pandrel().pfnCanUnloadNow());
    EXPECT_EQ(1, browser.RefCount());
}

TEST_F(LifecycleTest, ClassObjectLocksTheModule)
{
    IClassFactory* pFactory = nullptr;
    ASSERT_EQ(S_OK, Pandrel().pfnGetClassObject(CLSID_IEHandler, IID_IClassFactory, reinterpret_cast<void**>(&pFactory)));
    EXPECT_EQ(S_OK, pFactory->LockServer(TRUE));
    EXPECT_EQ(S_FALSE, Pandrel().pfnCanUnloadNow());
    EXPECT_EQ(S_OK, pFactory->LockServer(FALSE));
    EXPECT_EQ(S_OK, Pandrel().pfnCanUnloadNow());
    IUnknown* pOuter = reinterpret_cast<IUnknown*>(pFactory);
    void* pv = nullptr;
    EXPECT_EQ(CLASS_E_NOAGGREGATION, pFactory->CreateInstance(pOuter, IID_IUnknown, &pv));
    pFactory->Release();

    void* pNone = reinterpret_cast<void*>(1);
    EXPECT_EQ(CLASS_E_CLASSNOTAVAILABLE, Pandrel().pfnGetClassObject(IID_IUnknown, IID_IClassFactory, &pNone));
    EXPECT_EQ(nullptr, pNone);
}

TEST(HostTest, ModuleLoadsOnlyIntoTheBrowserTheRegistrationToolAndTheProgram)
{
    EXPECT_TRUE(Pandrel().Load()) << "iexplore.exe";
    auto run = [](const char* unixPath) {
        std::string exe = std::string("Z:") + unixPath;
        for (char& c : exe)
            if (c == '/')
                c = '\\';
        return RunAndWait("\"" + exe + "\"", 30000);
    };
    EXPECT_EQ(0, run(TW_PROBE_FOREIGN)) << "iexplorer.exe must be refused";
    EXPECT_EQ(1, run(TW_PROBE_PROGRAM)) << "TARNWICK.exe is the program, in any letter case";
}
