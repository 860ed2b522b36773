// Owning pointer arrays: records deleted and interfaces released exactly once, only when owned.
#include <gtest/gtest.h>

#include "core/OwningArrays.h"

namespace {

struct CRecord
{
    explicit CRecord(int* pDeleted) : m_pDeleted(pDeleted) {}
    ~CRecord() { ++*m_pDeleted; }
    int* m_pDeleted;
};

struct CCounted
{
    int m_nRefs = 1;
    unsigned long Release() { return (unsigned long)--m_nRefs; }
};

}  // namespace

TEST(COwningPtrArray, DeletesOwnedRecords)
{
    int deleted = 0;
    {
        COwningPtrArray<CRecord> a;
        a.Add(new CRecord(&deleted));
        a.Add(nullptr);
        a.Add(new CRecord(&deleted));
        a.Add(new CRecord(&deleted));
        a.RemoveAt(0);
        EXPECT_EQ(deleted, 1);
        a.SetAt(0, new CRecord(&deleted));   // replaces the null entry
        EXPECT_EQ(deleted, 1);
        a.SetAt(1, new CRecord(&deleted));
        EXPECT_EQ(deleted, 2);
        CRecord* p = a.Detach(2);
        delete p;
        EXPECT_EQ(deleted, 3);
        EXPECT_EQ(a.GetSize(), 2);
    }
    EXPECT_EQ(deleted, 5);

    int kept = 0;
    CRecord r1(&kept), r2(&kept);
    {
        COwningPtrArray<CRecord> b(false);
        b.Add(&r1);
        b.Add(&r2);
        b.RemoveAll();
    }
    EXPECT_EQ(kept, 0);
}

TEST(CInterfaceArray, ReleasesOwnedInterfaces)
{
    CCounted a, b, c;
    {
        CInterfaceArray<CCounted> arr;
        arr.Add(&a);
        arr.Add(&b);
        arr.Add(nullptr);
        arr.Add(&c);
        EXPECT_EQ(arr.Find(&b), 1);
        arr.RemoveAt(1);
        EXPECT_EQ(b.m_nRefs, 0);
        arr.SetAt(1, &b);
        b.m_nRefs = 1;
    }
    EXPECT_EQ(a.m_nRefs, 0);
    EXPECT_EQ(b.m_nRefs, 0);
    EXPECT_EQ(c.m_nRefs, 0);
    CCounted d;
    {
        CInterfaceArray<CCounted> arr(false);
        arr.Add(&d);
    }
    EXPECT_EQ(d.m_nRefs, 1);
}
