/*
 * Checks how the head of an HTTP reply is gathered from network reads and then taken apart.
 * CHttpReplyCollector takes pieces through Add until a blank line ends the header, and reports
 * where the body starts in the piece just given. CHttpResponse parses a header text once, and its
 * lookups then work on the stored lines. Most tests drive one of the two alone with fixed text;
 * the last one passes the collector's text on to Parse, with generated bytes. A collector keeps
 * its state from one Add to the next, so each scenario takes a new one or calls Reset.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/HttpReply.h"

namespace
{

CHttpResponse Parsed(const std::string& text)
{
    CHttpResponse r;
    r.Parse(text.data(), static_cast<int>(text.size()));
    return r;
}

} // namespace

TEST(HttpResponse, StatusLineAndLengths)
{
    // BODY is 4 characters, so the header length is the text size less 4: it counts the blank line
    // but no body byte. The blank line isn't stored, which leaves the status line at index 0 and
    // one field at index 1.
    std::string text = "HTTP/1.1 206 Partial Content\r\nContent-Length: 100\r\n\r\nBODY";
    CHttpResponse r = Parsed(text);
    EXPECT_TRUE(r.m_bParsed);
    EXPECT_EQ(206, r.m_iStatus);
    EXPECT_EQ(static_cast<int>(text.size()) - 4, r.m_iHeaderLength);
    ASSERT_EQ(2, r.m_arrLines.GetSize());
    EXPECT_STREQ("Content-Length: 100", r.m_arrLines[1]);

    EXPECT_FALSE(Parsed("HTTP/1.").m_bParsed); // a first line of 7 characters
    EXPECT_FALSE(Parsed("Server: x\r\n\r\n").m_bParsed);
    // Lower case, several blanks before the code and bare line feeds are all accepted.
    CHttpResponse lower = Parsed("http/1.0   404 Not Found\n\n");
    EXPECT_TRUE(lower.m_bParsed);
    EXPECT_EQ(404, lower.m_iStatus);
    // A status line without a code still parses; the status 0 tells the caller that none was
    // given.
    CHttpResponse bare = Parsed("HTTP/1.0\r\n\r\n");
    EXPECT_TRUE(bare.m_bParsed);
    EXPECT_EQ(0, bare.m_iStatus);
}

TEST(HttpResponse, HeaderLookup)
{
    CHttpResponse r = Parsed("HTTP/1.0 200 OK\r\n"
                             "content-length: 12345\r\n"
                             "Content-Length-Extra: 9\r\n"
                             "Location:    http://h/x\r\n"
                             "Empty:   \r\n"
                             "Spaced: 12 \r\n"
                             "Content-Type: Text/HTML; charset=x\r\n\r\n");
    CString v;
    ASSERT_TRUE(r.GetHeader("Content-Length", v));
    EXPECT_STREQ("12345", v);
    ASSERT_TRUE(r.GetHeader("location", v));
    EXPECT_STREQ("http://h/x", v);
    // A field with only blanks after the colon is reported like a missing one, so callers needn't
    // test for an empty value.
    EXPECT_FALSE(r.GetHeader("Empty", v));
    EXPECT_FALSE(r.GetHeader("Missing", v));
    int n = 0;
    EXPECT_TRUE(r.GetHeaderNumber("Content-Length", n));
    EXPECT_EQ(12345, n);
    EXPECT_FALSE(r.GetHeaderNumber("Spaced", n)); // a trailing blank is not a number
    EXPECT_TRUE(r.IsHtml());
}

TEST(HttpResponse, SizesOf4GiBAndMoreAreSeen)
{
    CHttpResponse r = Parsed("HTTP/1.0 200 OK\r\nContent-Length: 5000000000\r\n\r\n");
    ULONGLONG size = 0;
    ASSERT_TRUE(r.GetHeaderSize("Content-Length", size));
    EXPECT_EQ(5000000000ULL, size);
    int n = 0;
    // 5000000000 is above the int limit of 2147483647. The int lookup has to fail here, since a
    // wrapped value would pass for a real, smaller size.
    EXPECT_FALSE(r.GetHeaderNumber("Content-Length", n));
    // This number doesn't fit in 64 bits either, so even the wide lookup refuses it.
    CHttpResponse huge = Parsed("HTTP/1.0 200 OK\r\nContent-Length: 99999999999999999999999\r\n\r\n");
    EXPECT_FALSE(huge.GetHeaderSize("Content-Length", size));
}

TEST(HttpResponse, ContentRange)
{
    struct Case
    {
        const char* value;
        bool ok;
        ULONGLONG first, last;
        LONGLONG total;
    } cases[] = {
        {"bytes 0-99/1000", true, 0, 99, 1000},
        {"bytes 3000000000-3000000009/4000000000", true, 3000000000ULL, 3000000009ULL, 4000000000LL},
        {"bytes 5-9/*", true, 5, 9, -1},
        {"bytes=5-9/10", true, 5, 9, 10},
        {"bytes 9-5/10", false, 0, 0, 0},
        {"bytes 5-10/10", false, 0, 0, 0},
        {"bytes */10", false, 0, 0, 0},
        {"items 0-1/2", false, 0, 0, 0},
        {"bytes 0-1/2x", false, 0, 0, 0},
    };
    for (const Case& c : cases)
    {
        CHttpResponse r = Parsed(std::string("HTTP/1.0 206 x\r\nContent-Range: ") + c.value + "\r\n\r\n");
        ULONGLONG first = 0, last = 0;
        LONGLONG total = 0;
        EXPECT_EQ(c.ok, r.GetContentRange(first, last, total) != FALSE) << c.value;
        // For refused values the zeros in the table are only filler; the outputs are not compared.
        if (c.ok)
        {
            EXPECT_EQ(c.first, first) << c.value;
            EXPECT_EQ(c.last, last) << c.value;
            EXPECT_EQ(c.total, total) << c.value;
        }
    }
}

