using System.Text;
using OxbelEngine;

// Quad geometry of sprites on recording mesh objects and in batches.
public static class SpriteGeometryProbe
{
    static GeometryTestSprite MakeSprite(out RecordingQuadMesh mesh)
    {
        GeometryTestSprite sprite = (GeometryTestSprite)new GameObject("sprite").AddComponent(typeof(GeometryTestSprite));
        mesh = new RecordingQuadMesh();
        sprite.spriteMesh = mesh;
        return sprite;
    }

    static string Quad(RecordingQuadMesh mesh)
    {
        return Show.V(mesh.vertices[0]) + Show.V(mesh.vertices[1]) + Show.V(mesh.vertices[2]) + Show.V(mesh.vertices[3]);
    }

    static void Finish(SpriteRoot sprite)
    {
        Object.DestroyImmediate(sprite.gameObject);
    }

    // Corners of a 4 x 2 quad for each anchor, then mirrored with the bottom-right anchor.
    public static string Anchors()
    {
        RecordingQuadMesh mesh;
        GeometryTestSprite sprite = MakeSprite(out mesh);
        StringBuilder text = new StringBuilder();
        for (int anchor = 0; anchor <= 9; ++anchor)
        {
            sprite.anchor = (SpriteRoot.SpriteAnchor)anchor;
            sprite.SetSize(4, 2);
            text.Append(Show.V((Vector2)sprite.CornerTopLeft)).Append(Show.V((Vector2)sprite.CornerBottomRight)).Append(' ');
        }
        sprite.anchor = SpriteRoot.SpriteAnchor.BottomRight;
        sprite.winding = SpriteRoot.WindingOrder.Mirrored;
        sprite.SetSize(4, 2);
        text.Append("mirrored ").Append(Show.V((Vector2)sprite.CornerTopLeft)).Append(Show.V((Vector2)sprite.CornerBottomRight));
        Finish(sprite);
        return text.ToString();
    }

    // The four vertices of an offset quad in each plane.
    public static string Planes()
    {
        RecordingQuadMesh mesh;
        GeometryTestSprite sprite = MakeSprite(out mesh);
        sprite.anchor = SpriteRoot.SpriteAnchor.TopLeft;
        sprite.offset = new Vector3(10, 20, 30);
        StringBuilder text = new StringBuilder();
        foreach (SpriteRoot.SpritePlane plane in new SpriteRoot.SpritePlane[] { SpriteRoot.SpritePlane.XY, SpriteRoot.SpritePlane.XZ, SpriteRoot.SpritePlane.ZY })
        {
            sprite.SetPlane(plane);
            sprite.SetSize(4, 2);
            text.Append(Quad(mesh)).Append('|');
        }
        text.Append("pushes ").Append(mesh.vertexPushes).Append(" centre ").Append(Show.V(sprite.GetQuadCenter()));
        Finish(sprite);
        return text.ToString();
    }

    // SetSize without a mesh object calls the listener and stores nothing.
    public static string SizeWithoutMesh()
    {
        GeometryTestSprite sprite = (GeometryTestSprite)new GameObject("bare").AddComponent(typeof(GeometryTestSprite));
        string heard = "";
        sprite.SetResizeListener(delegate(float w, float h, SpriteRoot s) { heard = Show.F(w) + "x" + Show.F(h) + (s == sprite); });
        sprite.SetSize(3, 5);
        string result = heard + " stored " + Show.F(sprite.width) + "x" + Show.F(sprite.height);
        Finish(sprite);
        return result;
    }

    // Texel to UV conversions on a 256 x 256 texture and before any texture size is known.
    public static string TexelConversions()
    {
        RecordingQuadMesh mesh;
        GeometryTestSprite sprite = MakeSprite(out mesh);
        string before = Show.V(sprite.PixelCoordToUVCoord(10, 10)) + Show.V(sprite.PixelSpaceToUVSpace(10, 10));
        sprite.SetTextureTexels(256, 256);
        string after = Show.V(sprite.PixelCoordToUVCoord(0, 0)) + Show.V(sprite.PixelCoordToUVCoord(255, 255)) +
                       Show.V(sprite.PixelSpaceToUVSpace(64, 32));
        Finish(sprite);
        return before + " " + after;
    }

