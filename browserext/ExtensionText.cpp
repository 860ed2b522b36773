/*
 * Splits and joins word lists and applies them to URLs. The two list functions, one testing for a
 * word and one removing it, both go through SplitString, so runs of blanks in a stored list do not
 * matter, and removal writes the list back through JoinStrings in normal form.
 */
#include "browserext/ExtensionText.h"

#include <cstring>

void SplitString(const char* lpszText, char chSeparator, CStringArray& out)
{
    if (!lpszText || !chSeparator)
        return;
    out.RemoveAll();
    const char* p = lpszText;
    for (;;) {
        const char* end = std::strchr(p, chSeparator);
        // For "zip  rar" the pieces have lengths 3, 0 and 3; the empty one between the two blanks
        // is dropped.
        int len = end ? static_cast<int>(end - p) : static_cast<int>(std::strlen(p));
        if (len > 0)
            out.Add(CString(p, len));
        if (!end)
            break;
        p = end + 1;
    }
}

void JoinStrings(const CStringArray& in, char chSeparator, CString& out)
{
    if (!chSeparator)
        return;
    CString joined;
    for (int i = 0; i < in.GetSize(); ++i) {
        if (in[i].IsEmpty())
            continue;
        if (!joined.IsEmpty())
            joined += chSeparator;
        joined += in[i];
    }
    out = joined;
}

BOOL IsInterceptableURL(const char* lpszURL)
{
    if (!lpszURL)
        return FALSE;
    CString url(lpszURL);
    if (url.GetLength() < 7 || url.Find('.') < 0)
        return FALSE;
    return url.Left(7).CompareNoCase("http://") == 0 || url.Left(6).CompareNoCase("ftp://") == 0;
}

CString GetURLExtension(const char* lpszURL)
{
    if (!lpszURL)
        return CString();
    CString url(lpszURL);
    int dot = url.ReverseFind('.');
    if (dot < 0)
        return CString();
    CString ext = url.Mid(dot + 1);
    ext.MakeLower();
    return ext;
}

BOOL IsExtensionListed(const char* lpszList, const char* lpszExtension)
{
    if (!lpszExtension || !*lpszExtension)
        return FALSE;
    CStringArray words;
    // A null list leaves words empty, so nothing is listed.
    SplitString(lpszList, ' ', words);
    for (int i = 0; i < words.GetSize(); ++i) {
        if (words[i].CompareNoCase(lpszExtension) == 0)
            return TRUE;
    }
    return FALSE;
}

CString RemoveListedExtension(const char* lpszList, const char* lpszExtension)
{
    CStringArray words;
    SplitString(lpszList, ' ', words);
    // Runs backwards so that RemoveAt does not shift an element that is still to be tested.
    for (int i = words.GetSize() - 1; i >= 0; --i) {
        if (lpszExtension && words[i].CompareNoCase(lpszExtension) == 0)
            words.RemoveAt(i);
    }
    CString out;
    JoinStrings(words, ' ', out);
    return out;
}