TEST(HttpResponse, DispositionFileName)
{
    // The name comes back in lower case and without its quotes.
    EXPECT_STREQ("setup.exe", CHttpResponse::FileNameFromDisposition("attachment; FileName=\"SetUp.EXE\""));
    EXPECT_STREQ("a.zip", CHttpResponse::FileNameFromDisposition("attachment; filename=a.zip; size=3"));
    EXPECT_STREQ("", CHttpResponse::FileNameFromDisposition("inline"));
}

TEST(HttpReplyCollector, HeaderSplitOverReads)
{
    const std::string reply = "HTTP/1.0 200 OK\r\nContent-Length: 4\r\n\r\nDATA";
    // Every cut point, the blank line's CR LF pairs included.
    for (size_t cut = 1; cut < reply.size(); cut++)
    {
        CHttpReplyCollector c;
        int body = -1;
        CHttpReplyCollector::EResult first = c.Add(reply.data(), static_cast<int>(cut), body);
        // The header is 38 bytes long here. With a cut at 20 the first Add needs more and the
        // second reports body 18, an offset into its own piece; with a cut at 40 the first Add
        // already completes and reports 38.
        size_t headerEnd = reply.find("\r\n\r\n") + 4;
        if (cut >= headerEnd)
        {
            ASSERT_EQ(CHttpReplyCollector::Complete, first) << cut;
            EXPECT_EQ(static_cast<int>(headerEnd), body);
            continue;
        }
        ASSERT_EQ(CHttpReplyCollector::NeedMore, first) << cut;
        ASSERT_EQ(CHttpReplyCollector::Complete,
                  c.Add(reply.data() + cut, static_cast<int>(reply.size() - cut), body)) << cut;
        EXPECT_EQ(static_cast<int>(headerEnd - cut), body) << cut;
        // The collected text stops after the blank line, although the last piece also carried
        // DATA.
        EXPECT_EQ(reply.substr(0, headerEnd), c.GetText().Str()) << cut;
    }
}

