// Loads Pandrel.dll into this process and reports the outcome as the exit code: 1 loaded, 0 refused.
#include <windows.h>

#include <string>

int main()
{
    std::string path = std::string("Z:") + TW_PANDREL_DLL;
    for (char& c : path)
        if (c == '/')
            c = '\\';
    HMODULE h = ::LoadLibraryA(path.c_str());
    if (!h)
        return 0;
    ::FreeLibrary(h);
    return 1;
}
