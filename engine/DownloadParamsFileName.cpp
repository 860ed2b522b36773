// The file names of a download: the name a URL gives and the safe form of any name stored or shown.
// Platform-free (also built on the host for the fuzz harnesses).
#include "engine/DownloadParams.h"

#include <cstring>

#include "core/FileNameCheck.h"
#include "core/UrlText.h"

namespace {

// Splits a path as a file path is split: the name after the last "/" or "\", cut at its last ".".
void SplitName(const CString& path, CString* base, CString* ext)
{
    int slash = -1;
    for (int i = 0; i < path.GetLength(); ++i)
        if (path[i] == '/' || path[i] == '\\')
            slash = i;
    CString name = path.Mid(slash + 1);
    int dot = name.ReverseFind('.');
    if (dot < 0) {
        *base = name;
        ext->Empty();
    } else {
        *base = name.Left(dot);
        *ext = name.Mid(dot);
    }
}

bool IsNameChar(unsigned char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
}

CString MakeSafe(const CString& input, bool decode)
{
    CString name = input;
    if (decode)
        UrlDecode(name);
    int slash = -1;
    for (int i = 0; i < name.GetLength(); ++i)
        if (name[i] == '/' || name[i] == '\\')
            slash = i;
    name = name.Mid(slash + 1);
    for (int i = 0; i < name.GetLength(); ++i) {
        unsigned char c = (unsigned char)name[i];
        if (c < 0x20 || c == 0x7F || strchr(kFileNameBadChars, c))
            name.SetAt(i, '_');
    }
    name.TrimRight(". ");
    if (name.IsEmpty() || IsDeviceFileName(name))
        return CString();
    return name;
}

}  // namespace

CString CDownloadParams::MakeSafeName(const CString& name, bool decode)
{
    return MakeSafe(name, decode);
}

CString CDownloadParams::DeriveFileName(LPCSTR url)
{
    if (!url)
        return CString();
    CString base, ext;
    SplitName(url, &base, &ext);
    if (ext.FindOneOf(kFileNameBadChars) >= 0)
        return CString();
    CString decoded = base;
    UrlDecode(decoded);
    CString name;
    if (base.FindOneOf(kFileNameBadChars) < 0 || ext.GetLength() <= 1) {
        name = decoded + ext;
    } else {
        int n = decoded.GetLength();
        for (int i = n - 1; i >= 0; --i) {
            if (!IsNameChar((unsigned char)decoded[i]) && n - 1 - i > 1) {
                name = decoded.Mid(i + 1) + ext;
                break;
            }
        }
        if (name.IsEmpty())
            return CString();
    }
    return MakeSafe(name, false);
}

CString CDownloadParams::MakeSafeFileName(LPCSTR name)
{
    return name ? MakeSafe(name, true) : CString();
}