TEST(HttpReplyCollector, BareLineFeedsAndRefusals)
{
    CHttpReplyCollector c;
    int body = 0;
    std::string lf = "HTTP/1.0 200 OK\nA: b\n\nrest";
    EXPECT_EQ(CHttpReplyCollector::Complete, c.Add(lf.data(), static_cast<int>(lf.size()), body));
    EXPECT_EQ(static_cast<int>(lf.size()) - 4, body);

    CHttpReplyCollector notHttp;
    // HT could still become HTTP, so the collector waits; the M that follows settles it. The
    // refusal then stays, even for a piece that would be a good start by itself.
    EXPECT_EQ(CHttpReplyCollector::NeedMore, notHttp.Add("HT", 2, body));
    EXPECT_EQ(CHttpReplyCollector::NotHttp, notHttp.Add("ML", 2, body));
    EXPECT_EQ(CHttpReplyCollector::NotHttp, notHttp.Add("HTTP", 4, body));

    CHttpReplyCollector tooLong;
    std::string big = "HTTP/1.0 200 OK\r\n" + std::string(70000, 'x');
    EXPECT_EQ(CHttpReplyCollector::TooLong, tooLong.Add(big.data(), static_cast<int>(big.size()), body));
    // Reset drops both the oversized text and the refusal, so the same object can take another
    // reply.
    tooLong.Reset();
    EXPECT_EQ(CHttpReplyCollector::Complete, tooLong.Add("HTTP/1.0 200 OK\r\n\r\n", 19, body));
}

TEST(HttpReplyCollector, ArbitraryBytesInArbitraryPiecesAreSafe)
{
    // The fixed seed gives the same bytes on every run, so a failing round can be repeated.
    // Unsigned overflow wraps by definition, and the shift drops the low bits, which vary least in
    // such a generator.
    unsigned v = 7;
    auto next = [&v] { v = v * 1103515245u + 12345u; return v >> 16; };
    const char alphabet[] = "HTTP/1.0 200\r\n: abcContent-Length0123456789";
    for (int round = 0; round < 300; round++)
    {
        // Odd rounds begin with a valid prefix so that their noise gets past the protocol check
        // and reaches the header code.
        std::string text = round % 2 ? "HTTP/1.1 " : "";
        int length = (int)(next() % 400);
        // About three in four characters come from the alphabet, whose closing zero is left out;
        // the others are arbitrary bytes, zero included.
        for (int i = 0; i < length; i++)
            text += (next() % 4) ? alphabet[next() % (sizeof(alphabet) - 1)] : (char)(next() & 0xFF);
        CHttpReplyCollector collector;
        size_t at = 0;
        while (at < text.size())
        {
            size_t piece = 1 + next() % 40;
            if (piece > text.size() - at)
                piece = text.size() - at;
            int body = -1;
            CHttpReplyCollector::EResult r = collector.Add(text.data() + at, (int)piece, body);
            if (r == CHttpReplyCollector::Complete)
            {
                EXPECT_GE(body, 0);
                EXPECT_LE(body, (int)piece);
            }
            if (r != CHttpReplyCollector::NeedMore)
                break;
            at += piece;
        }
        CHttpResponse reply;
        // Parsing runs however the collecting ended, so it also meets empty, partial and refused
        // text. The lookup results are ignored because noise has no expected values.
        reply.Parse(collector.GetText(), collector.GetText().GetLength());
        CString value;
        int n = 0;
        ULONGLONG size = 0, first = 0, last = 0;
        LONGLONG total = 0;
        reply.GetHeader("Content-Length", value);
        reply.GetHeaderNumber("Content-Length", n);
        reply.GetHeaderSize("Content-Length", size);
        reply.GetContentRange(first, last, total);
        EXPECT_LE(reply.m_iHeaderLength, collector.GetText().GetLength());
    }
}
