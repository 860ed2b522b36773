// A COM client standing in for the browser extension: creates URLReceiver out of process and hands it the
// URL given on its command line through the interface table. Exit code 0 when the call returned S_OK,
// 2 when the object could not be created, 3 when the call failed, 1 for a bad command line.
#include <windows.h>
#include <ole2.h>

#include <cstdio>

#include "TW.h"

int main(int argc, char** argv)
{
    if (argc < 2)
        return 1;
    if (FAILED(::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)))
        return 2;
    int rc = 0;
    IURLReceiver* pReceiver = nullptr;
    HRESULT hr = ::CoCreateInstance(CLSID_URLReceiver, nullptr, CLSCTX_LOCAL_SERVER, IID_IURLReceiver,
                                    reinterpret_cast<void**>(&pReceiver));
    if (FAILED(hr) || !pReceiver) {
        std::printf("create failed 0x%08lx\n", static_cast<unsigned long>(hr));
        rc = 2;
    } else {
        int n = ::MultiByteToWideChar(CP_ACP, 0, argv[1], -1, nullptr, 0);
        BSTR url = ::SysAllocStringLen(nullptr, n > 0 ? n - 1 : 0);
        ::MultiByteToWideChar(CP_ACP, 0, argv[1], -1, url, n);
        VARIANT browser;
        ::VariantInit(&browser);
        hr = pReceiver->ReceiveURL(url, browser);
        std::printf("ReceiveURL 0x%08lx\n", static_cast<unsigned long>(hr));
        rc = hr == S_OK ? 0 : 3;
        ::SysFreeString(url);
        pReceiver->Release();
    }
    ::CoUninitialize();
    return rc;
}