    // A frame's UVs with a one-texel inset, and the 1e-7 floor of an empty rectangle.
    public static string FrameUVs()
    {
        RecordingQuadMesh mesh;
        GeometryTestSprite sprite = MakeSprite(out mesh);
        sprite.SetTextureTexels(100, 100);
        sprite.uvPixelOffset = new Vector2(1, 1);
        sprite.SetUVs(new Rect(0.2F, 0.4F, 0.5F, 0.25F));
        string inset = Show.V(mesh.uvs[0]) + Show.V(mesh.uvs[1]) + Show.V(mesh.uvs[2]) + Show.V(mesh.uvs[3]);
        sprite.uvPixelOffset = Vector2.zero;
        sprite.SetUVs(new Rect(0, 0, 0, 0));
        sprite.CalcSize();
        bool floored = sprite.AppliedUVs.width == 1e-7F && sprite.AppliedUVs.height == 1e-7F;
        Finish(sprite);
        return inset + " floored " + floored;
    }

    // Pixel-perfect sizing without a texture size gives an empty quad; auto-resizing follows the frame's UV size.
    public static string Sizing()
    {
        RecordingQuadMesh mesh;
        GeometryTestSprite sprite = MakeSprite(out mesh);
        sprite.pixelPerfect = true;
        sprite.SetUVs(new Rect(0, 0, 0.5F, 0.5F));
        string perfect = Show.F(sprite.width) + "x" + Show.F(sprite.height);
        sprite.pixelPerfect = false;
        sprite.autoResize = true;
        sprite.width = 4;
        sprite.height = 2;
        sprite.SetUVs(new Rect(0, 0, 0.25F, 0.25F));
        sprite.SetUVs(new Rect(0, 0, 0.5F, 0.125F));
        string followed = Show.F(sprite.width) + "x" + Show.F(sprite.height);
        Finish(sprite);
        return perfect + " " + followed;
    }

    // Truncation keeps part of the quad and of its UVs; a factor past 1 untruncates.
    public static string Truncation()
    {
        RecordingQuadMesh mesh;
        GeometryTestSprite sprite = MakeSprite(out mesh);
        sprite.anchor = SpriteRoot.SpriteAnchor.TopLeft;
        sprite.width = 4;
        sprite.height = 2;
        sprite.SetUVs(new Rect(0, 0, 1, 1));
        sprite.TruncateRight(0.25F);
        string right = Show.V(mesh.vertices[2]) + Show.R(sprite.AppliedUVs);
        sprite.TruncateLeft(1.5F);
        string cleared = Show.V(mesh.vertices[0]) + Show.V(mesh.vertices[2]) + Show.R(sprite.AppliedUVs);
        Finish(sprite);
        return right + " " + cleared;
    }

    // A clip rectangle wholly right of the quad collapses both x corners onto its left edge; clipping again
    // changes nothing, unclipping restores the frame's UVs.
    public static string Clipping()
    {
        RecordingQuadMesh mesh;
        GeometryTestSprite sprite = MakeSprite(out mesh);
        sprite.anchor = SpriteRoot.SpriteAnchor.TopLeft;
        sprite.width = 4;
        sprite.height = 2;
        sprite.SetUVs(new Rect(0, 0, 1, 1));
        sprite.clippingRect = new Rect3D(new Rect(10, -5, 3, 10));
        string right = Show.F(sprite.LeftClipFraction) + " " + Show.V((Vector2)sprite.CornerTopLeft) +
                       Show.V((Vector2)sprite.CornerBottomRight);
        sprite.clippingRect = new Rect3D(new Rect(1, -1, 10, 10));
        string half = Show.V(mesh.vertices[0]) + Show.V(mesh.vertices[2]) + Show.R(sprite.AppliedUVs);
        int pushes = mesh.vertexPushes;
        sprite.clipped = true;
        string again = (mesh.vertexPushes == pushes).ToString();
        sprite.clipped = false;
        string unclipped = sprite.clipped + " " + Show.V(mesh.vertices[0]) + Show.R(sprite.AppliedUVs);
        Finish(sprite);
        return right + " " + half + " " + again + " " + unclipped;
    }

