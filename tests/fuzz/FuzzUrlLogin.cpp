// Any URL text through the URL helpers and the login record: encoding decodes back, the login part is
// found where the URL puts it, a URL stripped of its password holds none, and a login taken from a URL
// never holds a line end or NUL, gives a URL prefix that reads back as the same user without the password,
// and writes into a list file and reads back the same.
#include <string>

#include "core/PropertyTree.h"
#include "core/UrlText.h"
#include "engine/LoginInfo.h"
#include "fuzz/FuzzChecks.h"

namespace {

void CheckLoginPart(const std::string& url) {
  int start = -7;
  int at = FindUrlLogin(url.c_str(), &start);
  if (at < 0) {
    FuzzCheck(start == -7, "no login leaves the start alone");
    FuzzCheck(StripUrlPassword(url.c_str()) == CString(url.c_str()), "a URL without a login is unchanged");
    return;
  }
  FuzzCheck(start >= 3 && start <= at && url.compare(static_cast<size_t>(start) - 3, 3, "://") == 0,
            "login starts after \"://\"");
  FuzzCheck(url[static_cast<size_t>(at)] == '@', "login ends at an '@'");
  FuzzCheck(url.find('/', static_cast<size_t>(start)) > static_cast<size_t>(at), "no '/' before the '@'");

  CString stripped = StripUrlPassword(url.c_str());
  int strippedStart = 0;
  int strippedAt = FindUrlLogin(stripped, &strippedStart);
  FuzzCheck(strippedAt >= 0 && strippedStart == start, "stripping keeps the login part");
  FuzzCheck(CString(stripped.Mid(strippedStart, strippedAt - strippedStart)).Find(':') < 0,
            "a stripped login holds no password", stripped.Str());
  FuzzCheck(stripped.Mid(strippedAt) == CString(url.c_str() + at), "the host and path stay");
  FuzzCheck(StripUrlPassword(stripped) == stripped, "stripping twice is stripping once");
}

void CheckLogin(const std::string& url) {
  CLoginInfo login;
  login.Set(0, "before", "kept password");
  CLoginInfo before = login;
  if (!login.ParseFromURL(url.c_str())) {
    FuzzCheck(login == before, "a refused login changes nothing");
    return;
  }
  FuzzCheck(!HasLineEndOrNul(login.GetUser()) && !HasLineEndOrNul(login.GetPassword()),
            "a login never holds CR, LF or NUL");
  FuzzCheck(login.GetUser().IsEmpty() || login.GetUser() == before.GetUser() || login.IsUsed(),
            "a login with a user name from the URL is used");

  // The URL this record gives reads back as the same user; the password never goes into it.
  CString prefix = login.GetURLPrefix();
  if (!prefix.IsEmpty()) {
    FuzzCheck(prefix.Find(':') < 0 && prefix.Find('/') < 0 && prefix.ReverseFind('@') == prefix.GetLength() - 1,
              "the prefix is a user name and '@'", prefix.Str());
    CLoginInfo back;
    back.Set(0, "", "other");
    CString rebuilt = "ftp://" + prefix + "host/file";
    FuzzCheck(back.ParseFromURL(rebuilt) && back.GetUser() == login.GetUser() && back.IsUsed() &&
                  back.GetPassword() == CString("other"),
              "the prefix reads back as the same user", rebuilt.Str());
  }

  // The list-file form reads back the same record.
  CPropertyTree tree;
  FuzzCheck(login.Save(tree) == TRUE, "a parsed login can be written");
  CPropertyTree read;
  FuzzCheck(read.LoadText(tree.FormatText()), "the written list text loads");
  CLoginInfo loaded;
  FuzzCheck(loaded.Load(read) == TRUE && loaded == login, "the login reads back the same");
}

void CheckCoding(const std::string& text) {
  CString encoded = UrlEncode(text.c_str(), "-._~!$&'()*+,;=");
  for (int i = 0; i < encoded.GetLength(); ++i)
    FuzzCheck(std::isalnum(static_cast<unsigned char>(encoded[i])) ||
                  std::strchr("-._~!$&'()*+,;=%", encoded[i]) != nullptr,
              "encoded text is URL-safe");
  CString decoded = encoded;
  UrlDecode(decoded);
  FuzzCheck(decoded == CString(text.c_str()), "encoded text decodes back");

  CString once(text.c_str());
  UrlDecode(once);
  FuzzCheck(once.GetLength() <= static_cast<int>(std::strlen(text.c_str())), "decoding never lengthens");
}

void CheckPieces(const std::string& text) {
  for (int n = 0; n <= 3; ++n) {
    CString cut = StripUrlComponents(text.c_str(), n);
    FuzzCheck(text.compare(0, static_cast<size_t>(cut.GetLength()), cut.Str()) == 0, "components cut a prefix");
    FuzzCheck(cut.GetLength() == static_cast<int>(text.size()) || cut[cut.GetLength() - 1] == '/',
              "a cut ends at a '/'");
  }
  FuzzCheck(StartsWithNoCase(text.c_str(), text.substr(0, text.size() / 2).c_str()), "a text starts with its start");

  // Host labels: none holds a dot, and they join back into the host.
  int count = static_cast<int>(std::count(text.begin(), text.end(), '.')) + 1;
  if (count <= 64) {
    std::string joined;
    for (int n = 1; n <= count; ++n) {
      CString label = GetHostLabel(text.c_str(), n);
      FuzzCheck(label.Find('.') < 0, "a label holds no dot");
      joined = n == 1 ? label.Str() : label.Str() + "." + joined;
    }
    FuzzCheck(joined == text, "labels join back into the host", joined);
    FuzzCheck(GetHostLabel(text.c_str(), count + 1).IsEmpty(), "no label past the last");
  }
  FuzzCheck(GetHostLabel(text.c_str(), 0).IsEmpty(), "no label 0");
  IsWebPageUrl(text.c_str());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, size_t size) {
  // The URL helpers take C strings: the text is the input up to its first NUL.
  std::string text(reinterpret_cast<const char*>(data), size);
  text = text.substr(0, text.find('\0'));
  CheckLoginPart(text);
  CheckLogin(text);
  CheckCoding(text);
  CheckPieces(text);
  return 0;
}
