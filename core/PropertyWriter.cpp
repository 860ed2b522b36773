/*
 * Turns a tree into its file text by appending to one growing string. FormatTree writes the frame
 * and the marker leaf itself, then hands the writer to each child of the root, starting at depth
 * 1. Leaf values pass through EscapeValue when escaping is on, while names are written as they
 * are.
 */
#include "core/PropertyWriter.h"

#include "core/PropertyNode.h"

const char CPropertyWriter::kEscapeMarkerName[] = "ValueEscapes";
const char CPropertyWriter::kEscapeMarkerValue[] = "1";
const char CPropertyWriter::kLineEnd[] = "\r\r\n";

CString CPropertyWriter::FormatTree(const CPropertyNode& root) {
  CPropertyWriter writer(TRUE);
  writer.WriteLine(0, root.m_csName);
  writer.WriteLine(0, "{");
  // Goes ahead of the children because the reader expects the marker as the root's first leaf.
  writer.WriteLeaf(1, kEscapeMarkerName, kEscapeMarkerValue);
  for (int i = 0; i < root.GetChildCount(); i++)
    root.GetChild(i)->Write(writer, 1);
  writer.WriteLine(0, "}");
  return writer.GetText();
}

CString CPropertyWriter::EscapeValue(const CString& value) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(static_cast<size_t>(value.GetLength()));
  for (char ch : value.Str()) {
    switch (ch) {
      // These characters are part of the file's syntax or would cut a value short, and "%" is
      // included so that decoding is unambiguous: "50%|" becomes "50%25%7C", and a literal "%7C"
      // becomes "%257C".
      case '%': case '|': case '{': case '}': case '\r': case '\n': case '\0': {
        unsigned char b = static_cast<unsigned char>(ch);
        out += '%';
        out += kHex[b >> 4];
        out += kHex[b & 15];
        break;
      }
      default:
        out += ch;
    }
  }
  return CString(out);
}

void CPropertyWriter::Indent(int nDepth) {
  for (int i = 0; i < nDepth; i++)
    m_text += '\t';
}

void CPropertyWriter::WriteLine(int nDepth, const char* pszText) {
  Indent(nDepth);
  m_text += pszText;
  m_text += kLineEnd;
}

void CPropertyWriter::WriteLeaf(int nDepth, const char* pszName, const CString& value) {
  Indent(nDepth);
  m_text += pszName;
  m_text += " : |";
  m_text += m_bEscape ? EscapeValue(value) : value;
  m_text += '|';
  m_text += kLineEnd;
}