    // Four slots in a manager; the sprite in slot 3 gets the highest draw layer and so the fourth triangle block.
    public static string BatchSlots()
    {
        TestBatchManager manager = (TestBatchManager)new GameObject("batch").AddComponent(typeof(TestBatchManager));
        GeometryTestSprite[] sprites = new GeometryTestSprite[4];
        BatchedSpriteMesh[] slots = new BatchedSpriteMesh[4];
        int[] layers = { 2, 1, 0, 3 };
        for (int i = 0; i < 4; ++i)
        {
            sprites[i] = (GeometryTestSprite)new GameObject("batched").AddComponent(typeof(GeometryTestSprite));
            sprites[i].RestoreManagedFlag(true);
            sprites[i].drawLayer = layers[i];
            sprites[i].anchor = SpriteRoot.SpriteAnchor.TopLeft;
            slots[i] = manager.AddSprite(sprites[i]);
        }
        BatchedSpriteMesh slot = slots[3];
        sprites[3].SetSize(2, 1);
        sprites[3].SetColor(Color.black);
        StringBuilder text = new StringBuilder();
        text.Append("index ").Append(slot.index).Append(" vertices ").Append(Show.Join(slot.vertexIndices, 0, 4));
        text.Append(" triangles ").Append(Show.Join(manager.Triangles, 18, 6));
        text.Append(" shared ").Append(Show.V(manager.SharedVertices[12])).Append(Show.V(manager.SharedVertices[14]));
        text.Append(" colour ").Append(Show.F(manager.SharedColors[15].r));
        text.Append(" again ").Append(manager.AddSprite(sprites[3]) == slot).Append(" holds ").Append(manager.HoldsSprite(sprites[3]));
        slot.Hide(true);
        sprites[3].SetSize(2, 1);
        text.Append(" hidden ").Append(Show.V(manager.SharedVertices[12])).Append(Show.V(manager.SharedVertices[14]));
        manager.RemoveSprite(sprites[3]);
        text.Append(" removed ").Append(manager.HoldsSprite(sprites[3])).Append(' ').Append(sprites[3].spriteMesh == null);
        GeometryTestSprite next = (GeometryTestSprite)new GameObject("next").AddComponent(typeof(GeometryTestSprite));
        next.RestoreManagedFlag(true);
        text.Append(" reused ").Append(manager.AddSprite(next) == slot);
        GeometryTestSprite fifth = (GeometryTestSprite)new GameObject("fifth").AddComponent(typeof(GeometryTestSprite));
        fifth.RestoreManagedFlag(true);
        text.Append(" grown ").Append(manager.AddSprite(fifth).index).Append(' ').Append(manager.SharedVertices.Length)
            .Append(' ').Append(manager.Triangles.Length);
        foreach (GeometryTestSprite each in sprites)
            Finish(each);
        Finish(next);
        Finish(fifth);
        Object.DestroyImmediate(manager.gameObject);
        return text.ToString();
    }
}

// The editing tools' settings mirror, driven directly (the player always plays, so sprites never ask it).
public static class MirrorProbe
{
    public static string Changes()
    {
        GeometryTestSprite sprite = (GeometryTestSprite)new GameObject("mirrored").AddComponent(typeof(GeometryTestSprite));
        RecordingQuadMesh mesh = new RecordingQuadMesh();
        sprite.spriteMesh = mesh;
        SpriteRootMirror mirror = new SpriteRootMirror();
        mirror.Mirror(sprite);
        StringBuilder text = new StringBuilder();
        text.Append("same ").Append(mirror.DidChange(sprite));
        sprite.drawLayer = 5;
        text.Append(" layer ").Append(mirror.DidChange(sprite)).Append(' ').Append(sprite.drawLayer);
        sprite.batchManager = (SpriteBatchManager)sprite.gameObject.AddComponent(typeof(TestBatchManager));
        text.Append(" manager ").Append(mirror.DidChange(sprite)).Append(' ').Append(sprite.batchManager == null);
        sprite.width = 3;
        sprite.hiddenAtStart = true;
        text.Append(" width ").Append(mirror.DidChange(sprite)).Append(" hidden ").Append(mesh.hidden);
        mirror.Mirror(sprite);
        sprite.hiddenAtStart = false;
        mesh.hidden = true;
        text.Append(" shown ").Append(mirror.DidChange(sprite)).Append(' ').Append(mesh.hidden);
        sprite.pixelPerfect = true;
        mirror.Validate(sprite);
        text.Append(" follows ").Append(sprite.autoResize);
        Object.DestroyImmediate(sprite.gameObject);
        return text.ToString();
    }

    // A pixel-rectangle sprite's snapshot also tells an edited rectangle, with the root settings unchanged.
    public static string PixelRect()
    {
        PixelRectSprite sprite = (PixelRectSprite)new GameObject("rect").AddComponent(typeof(PixelRectSprite));
        sprite.spriteMesh = new RecordingQuadMesh();
        PixelRectSpriteSnapshot snapshot = new PixelRectSpriteSnapshot();
        snapshot.Mirror(sprite);
        StringBuilder text = new StringBuilder();
        text.Append("same ").Append(snapshot.DidChange(sprite));
        sprite.pixelDimensions = new Vector2(8, 4);
        text.Append(" dimensions ").Append(snapshot.DidChange(sprite));
        snapshot.Mirror(sprite);
        sprite.lowerLeftPixel = new Vector2(2, 3);
        text.Append(" corner ").Append(snapshot.DidChange(sprite));
        snapshot.Mirror(sprite);
        text.Append(" again ").Append(snapshot.DidChange(sprite));
        Object.DestroyImmediate(sprite.gameObject);
        return text.ToString();
    }
}
