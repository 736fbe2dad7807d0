using System.Text;
using OxbelEngine;

// A batch manager of the default growth whose arrays the tests can read.
public class ReadableBatchManager : SpriteBatchManager
{
    public int VertexCount
    {
        get { return vertices.Length; }
    }

    public int TriangleIndexCount
    {
        get { return triangles.Length; }
    }

    public int[] Triangles
    {
        get { return triangles; }
    }

    public Transform[] Bones
    {
        get { return bones; }
    }

    public BoneWeight[] Weights
    {
        get { return boneWeights; }
    }

    public Mesh SharedMesh
    {
        get { return mesh; }
    }
}

public static class BatchProbe
{
    private static GeometryTestSprite Batched(string name)
    {
        GeometryTestSprite sprite = (GeometryTestSprite)ProbeScene.Make(name).AddComponent(typeof(GeometryTestSprite));
        sprite.RestoreManagedFlag(true);
        return sprite;
    }

    // Sprites added before the manager wakes get their slots at Awake; the eleventh sprite grows every array by
    // ten slots; each slot's vertices follow the sprite's own transform as their bone.
    public static string Growth()
    {
        GameObject holder = ProbeScene.Make("batch");
        holder.active = false;
        ReadableBatchManager manager = (ReadableBatchManager)holder.AddComponent(typeof(ReadableBatchManager));
        GeometryTestSprite early = Batched("early");
        StringBuilder text = new StringBuilder();
        text.Append("early ").Append(manager.AddSprite(early) == null).Append(' ').Append(manager.IsReady());
        holder.active = true;
        text.Append(" woken ").Append(manager.HoldsSprite(early)).Append(' ').Append(manager.VertexCount);
        for (int i = 1; i < 10; ++i)
            manager.AddSprite(Batched("s" + i));
        text.Append(" ten ").Append(manager.VertexCount).Append(' ').Append(manager.TriangleIndexCount);
        BatchedSpriteMesh eleventh = manager.AddSprite(Batched("s10"));
        text.Append(" eleven ").Append(manager.VertexCount).Append(' ').Append(manager.TriangleIndexCount)
            .Append(" slot ").Append(eleventh.index).Append(" bone ").Append(manager.Bones[10].name)
            .Append(" free bone ").Append(manager.Bones[11].name)
            .Append(" weight ").Append(manager.Weights[41].boneIndex0).Append(' ').Append(Show.F(manager.Weights[41].weight0));
        return text.ToString();
    }

    // Draw-order moves carry a slot's triangle block; a move that is already satisfied changes nothing.
    public static string DrawOrder()
    {
        ReadableBatchManager manager = (ReadableBatchManager)ProbeScene.Make("batch").AddComponent(typeof(ReadableBatchManager));
        BatchedSpriteMesh[] slots = new BatchedSpriteMesh[3];
        for (int i = 0; i < 3; ++i)
            slots[i] = manager.AddSprite(Batched("d" + i));
        StringBuilder text = new StringBuilder();
        manager.DrawLast(slots[0]);
        text.Append(UsedOrder(manager)).Append(' ');
        manager.DrawAfter(slots[0], slots[1]);
        text.Append(UsedOrder(manager)).Append(' ');
        manager.DrawFirst(slots[0]);
        text.Append(UsedOrder(manager)).Append(' ');
        manager.DrawBefore(slots[2], slots[1]);
        text.Append(UsedOrder(manager)).Append(' ');
        manager.DrawAfter(slots[1], slots[2]);
        text.Append(UsedOrder(manager));
        return text.ToString();
    }

    // Slots 0 to 2 in their drawing order, read from the first vertex of each triangle block.
    private static string UsedOrder(ReadableBatchManager manager)
    {
        StringBuilder text = new StringBuilder();
        for (int k = 0; 6 * k < manager.Triangles.Length; ++k)
            if (manager.Triangles[6 * k] / 4 < 3)
                text.Append(manager.Triangles[6 * k] / 4);
        return text.ToString();
    }

    // A hundred sprites share one mesh: after the frame's upload it holds every quad.
    public static string Hundred()
    {
        ReadableBatchManager manager = (ReadableBatchManager)ProbeScene.Make("batch").AddComponent(typeof(ReadableBatchManager));
        for (int i = 0; i < 100; ++i)
        {
            GeometryTestSprite sprite = Batched("h" + i);
            sprite.anchor = SpriteRoot.SpriteAnchor.TopLeft;
            manager.AddSprite(sprite);
            sprite.MarkStarted();
            sprite.SetSize(1, 1);
        }
        manager.UploadChanges();
        Mesh mesh = manager.SharedMesh;
        return mesh.vertices.Length + " " + Show.V(mesh.vertices[4 * 99 + 2]);
    }

    // Two 2 x 2 sprites anchored at their top left corners, at (3, 1, 0) and (-2, 0, 0), in a batch at the
    // origin, uploaded; the renderer is then skinned by the test. With "Move", the first goes on to (4, 1, 0).
    public static string Placed()
    {
        ReadableBatchManager manager = (ReadableBatchManager)ProbeScene.Make("placed batch").AddComponent(typeof(ReadableBatchManager));
        Vector3[] places = { new Vector3(3, 1, 0), new Vector3(-2, 0, 0) };
        foreach (Vector3 place in places)
        {
            GeometryTestSprite sprite = Batched("placed");
            sprite.transform.position = place;
            sprite.anchor = SpriteRoot.SpriteAnchor.TopLeft;
            manager.AddSprite(sprite);
            sprite.MarkStarted();
            sprite.SetSize(2, 2);
        }
        manager.UploadChanges();
        return manager.renderer is SkinnedMeshRenderer ? "skinned" : "not skinned";
    }

    public static string Move()
    {
        ProbeScene.Find("placed").transform.position = new Vector3(4, 1, 0);
        return "";
    }
}
