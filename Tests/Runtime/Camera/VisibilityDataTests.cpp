/*
 * Tests the decoder of visibility data. The data is a bit stream holding a header, two index maps,
 * static object numbers, symbol trees that fill a quadtree of cell-object visibility bits, bounds,
 * and a cell tree followed by an object tree. Streams come either from the data builder's encoder,
 * fed JSON, or from the Stream helper, whose calls must follow the decoder's read order: Header,
 * two Maps, Statics, Trees unless the matrix is empty, Bounds, then the nodes. Results are read
 * through FindCell, the visible-object queries and IsBoxVisible. A Culler is finally run against a
 * scene holding the two-cell data.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Runtime/Camera/Culler.h"
#include "Runtime/Camera/Scene.h"
#include "Runtime/Camera/VisibilityData.h"
#include "Runtime/Math/Matrix4x4f.h"
#include "Tests/Runtime/Camera/RenderingFixture.h"
#include "Tools/DataBuilder/Builder/VisibilityEncoder.h"

namespace
{
// Hand-written streams for the cases the data builder's encoder does not make.
class Stream
{
public:
    Stream& Header(uint32_t columns, uint32_t rows, uint32_t objects, uint32_t cells, uint32_t statics,
                   uint32_t cellNodes, uint32_t objectNodes, uint32_t version = 5)
    {
        // The header is 32 zero bits, the version in 16 bits, a fixed 5-bit 8, and the four counts
        // in 8 bits each. Statics, cell nodes, a zero and object nodes follow in 32 bits each, so
        // counts in the first group must stay below 256.
        m_Writer.Write(0, 32);
        m_Writer.Write(version, 16);
        m_Writer.Write(8, 5);
        for (uint32_t value : {columns, rows, objects, cells})
            m_Writer.Write(value, 8);
        for (uint32_t value : {statics, cellNodes, 0u, objectNodes})
            m_Writer.Write(value, 32);
        return *this;
    }
    // An index map or the static object numbers, 5 bits a value (-1: absent).
    Stream& Map(const std::vector<int>& values)
    {
        // The 5 written first equals the width each present value then takes. Each value is one
        // presence bit and, when present, 5 bits, so values must lie in 0 to 31.
        m_Writer.Write(5, 5);
        for (int value : values)
        {
            m_Writer.Write(value >= 0, 1);
            if (value >= 0)
                m_Writer.Write(static_cast<uint32_t>(value), 5);
        }
        return *this;
    }
    Stream& Statics(const std::vector<int>& values)
    {
        // Here the 5 goes in 6 bits, and the values follow with no presence bits, so each must be
        // 0 to 31.
        m_Writer.Write(5, 6);
        for (int value : values)
            m_Writer.Write(static_cast<uint32_t>(value), 5);
        return *this;
    }
    // The three symbol trees, each absent (-1) or a single leaf whose symbol every read gives.
    Stream& Trees(int size2, int size4, int larger)
    {
        for (int symbol : {size2, size4, larger})
        {
            // Each tree gets a presence bit; a present one then gets a 0 bit and the symbol in 8
            // bits.
            m_Writer.Write(symbol >= 0, 1);
            if (symbol >= 0)
            {
                m_Writer.Write(0, 1);
                m_Writer.Write(static_cast<uint32_t>(symbol), 8);
            }
        }
        return *this;
    }
    Stream& Bounds(float low, float high)
    {
        // The minimum corner (low, low, low), then the maximum (high, high, high): always a cube.
        for (float value : {low, low, low, high, high, high})
            m_Writer.WriteFloat(value);
        return *this;
    }
    Stream& Leaf(uint32_t payload)
    {
        // A leaf is a 1 bit and a 32-bit payload.
        m_Writer.Write(1, 1);
        m_Writer.Write(payload, 32);
        return *this;
    }
    Stream& Split(int axis, float distance, uint32_t first, uint32_t second)
    {
        // A split is a 0 bit, the two children as node indices, the axis in 2 bits and the split
        // distance as a float. Nodes are numbered in the order written, the root first.
        m_Writer.Write(0, 1);
        m_Writer.Write(first, 32);
        m_Writer.Write(second, 32);
        m_Writer.Write(static_cast<uint32_t>(axis), 2);
        m_Writer.WriteFloat(distance);
        return *this;
    }
    std::vector<uint8_t> Bytes() { return m_Writer.Bytes(); }

private:
    VisibilityBitWriter m_Writer;
};

// Two objects and two cells split at y = 2: cell 0 sees object 0, cell 1 object 1. The object tree splits x at 0:
// regions left of it are object 0, right of it object 1.
std::vector<uint8_t> TwoCellStream()
{
    // The header gives a 2 x 2 matrix, 2 objects, 2 cells, 2 statics, 3 cell nodes and 3 object
    // nodes. Nodes are read in order, so the first Split and two Leafs form the cell tree and the
    // next three form the object tree. Statics 7 and 3 are the scene list entries of objects 0 and
    // 1.
    return Stream()
        .Header(2, 2, 2, 2, 2, 3, 3)
        .Map({0, 1})
        .Map({0, 1})
        .Statics({7, 3})
        .Trees(1 | 8, -1, -1)
        .Bounds(-10, 10)
        .Split(1, -2, 1, 2)
        .Leaf(0)
        .Leaf(1)
        .Split(0, 0, 1, 2)
        .Leaf(0)
        .Leaf(1)
        .Bytes();
}

int CountBits(const VisibilityData& data, int objects, int cells)
{
    // Brute force over every object-cell pair, within the given counts only.
    int count = 0;
    for (int object = 0; object < objects; ++object)
        for (int cell = 0; cell < cells; ++cell)
            count += data.IsVisible(object, cell);
    return count;
}
} // namespace

TEST(VisibilityData, TheDataBuildersCellsAndListsDecode)
{
    // Bounds -20 to 20 along x, axis 0, with splits at 0 and 10, give three cells: [-20, 0], (0,
    // 10] and (10, 20]. Their visible lists are {0, 1}, {2, 3, 4} and empty.
    nlohmann::json description = nlohmann::json::parse(R"({ "bounds": [-20, -5, -5, 20, 5, 5], "axis": 0,
        "splits": [0, 10], "objects": 5, "visible": [[0, 1], [2, 3, 4], []] })");
    std::vector<uint8_t> bytes;
    std::string error;
    ASSERT_TRUE(EncodeVisibilityData(description, bytes, error)) << error;
    VisibilityData data;
    ASSERT_TRUE(data.Decode(bytes.data(), bytes.size()));
    EXPECT_EQ(data.FindCell(Vector3f(-3, 0, 0)), 0);
    EXPECT_EQ(data.FindCell(Vector3f(0, 0, 0)), 0) << "on the split: the first side";
    EXPECT_EQ(data.FindCell(Vector3f(5, 0, 0)), 1);
    EXPECT_EQ(data.FindCell(Vector3f(15, 0, 0)), 2);
    EXPECT_EQ(data.FindCell(Vector3f(25, 0, 0)), -1) << "outside the bounds";
    std::vector<int> visible;
    data.GetVisibleObjects(1, visible);
    EXPECT_EQ(visible, (std::vector<int>{2, 3, 4}));
    EXPECT_EQ(data.CountVisibleObjects(2), 0);
    // Cell -1, which FindCell gives outside the bounds, counts and lists all five objects.
    EXPECT_EQ(data.CountVisibleObjects(-1), 5) << "no cell: everything";
    data.GetVisibleObjects(-1, visible);
    EXPECT_EQ(visible.size(), 5u);
    EXPECT_TRUE(data.IsBoxVisible(2, Vector3f(1, 1, 1), Vector3f(2, 2, 2))) << "no regions: cannot exclude";
}

TEST(VisibilityData, QuadtreeSymbolsFillQuadrantsInsideTheMatrixOnly)
{
    struct Case
    {
        int size; // the matrix is size x size, with identity maps
        int size4, larger;
        int expectedBits;
    };
    // Symbol 40 = 1 + 3 + 9 + 27: every quadrant full, at size 4 (for 3 x 3, whose root is 4, and 4 x 4) and at
    // a larger size; symbol 0 leaves everything empty.
    const Case cases[] = {{3, 40, -1, 9}, {4, 40, -1, 16}, {8, -1, 40, 64}, {4, 0, -1, 0}};
    // Each case builds an n x n matrix with n for all four header counts, identity maps, no
    // statics and a single cell-tree leaf. Only the size-4 or the larger tree is present, so the
    // case picks which one the decoder uses.
    for (const Case& c : cases)
    {
        std::vector<int> identity;
        for (int i = 0; i < c.size; ++i)
            identity.push_back(i);
        const uint32_t n = static_cast<uint32_t>(c.size);
        std::vector<uint8_t> bytes = Stream()
                                         .Header(n, n, n, n, 0, 1, 0)
                                         .Map(identity)
                                         .Map(identity)
                                         .Statics({})
                                         .Trees(-1, c.size4, c.larger)
                                         .Bounds(-1, 1)
                                         .Leaf(0)
                                         .Bytes();
        VisibilityData data;
        ASSERT_TRUE(data.Decode(bytes.data(), bytes.size())) << c.size;
        // For size 3 the quadtree covers a 4 x 4 block, yet only the 9 bits inside the matrix may
        // be set.
        EXPECT_EQ(CountBits(data, c.size, c.size), c.expectedBits) << c.size;
    }
}

TEST(VisibilityData, EmptyMatricesReadNoTreesAndBoxesFollowTheObjectTree)
{
    // W = H = 0: the bounds follow the static numbers at once.
    std::vector<uint8_t> empty =
        Stream().Header(0, 0, 0, 0, 0, 1, 0).Map({}).Map({}).Statics({}).Bounds(-1, 1).Leaf(4).Bytes();
    VisibilityData none;
    ASSERT_TRUE(none.Decode(empty.data(), empty.size()));
    EXPECT_EQ(none.FindCell(Vector3f(0, 0, 0)), 4);

    std::vector<uint8_t> bytes = TwoCellStream();
    VisibilityData data;
    ASSERT_TRUE(data.Decode(bytes.data(), bytes.size()));
    EXPECT_EQ(data.FindCell(Vector3f(0, 2, 0)), 0) << "on the split";
    EXPECT_EQ(data.FindCell(Vector3f(0, 2.01F, 0)), 1);
    std::vector<int> visible;
    data.GetVisibleObjects(0, visible);
    EXPECT_EQ(visible, std::vector<int>{7}) << "static object 0 is entry 7 of the scene's list";
    // Boxes are tested against the object tree's split at x = 0. Left of it is region 0, which
    // cell 0 sees, and right of it is region 1, which it does not; a box crossing x = 0 or leaving
    // the bounds is kept.
    EXPECT_TRUE(data.IsBoxVisible(0, Vector3f(-2, 0, 0), Vector3f(-1, 1, 1)));
    EXPECT_FALSE(data.IsBoxVisible(0, Vector3f(1, 0, 0), Vector3f(2, 1, 1)));
    EXPECT_TRUE(data.IsBoxVisible(0, Vector3f(-1, 0, 0), Vector3f(1, 1, 1))) << "reaches both sides";
    EXPECT_TRUE(data.IsBoxVisible(0, Vector3f(1, 0, 0), Vector3f(12, 1, 1))) << "sticks out of the bounds";
    EXPECT_TRUE(data.IsBoxVisible(1, Vector3f(1, 0, 0), Vector3f(2, 1, 1)));
}

TEST(VisibilityData, DamagedStreamsDecodeToNothing)
{
    const std::vector<uint8_t> good = TwoCellStream();
    VisibilityData data;
    // Every prefix shorter than the full stream must fail, and after those failures the reused
    // object holds nothing.
    for (size_t length = 0; length < good.size(); ++length)
        EXPECT_FALSE(data.Decode(good.data(), length)) << "cut at " << length;
    EXPECT_TRUE(data.IsEmpty());

    struct Case
    {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    const Case cases[] = {
        {"version 4",
         Stream().Header(0, 0, 0, 0, 0, 1, 0, 4).Map({}).Map({}).Statics({}).Bounds(-1, 1).Leaf(0).Bytes()},
        {"a tree the quadtree needs is missing", Stream()
                                                     .Header(2, 2, 2, 2, 0, 1, 0)
                                                     .Map({0, 1})
                                                     .Map({0, 1})
                                                     .Statics({})
                                                     .Trees(-1, 1, 1)
                                                     .Bounds(-1, 1)
                                                     .Leaf(0)
                                                     .Bytes()},
        {"a child reached twice", Stream()
                                      .Header(0, 0, 0, 0, 0, 2, 0)
                                      .Map({})
                                      .Map({})
                                      .Statics({})
                                      .Bounds(-1, 1)
                                      .Split(0, 0, 1, 1)
                                      .Leaf(0)
                                      .Bytes()},
        {"a child outside the tree", Stream()
                                         .Header(0, 0, 0, 0, 0, 2, 0)
                                         .Map({})
                                         .Map({})
                                         .Statics({})
                                         .Bounds(-1, 1)
                                         .Split(0, 0, 1, 9)
                                         .Leaf(0)
                                         .Bytes()},
        {"a cycle below the root", Stream()
                                       .Header(0, 0, 0, 0, 0, 3, 0)
                                       .Map({})
                                       .Map({})
                                       .Statics({})
                                       .Bounds(-1, 1)
                                       .Split(0, 0, 1, 0)
                                       .Split(0, 0, 2, 0)
                                       .Split(0, 0, 1, 0)
                                       .Bytes()},
        {"counts beyond the stream", Stream().Header(0, 0, 0, 0, 0x7FFFFFFF, 1, 0).Bytes()},
    };
    for (const Case& c : cases)
    {
        EXPECT_FALSE(data.Decode(c.bytes.data(), c.bytes.size())) << c.what;
        // data is reused across all cases, so FindCell returning -1 shows that a failed decode
        // keeps nothing from an earlier one.
        EXPECT_EQ(data.FindCell(Vector3f(0, 0, 0)), -1) << c.what;
    }
}

namespace
{
const float kNoCullDistances[32] = {};

Matrix4x4f WideClipFrom(const Vector3f& position)
{
    Matrix4x4f projection, flip, view;
    // 90 degree field of view, aspect 1, near 0.3 and far 100. The z flip makes the camera look
    // along +z, and the view is a plain translation with no rotation.
    projection.SetPerspective(90.0F, 1.0F, 0.3F, 100.0F);
    flip.SetScale(Vector3f(1, 1, -1));
    view.SetTranslate(-position);
    return projection * flip * view;
}

class SceneVisibilityTest : public RenderingTest
{
protected:
    std::vector<std::string> Visible(const Vector3f& cameraPosition)
    {
        VisibleRecordList visible;
        // All layers are in the mask, and each call gets a new frame number. Names are sorted so
        // lists compare regardless of cull order.
        m_Culler.Cull(cameraPosition, WideClipFrom(cameraPosition), 0xFFFFFFFFu, kNoCullDistances, visible, ++m_Frame);
        std::vector<std::string> names;
        for (VisibleRecord* record : visible)
            names.push_back(dynamic_cast<Renderer&>(*record->node->renderer).GetGameObject().GetName());
        std::sort(names.begin(), names.end());
        return names;
    }
    Culler m_Culler;
    int m_Frame = 0;
};
} // namespace

TEST_F(SceneVisibilityTest, StaticRenderersShowOnlyFromCellsThatSeeThem)
{
    // Two cells split at y = 2; the static renderers are entries 7 (Low, seen from cell 0) and 3 (High).
    GameObject& low = NewObject("Low", {"TestRenderer"}, Vector3f(-3, 0, 5));
    GameObject& high = NewObject("High", {"TestRenderer"}, Vector3f(3, 0, 5));
    // Late is disabled before UpdateAllRenderers, so it is not in the scene when the visibility
    // data is set or at the first cull.
    GameObject& late = NewObject("Late", {"TestRenderer"}, Vector3f(-3, 1, 5));
    NewObject("Moving", {"TestRenderer"}, Vector3f(3, 1, 5)); // right of x = 0: region 1, unseen from cell 0
    Get<TestRenderer>(late).SetEnabled(false);
    Renderer::UpdateAllRenderers();
    // Eight entries, most of them empty; Late's entry 0 is named by no static number in the data.
    std::vector<PPtr<Renderer>> statics(8);
    statics[7] = &Get<TestRenderer>(low);
    statics[3] = &Get<TestRenderer>(high);
    statics[0] = &Get<TestRenderer>(late);
    m_Scene->SetVisibilityData(TwoCellStream(), statics);
    ASSERT_TRUE(m_Scene->HasVisibilityData());

    // The camera at the origin is in cell 0; of the enabled renderers only Low passes.
    EXPECT_EQ(Visible(Vector3f(0, 0, 0)), (std::vector<std::string>{"Low"}));
    Get<TestRenderer>(late).SetEnabled(true); // listed, but not in the scene at the first cull: stays dynamic
    Renderer::UpdateAllRenderers();
    // Late, at x = -3, is in region 0, which cell 0 sees.
    EXPECT_EQ(Visible(Vector3f(0, 0, 0)), (std::vector<std::string>{"Late", "Low"}));
    // From (0, 5, 0), cell 1 sees object 1 and region 1: High and Moving.
    EXPECT_EQ(Visible(Vector3f(0, 5, 0)), (std::vector<std::string>{"High", "Moving"}))
        << "Late is in the region only cell 0 sees";
    // z = -50 lies outside the -10 to 10 bounds.
    EXPECT_EQ(Visible(Vector3f(0, 0, -50)), (std::vector<std::string>{"High", "Late", "Low", "Moving"}))
        << "outside the cells: frustum only";

    // Damaged data leaves the scene without visibility data: frustum only again.
    m_Scene->SetVisibilityData(std::vector<uint8_t>{1, 2, 3}, statics);
    EXPECT_FALSE(m_Scene->HasVisibilityData());
    EXPECT_EQ(Visible(Vector3f(0, 0, 0)).size(), 4u);
}
