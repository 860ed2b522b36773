// A list file with damaged and hostile download entries: for each "DNL" entry of "DNL_LIST" the parts the
// list loader reads without the download object hold together. The written ranges, once cut to the file
// size and merged, neither overlap nor touch, stay inside the file and cover exactly the bytes the entry
// named inside it; they write back and read back the same. The login reads (or is refused) whole and
// writes back the same. A stored file name stays inside the folder and reads back as itself.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "core/PropertyTree.h"
#include "engine/ByteRange.h"
#include "engine/DownloadParams.h"
#include "engine/LoginInfo.h"
#include "fuzz/FuzzChecks.h"

namespace {

// The number of bytes the ranges cover (each byte once), worked out apart from the range code.
ULONGLONG Covered(const CByteRangeArray& ranges, ULONGLONG limit) {
  std::vector<std::pair<ULONGLONG, ULONGLONG>> spans;
  for (int i = 0; i < ranges.GetSize(); ++i) {
    ULONGLONG start = ranges[i].m_dwStart, end = std::min(ranges[i].End(), limit);
    if (start < end) spans.emplace_back(start, end);
  }
  std::sort(spans.begin(), spans.end());
  ULONGLONG total = 0, reach = 0;
  for (const auto& s : spans) {
    ULONGLONG from = std::max(s.first, reach);
    if (s.second > from) total += s.second - from;
    reach = std::max(reach, s.second);
  }
  return total;
}

void CheckRanges(CPropertyTree& tree) {
  DWORD fileSize = 0xFFFFFFFF;
  int value = 0;
  if (tree.GetNumber("Head_FSize", &value) && static_cast<DWORD>(value) != 0) fileSize = static_cast<DWORD>(value);

  CByteRangeArray loaded;
  LoadRangeList(tree, loaded);
  for (int i = 0; i < loaded.GetSize(); ++i) FuzzCheck(loaded[i].IsValid(), "only whole ranges are read");
  ULONGLONG limit = fileSize == 0xFFFFFFFF ? 0xFFFFFFFFull : fileSize;
  ULONGLONG named = Covered(loaded, limit);

  CByteRangeArray ranges;
  ranges.Copy(loaded);
  ClipRanges(ranges, fileSize);
  MergeRanges(ranges);
  ULONGLONG sum = 0;
  for (int i = 0; i < ranges.GetSize(); ++i) {
    const CByteRange& r = ranges[i];
    FuzzCheck(r.m_dwSize > 0, "no empty range is kept");
    FuzzCheck(r.End() <= limit, "a range stays inside the file");
    for (int j = i + 1; j < ranges.GetSize(); ++j)
      FuzzCheck(!r.Overlaps(&ranges[j]) && !r.IsAdjacent(&ranges[j]), "merged ranges neither overlap nor touch");
    sum += r.m_dwSize;
  }
  FuzzCheck(sum == named, "merged ranges cover the bytes the entry named",
            std::to_string(sum) + " != " + std::to_string(named));

  CPropertyTree written;
  FuzzCheck(SaveRangeList(written, ranges), "ranges can be written");
  CPropertyTree read;
  FuzzCheck(read.LoadText(written.FormatText()), "written ranges load");
  CByteRangeArray back;
  LoadRangeList(read, back);
  bool same = back.GetSize() == ranges.GetSize();
  for (int i = 0; same && i < back.GetSize(); ++i)
    same = back[i].m_dwStart == ranges[i].m_dwStart && back[i].m_dwSize == ranges[i].m_dwSize;
  FuzzCheck(same, "ranges read back the same");
}

void CheckLogin(CPropertyTree& tree) {
  CLoginInfo login;
  login.Set(0, "", "");
  BOOL whole = login.Load(tree);
  bool hasGroup = false;
  for (int i = 0; i < tree.GetCurrentGroup()->GetChildCount(); ++i) {
    const CPropertyNode* child = tree.GetCurrentGroup()->GetChild(i);
    hasGroup = hasGroup || (child->m_bGroup && child->m_csName == "LOGIN");
  }
  if (!hasGroup) {
    FuzzCheck(whole && login == CLoginInfo(), "an entry without a login has none");
    return;
  }
  // Whatever was read (a damaged group gives what it holds) writes and reads back the same.
  CPropertyTree written;
  if (!login.Save(written)) return;  // a user name that cannot be scrambled: refused by the writer
  CPropertyTree read;
  FuzzCheck(read.LoadText(written.FormatText()), "a written login loads");
  CLoginInfo back;
  FuzzCheck(back.Load(read) && back == login, "a login reads back the same");
}

void CheckFileName(CPropertyTree& tree) {
  CString name;
  if (!tree.GetString("FileName", &name)) return;
  CString stored = CDownloadParams::MakeSafeName(name, false);
  FuzzCheck(IsSafeFileName(stored), "a listed file name stays in the folder", stored.Str());
  CPropertyTree written;
  if (stored.IsEmpty()) return;
  FuzzCheck(written.AddString("FileName", stored), "a stored name can be written");
  CPropertyTree read;
  CString back;
  FuzzCheck(read.LoadText(written.FormatText()) && read.GetString("FileName", &back) &&
                CDownloadParams::MakeSafeName(back, false) == stored,
            "a stored name reads back as itself");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  CPropertyTree tree;
  if (!tree.LoadText(text.c_str()) || !tree.EnterGroup("DNL_LIST")) return 0;
  CPropertyNode* list = tree.GetCurrentGroup();
  for (int i = 0; i < list->GetChildCount(); ++i) {
    CPropertyNode* entry = list->GetChild(i);
    if (!entry->m_bGroup || entry->m_csName != "DNL") continue;
    tree.PushGroup(entry);
    CheckRanges(tree);
    CheckLogin(tree);
    CheckFileName(tree);
    tree.EndGroup();
  }
  return 0;
}
