/*
 * Checks CalculateLocalAABB for each mix of a test renderer, a mesh filter and a mesh. An enabled
 * renderer on an active object gives its own box; failing that, a filter holding a mesh gives the
 * mesh's bounds; with neither, the call returns false and the box comes back zero. Each case
 * builds its own object at x = 10, and the expected boxes ignore that offset because the bounds
 * are local.
 */
#include <gtest/gtest.h>

#include "Runtime/Camera/GameObjectBounds.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Filters/Mesh/MeshFilter.h"
#include "Runtime/Geometry/AABB.h"
#include "Runtime/Misc/ComponentUtility.h"
#include "Tests/Runtime/Camera/RenderingFixture.h"

namespace
{
// A mesh spanning (1, 2, 3) to (3, 6, 9): centre (2, 4, 6), extent (1, 2, 3). The test renderer's own box has
// centre 0 and extent 0.5, so each answer shows where it came from.
TEST_F(RenderingTest, LocalBoundsComeFromTheDrawingRendererElseFromTheMesh)
{
    Mesh& mesh = *Keep(static_cast<Mesh*>(Produce(ClassID(Mesh), 0, nullptr, kCreateObjectDefault)));
    const Vector3f corners[] = {Vector3f(1, 2, 3), Vector3f(3, 6, 9), Vector3f(2, 4, 6)};
    // The three points' extremes are the two corners, and RecalculateBounds builds the mesh's box
    // from them.
    ASSERT_TRUE(mesh.SetVertices(corners, 3));
    mesh.RecalculateBounds();
    const Vector3f meshCenter(2, 4, 6), meshExtent(1, 2, 3);
    const Vector3f boxCenter(0, 0, 0), boxExtent(0.5F, 0.5F, 0.5F);
    const struct
    {
        const char* name;
        bool withRenderer, rendererEnabled, active, withFilter, withMesh;
        bool found;
        Vector3f center, extent;
    } kCases[] = {
        {"drawing renderer", true, true, true, true, true, true, boxCenter, boxExtent},
        {"renderer alone", true, true, true, false, false, true, boxCenter, boxExtent},
        {"disabled renderer", true, false, true, true, true, true, meshCenter, meshExtent},
        {"inactive object", true, true, false, true, true, true, meshCenter, meshExtent},
        {"mesh alone", false, false, true, true, true, true, meshCenter, meshExtent},
        {"disabled renderer, empty filter", true, false, true, true, false, false, Vector3f::zero, Vector3f::zero},
        {"nothing", false, false, true, false, false, false, Vector3f::zero, Vector3f::zero},
    };
    for (const auto& c : kCases)
    {
        SCOPED_TRACE(c.name);
        GameObject& gameObject = NewObject(c.name, {}, Vector3f(10, 0, 0));
        if (c.withFilter)
            AddComponentByName(gameObject, "MeshFilter");
        if (c.withRenderer)
            AddComponentByName(gameObject, "TestRenderer");
        if (c.withMesh)
            Get<MeshFilter>(gameObject).SetMesh(PPtr<Mesh>(&mesh));
        if (c.withRenderer)
            Get<TestRenderer>(gameObject).SetEnabled(c.rendererEnabled);
        if (!c.active)
            gameObject.Deactivate(kDeactivateByScript);
        // Starting from a box of sevens shows that a zero result was written by the call rather
        // than left over.
        AABB bounds(Vector3f(7, 7, 7), Vector3f(7, 7, 7));
        EXPECT_EQ(CalculateLocalAABB(gameObject, bounds), c.found);
        EXPECT_EQ(bounds.GetCenter(), c.center);
        EXPECT_EQ(bounds.GetExtent(), c.extent);
    }
}
} // namespace
