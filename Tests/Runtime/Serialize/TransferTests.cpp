/*
 * Tests the binary write, read, swapped-read and remap transfers with the shared test types. Round
 * trips go through WriteToBytes and ReadFromBytes. SwapTransfer builds a TestRecord's
 * opposite-byte-order image on its own by walking the record's Transfer and reversing each
 * number's bytes, so the swapped reader can be checked against a known record. Other tests pin
 * exact byte layouts for strings, bools with Align, references and blobs. The rest check damaged
 * input: bad counts and truncated streams must leave empty or zeroed values and log exactly one
 * error.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "Runtime/Serialize/GenerateIDFunctor.h"
#include "Tests/Runtime/Serialize/TransferTestTypes.h"
#include "Tests/Support/LogCapture.h"

namespace
{
// Sets every field but m_IsVisible to a value other than its default, so a reader that skips or
// shifts a field shows a mismatch; the 5-character name also forces 3 padding bytes.
TestRecord MakeRecord()
{
    TestRecord record;
    record.m_Count = 7;
    record.m_Weight = 2.5F;
    record.m_IsOn = true;
    record.m_IsLocked = true;
    record.m_Name = "abcde";
    record.m_Color = {0.25F, 0.5F, 0.75F, 1.0F};
    record.m_Texture.m_InstanceID = -12;
    record.m_Numbers = {1, 2, 3};
    record.m_Bytes = {9, 8};
    record.m_Table = {{"one", 1}, {"two", 2}};
    record.m_Links.resize(2);
    record.m_Links[0].m_InstanceID = 4;
    record.m_Links[1].m_InstanceID = 6;
    record.m_Short = -3;
    record.m_Double = 1.0 / 3.0;
    return record;
}

// Compares field by field because TestRecord has no operator==; the ASSERT on the link count stops
// the test before the loop could index past the shorter vector.
void ExpectSameRecord(const TestRecord& a, const TestRecord& b)
{
    EXPECT_EQ(a.m_Count, b.m_Count);
    EXPECT_EQ(a.m_Weight, b.m_Weight);
    EXPECT_EQ(a.m_IsOn, b.m_IsOn);
    EXPECT_EQ(a.m_IsVisible, b.m_IsVisible);
    EXPECT_EQ(a.m_IsLocked, b.m_IsLocked);
    EXPECT_EQ(a.m_Name, b.m_Name);
    EXPECT_TRUE(a.m_Color == b.m_Color);
    EXPECT_EQ(a.m_Texture.m_InstanceID, b.m_Texture.m_InstanceID);
    EXPECT_EQ(a.m_Numbers, b.m_Numbers);
    EXPECT_EQ(a.m_Bytes, b.m_Bytes);
    EXPECT_EQ(a.m_Table, b.m_Table);
    ASSERT_EQ(a.m_Links.size(), b.m_Links.size());
    for (size_t i = 0; i < a.m_Links.size(); ++i)
        EXPECT_EQ(a.m_Links[i].m_InstanceID, b.m_Links[i].m_InstanceID);
    EXPECT_EQ(a.m_Short, b.m_Short);
    EXPECT_EQ(a.m_Double, b.m_Double);
}

// Three bools followed by an int; the aligned flag switches Align on or off, so one type can show
// the 8-byte and the 7-byte layout.
struct Bools
{
    bool a = true, b = false, c = true;
    int next = 0x01020304;
    bool aligned = true;
    static const char* GetTypeString() { return "Bools"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(a, "a");
        transfer.Transfer(b, "b");
        transfer.Transfer(c, "c");
        if (aligned)
            transfer.Align();
        transfer.Transfer(next, "next");
    }
};
// Writes the size through TransferTypeless and then the raw bytes. On a read, size is filled from
// the stream first and the vector is resized before TransferTypelessData, so data.data() points at
// enough room.
struct Blob
{
    std::vector<unsigned char> data;
    int after = 77;
    static const char* GetTypeString() { return "Blob"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        int size = static_cast<int>(data.size());
        transfer.TransferTypeless(&size, "image data");
        if (TransferFunction::IsReading())
            data.resize(static_cast<size_t>(size));
        transfer.TransferTypelessData(size, data.data());
        transfer.Transfer(after, "after");
    }
};
int ReadInt(const std::vector<unsigned char>& bytes, size_t offset)
{
    int value;
    memcpy(&value, bytes.data() + offset, 4);
    return value;
}

// Write each primitive of the record with reversed bytes through a small transfer of our own.
struct SwapTransfer
{
    // Bytes are appended to the caller's vector, which must outlive the transfer.
    std::vector<unsigned char>& out;
    static constexpr bool IsReading() { return false; }
    void Align()
    {
        // Pads with zeros to a multiple of 4 counted from the start of the image, matching where
        // the native writer pads.
        while (out.size() % 4)
            out.push_back(0);
    }
    // Version and meta flags add no bytes to the image, so they are ignored.
    void SetVersion(int) {}
    void AddMetaFlag(int) {}
    template <class T> void Put(const T& value)
    {
        // Copies the value and appends its bytes last to first: on a little-endian host the int 7,
        // stored as 07 00 00 00, is written as 00 00 00 07.
        unsigned char bytes[sizeof(T)];
        memcpy(bytes, &value, sizeof(T));
        for (size_t i = sizeof(T); i > 0; --i)
            out.push_back(bytes[i - 1]);
    }
    template <class T> void Transfer(T& value, const char*, int = 0)
    {
        // The order of the branches matters: bool is arithmetic, so it is tested first and written
        // as one byte, and the byte-vector branch comes before the generic vector one so that its
        // data is padded like a string's.
        if constexpr (std::is_same_v<T, bool>)
            out.push_back(value ? 1 : 0);
        else if constexpr (std::is_arithmetic_v<T>)
            Put(value);
        else if constexpr (std::is_same_v<T, std::string>)
        {
            Put(static_cast<int>(value.size()));
            out.insert(out.end(), value.begin(), value.end());
            Align();
        }
        else if constexpr (std::is_same_v<T, std::vector<unsigned char>>)
        {
            Put(static_cast<int>(value.size()));
            out.insert(out.end(), value.begin(), value.end());
            Align();
        }
        else if constexpr (std::is_same_v<T, TestReference>)
        {
            Put(value.m_InstanceID);
            // Follows the instance ID with a zero int, giving the same 8-byte shape the native
            // writer uses for a reference.
            Put(0);
        }
        else if constexpr (SerializeTraits::IsVector<T>::value)
        {
            Put(static_cast<int>(value.size()));
            for (auto& element : value)
                Transfer(element, "data");
        }
        else if constexpr (SerializeTraits::IsMap<T>::value)
        {
            Put(static_cast<int>(value.size()));
            for (auto& element : value)
            {
                // The key is copied because a map key is const and Transfer takes a non-const
                // reference.
                auto key = element.first;
                Transfer(key, "first");
                Transfer(element.second, "second");
            }
        }
        else
            value.Transfer(*this);
    }
};

// Reverses the bytes of every primitive of a TestRecord image: builds the other byte order's image.
std::vector<unsigned char> SwapRecordImage(TestRecord& record)
{
    std::vector<unsigned char> out;
    SwapTransfer transfer{out};
    transfer.Transfer(record, "Base");
    return out;
}
} // namespace

TEST(Transfer, RecordRoundTripsThroughMemoryStream)
{
    TestRecord record = MakeRecord();
    std::vector<unsigned char> bytes = WriteToBytes(record);
    TestRecord copy;
    // The returned position equals the image size only if the reader consumed exactly the bytes
    // that were written.
    EXPECT_EQ(ReadFromBytes(copy, bytes), static_cast<int>(bytes.size()));
    ExpectSameRecord(record, copy);
}

TEST(Transfer, SwappedReadMatchesNativeRead)
{
    TestRecord record = MakeRecord();
    std::vector<unsigned char> swapped = SwapRecordImage(record);
    // The hand-built swapped image must be as long as the native one, which checks that
    // SwapTransfer pads in the same places.
    EXPECT_EQ(swapped.size(), WriteToBytes(record).size());
    BlockMemoryCacher cache;
    FillCache(cache, swapped);
    SwappedBinaryReadTransfer reader;
    reader.SetupRead(cache, 0, static_cast<int>(swapped.size()));
    TestRecord copy;
    reader.Transfer(copy, "Base");
    EXPECT_EQ(reader.EndRead(), static_cast<int>(swapped.size()));
    ExpectSameRecord(record, copy);
}

TEST(Transfer, StringIsCountBytesAndPadding)
{
    struct Case
    {
        std::string text;
        std::vector<unsigned char> bytes;
    };
    // A length int, the characters, then zero padding to 4 bytes: "abcde" takes 4 + 5 + 3 = 12
    // bytes, "abcd" needs no padding and the empty string is only its count.
    const Case kCases[] = {
        {"abcde", {5, 0, 0, 0, 'a', 'b', 'c', 'd', 'e', 0, 0, 0}},
        {"", {0, 0, 0, 0}},
        {"abcd", {4, 0, 0, 0, 'a', 'b', 'c', 'd'}},
    };
    for (const Case& c : kCases)
    {
        std::string text = c.text;
        EXPECT_EQ(WriteToBytes(text), c.bytes) << c.text;
    }
}

TEST(Transfer, ThreeBoolsAndAlignTakeFourBytes)
{
    Bools withAlign;
    std::vector<unsigned char> bytes = WriteToBytes(withAlign);
    // 3 bool bytes + 1 pad byte + 4 int bytes = 8, with the int at offset 4.
    ASSERT_EQ(bytes.size(), 8U);
    EXPECT_EQ(ReadInt(bytes, 4), 0x01020304);

    Bools withoutAlign;
    withoutAlign.aligned = false;
    bytes = WriteToBytes(withoutAlign);
    // Without Align the int starts at the unaligned offset 3, so it is copied out with memcpy.
    ASSERT_EQ(bytes.size(), 7U);
    int next;
    memcpy(&next, bytes.data() + 3, 4);
    EXPECT_EQ(next, 0x01020304);
}

TEST(Transfer, ReferenceWithoutFileOptionIsInstanceIDAndZero)
{
    TestReference reference;
    reference.m_InstanceID = -14;
    std::vector<unsigned char> bytes = WriteToBytes(reference);
    ASSERT_EQ(bytes.size(), 8U);
    EXPECT_EQ(ReadInt(bytes, 0), -14);
    EXPECT_EQ(ReadInt(bytes, 4), 0);
    TestReference copy;
    ReadFromBytes(copy, bytes);
    EXPECT_EQ(copy.m_InstanceID, -14);
}

TEST(Transfer, MapWithRepeatedKeyKeepsFirstValue)
{
    // The multimap writes three entries with key 1 twice.
    std::multimap<int, int> source = {{1, 10}, {1, 20}, {2, 30}};
    std::vector<unsigned char> bytes = WriteToBytes(source);
    std::map<int, int> unique;
    ReadFromBytes(unique, bytes);
    // Reading into a std::map keeps the first value written for a repeated key, here 10.
    EXPECT_EQ(unique, (std::map<int, int>{{1, 10}, {2, 30}}));
    std::multimap<int, int> all;
    ReadFromBytes(all, bytes);
    EXPECT_EQ(all, source);
}

TEST(Transfer, BadCountsAreReportedWithoutAllocating)
{
    struct Case
    {
        int count;
    };
    // Each count claims more than the 8 bytes that follow it: negative, huge, or 13 ints needing
    // 52 bytes.
    const Case kCases[] = {{-1}, {0x7fffffff}, {1 << 30}, {13}};
    for (const Case& c : kCases)
    {
        // A count followed by 8 bytes of data.
        std::vector<unsigned char> bytes(12, 0);
        memcpy(bytes.data(), &c.count, 4);
        LogCapture log;
        std::vector<int> numbers = {5};
        ReadFromBytes(numbers, bytes);
        // The vector starts non-empty, so emptiness shows that the reader cleared it rather than
        // leaving it untouched.
        EXPECT_TRUE(numbers.empty()) << c.count;
        EXPECT_TRUE(log.Contains("is corrupted! Remove it and launch oxbel again!")) << c.count;
        EXPECT_EQ(log.Count(), 1U) << c.count;

        std::string text = "kept?";
        LogCapture stringLog;
        ReadFromBytes(text, bytes);
        EXPECT_TRUE(text.empty()) << c.count;
        EXPECT_EQ(stringLog.Count(), 1U) << c.count;
    }
}

TEST(Transfer, TruncatedRecordReadsZerosAndReportsOnce)
{
    TestRecord record = MakeRecord();
    std::vector<unsigned char> bytes = WriteToBytes(record);
    // Cuts at the very start, mid-int, mid-field, halfway and one byte short; in every case
    // m_Double, the last field, must stay 0 and exactly one error must be logged.
    for (size_t cut : {size_t(0), size_t(3), size_t(10), bytes.size() / 2, bytes.size() - 1})
    {
        std::vector<unsigned char> truncated(bytes.begin(), bytes.begin() + static_cast<long>(cut));
        LogCapture log;
        TestRecord copy;
        ReadFromBytes(copy, truncated);
        EXPECT_EQ(log.Count(), 1U) << cut;
        EXPECT_TRUE(log.Contains("[Position out of bounds!]") || log.Contains("out of bounds!]")) << cut;
        EXPECT_EQ(copy.m_Double, 0.0) << cut;
    }
}

TEST(Transfer, RemapVisitsReferencesWithStackedMetaFlags)
{
    struct Recorder : GenerateIDFunctor
    {
        std::vector<std::pair<int, int>> seen;
        // Records each id with the flags it was passed and returns id + 100, so the test can see
        // both the visit order and the written-back value.
        int GenerateID(int id, int flags) override
        {
            seen.push_back({id, flags});
            return id + 100;
        }
    };
    TestRecord record = MakeRecord();
    Recorder recorder;
    PPtrRemapTransfer remap(0, true);
    remap.SetGenerateIDFunctor(&recorder);
    remap.Transfer(record, "Base", 0);
    // Only the three reference fields are visited, in Transfer order: m_Texture, then each element
    // of m_Links, which carries the vector's 0x80 flag.
    ASSERT_EQ(recorder.seen.size(), 3U);
    EXPECT_EQ(recorder.seen[0], std::make_pair(-12, 0x40));
    EXPECT_EQ(recorder.seen[1], std::make_pair(4, 0x80));
    EXPECT_EQ(recorder.seen[2], std::make_pair(6, 0x80));
    // -12 + 100 = 88 and 6 + 100 = 106 show that the returned IDs are stored; the meta-flag stack
    // is back to 0 afterwards.
    EXPECT_EQ(record.m_Texture.m_InstanceID, 88);
    EXPECT_EQ(record.m_Links[1].m_InstanceID, 106);
    EXPECT_EQ(remap.GetMetaFlags(), 0);

    // With false as the second argument, the returned IDs are not stored and m_Texture keeps 88.
    PPtrRemapTransfer readOnly(0, false);
    readOnly.SetGenerateIDFunctor(&recorder);
    readOnly.Transfer(record, "Base", 0);
    EXPECT_EQ(record.m_Texture.m_InstanceID, 88);
}

TEST(Transfer, TypelessBlobRoundTrips)
{
    Blob blob;
    for (unsigned char value = 1; value <= 5; ++value)
        blob.data.push_back(value);
    std::vector<unsigned char> bytes = WriteToBytes(blob);
    // A 4-byte size, the 5 data bytes padded to 8, then the 4-byte trailing int.
    EXPECT_EQ(bytes.size(), 4U + 8U + 4U);
    Blob copy;
    copy.data.clear();
    // Clearing the copy first shows that the read filled both the data and the trailing int.
    copy.after = 0;
    ReadFromBytes(copy, bytes);
    EXPECT_EQ(copy.data, blob.data);
    EXPECT_EQ(copy.after, 77);
}
