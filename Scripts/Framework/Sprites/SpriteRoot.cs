using System;
using OxbelEngine;

// Makes its game object one textured, coloured quad: the sprite. This half computes the quad in the sprite's
// local space: the corners from width, height and anchor, truncation and clipping, the four vertices in the
// chosen plane, the UVs of the current frame and the size (fixed, pixel-perfect against the camera, or following
// the frame). SpriteRootLifeCycle.cs holds the life cycle, the mesh objects and the camera. Vertices, UVs and
// colours live in the sprite's mesh object (ISpriteQuadMesh); every drawable of the framework derives from here.
public abstract partial class SpriteRoot : MonoBehaviour, IVuLinkedItem<SpriteRoot>
{
    public enum SpriteAnchor
    {
        TopLeft = 0,
        TopCenter = 1,
        TopRight = 2,
        MiddleLeft = 3,
        MiddleCenter = 4,
        MiddleRight = 5,
        BottomLeft = 6,
        BottomCenter = 7,
        BottomRight = 8,
        // The current frame's offsets place the quad.
        FrameOffset = 9,
    }

    public enum SpritePlane
    {
        XY = 0,
        XZ = 1,
        ZY = 2,
    }

    public enum WindingOrder
    {
        // Mirrored about the local y axis: the faces turn around.
        Mirrored = 0,
        Normal = 1,
    }

    public enum ScreenHorizontal
    {
        None = 0,
        Left = 1,
        Right = 2,
        Center = 3,
    }

    public enum ScreenVertical
    {
        None = 0,
        Top = 1,
        Bottom = 2,
        Center = 3,
    }

    public delegate void SpriteResizedDelegate(float width, float height, SpriteRoot sprite);

    // Editing-tool services for the default size: an asset's path from its identifier, and an asset from its path.
    public delegate string AssetPathLookup(string assetId);
    public delegate OxbelEngine.Object AssetLoader(string path, Type type);

    // Settings, stored with the scene.
    // The manager whose shared mesh holds the quad while the sprite is batched.
    public SpriteBatchManager batchManager;
    // Camera for pixel-perfect sizing and screen placement; the main camera when unset.
    public Camera viewCamera;
    public ScreenPlacement screenPlacement = new ScreenPlacement();
    // The quad lives in batchManager's mesh instead of a mesh of its own.
    [SerializeField]
    protected bool m_Managed;
    // Draw order inside the batch.
    public int drawLayer;
    // Object and mesh survive level loads.
    public bool persistent;
    public SpritePlane plane = SpritePlane.XY;
    public WindingOrder winding = WindingOrder.Normal;
    // World size of the quad.
    public float width;
    public float height;
    // Inset of the UV rectangle on each side, in texels.
    public Vector2 uvPixelOffset = Vector2.zero;
    public SpriteAnchor anchor = SpriteAnchor.FrameOffset;
    // Size follows texels and screen pixels: one texel covers one pixel.
    public bool pixelPerfect;
    // Size follows changes of the frame's UV size.
    public bool autoResize;
    // Added to every vertex.
    public Vector3 offset = Vector3.zero;
    public Color color = Color.white;
    // The object is positioned by screenPosition.
    public bool screenPlaced;
    // x and y in screen pixels measured as screenPlacement says, z the distance from the camera.
    public Vector3 screenPosition = new Vector3(0, 0, 1);
    public bool hiddenAtStart;

    // Run-time state.
    protected ISpriteQuadMesh m_SpriteMesh;
    protected SpriteRoot m_PrevItem;
    protected SpriteRoot m_NextItem;
    protected SpriteResizedDelegate resizeListener;
    protected SpriteRootMirror mirror;
    // The mesh the object's MeshFilter held when the sprite woke.
    protected Mesh meshAtAwake;
    // The manager the sprite left when it was disabled.
    protected SpriteBatchManager savedBatchManager;
    protected bool m_AddedToManager;
    // uvPixelOffset in UV units.
    protected Vector2 uvOffset;
    // The current frame as authored.
    protected SPRITE_FRAME frameInfo = new SPRITE_FRAME(0);
    // The UV rectangle the mesh shows, after inset, truncation and clipping.
    protected Rect uvRect;
    protected Vector2 scaleFactor = new Vector2(0.5F, 0.5F);
    protected Vector2 topLeftOffset = new Vector2(-1, 1);
    protected Vector2 bottomRightOffset = new Vector2(1, -1);
    // Corners after truncation and clipping, before offset.
    protected Vector3 topLeft;
    protected Vector3 bottomRight;
    // Corners plus offset, before truncation and clipping.
    protected Vector3 rawTopLeft;
    protected Vector3 rawBottomRight;
    // Kept fractions: x of the width cutting from the left and right, y of the height from the top and bottom.
    protected Vector2 truncateTopLeft = new Vector2(1, 1);
    protected Vector2 truncateBottomRight = new Vector2(1, 1);
    protected bool truncated;
    // World space.
    protected Rect3D m_ClippingRect;
    protected Rect localClipRect;
    protected float leftClipFraction = 1;
    protected float rightClipFraction = 1;
    protected float topClipFraction = 1;
    protected float bottomClipFraction = 1;
    protected bool m_Clipped;
    // The object was made by copying a sprite and shares that sprite's mesh.
    protected bool isClone;
    protected bool m_Started;
    protected bool deleted;
    // Pixel width and height of viewCamera.
    protected Vector2 screenSize;
    // Frame UVs at the last size computation.
    protected Rect previousUVs;
    // Texture size in texels; zero while none is set.
    protected Vector2 textureTexels = Vector2.zero;
    // World size of one screen pixel at the sprite's distance from the camera.
    protected float pixelWorldSize;
    protected bool hidden;
    // Last ratio applied by autoResize.
    protected Vector2 sizeScale;

    public virtual SpriteRoot prevItem
    {
        get { return m_PrevItem; }
        set { m_PrevItem = value; }
    }

    public virtual SpriteRoot nextItem
    {
        get { return m_NextItem; }
        set { m_NextItem = value; }
    }

    public abstract void SetState(int index);

    // -1 when no state has that name.
    public abstract int GetStateIndex(string stateName);

    public abstract Vector2 GetDefaultPixelSize(AssetPathLookup pathLookup, AssetLoader loader);

    public virtual bool clipped
    {
        get { return m_Clipped; }
        set
        {
            if (value && !m_Clipped)
            {
                // The UVs follow at the next UpdateUVs.
                m_Clipped = true;
                CalcSize();
            }
            else if (!value && m_Clipped)
                Unclip();
        }
    }

    public virtual Rect3D clippingRect
    {
        get { return m_ClippingRect; }
        set
        {
            m_ClippingRect = value;
            localClipRect = Rect3D.MultFast(value, transform.worldToLocalMatrix).GetRect();
            m_Clipped = true;
            CalcSize();
            UpdateUVs();
        }
    }

    // Applies the frame's UVs (with inset, truncation and clipping) to the mesh object.
    public virtual void UpdateUVs()
    {
        scaleFactor = frameInfo.scaleFactor;
        topLeftOffset = frameInfo.topLeftOffset;
        bottomRightOffset = frameInfo.bottomRightOffset;
        Rect uvs = frameInfo.uvs;
        if (truncated)
        {
            uvRect.x = uvs.x + uvs.width - uvs.width * truncateTopLeft.x * leftClipFraction;
            uvRect.y = uvs.y + uvs.height - uvs.height * truncateBottomRight.y * bottomClipFraction;
            uvRect.width = uvs.x + uvs.width * truncateBottomRight.x * rightClipFraction - uvRect.x;
            uvRect.height = uvs.y + uvs.height * truncateTopLeft.y * topClipFraction - uvRect.y;
        }
        else if (m_Clipped)
        {
            uvRect.x = Mathf.Lerp(uvs.x + uvs.width, uvs.x, leftClipFraction);
            uvRect.y = Mathf.Lerp(uvs.y + uvs.height, uvs.y, bottomClipFraction);
            uvRect.width = Mathf.Lerp(uvs.x, uvs.x + uvs.width, rightClipFraction) - uvRect.x;
            uvRect.height = Mathf.Lerp(uvs.y, uvs.y + uvs.height, topClipFraction) - uvRect.y;
        }
        if (m_SpriteMesh == null)
            return;
        Vector2[] meshUVs = m_SpriteMesh.uvs;
        meshUVs[0] = new Vector2(uvRect.x, uvRect.y + uvRect.height);
        meshUVs[1] = new Vector2(uvRect.x, uvRect.y);
        meshUVs[2] = new Vector2(uvRect.x + uvRect.width, uvRect.y);
        meshUVs[3] = new Vector2(uvRect.x + uvRect.width, uvRect.y + uvRect.height);
        m_SpriteMesh.UpdateUVs();
    }

    public virtual void Unclip()
    {
        leftClipFraction = rightClipFraction = topClipFraction = bottomClipFraction = 1;
        m_Clipped = false;
        uvRect = frameInfo.uvs;
        ApplyUVOffset();
        CalcSize();
    }

    public virtual void ClearTruncation()
    {
        truncateTopLeft = new Vector2(1, 1);
        truncateBottomRight = new Vector2(1, 1);
        truncated = false;
        uvRect = frameInfo.uvs;
        ApplyUVOffset();
        CalcSize();
    }

    // Keeps the top fraction p (0 to 1) of the height.
    public virtual void TruncateBottom(float p)
    {
        truncateTopLeft.y = 1;
        truncateBottomRight.y = Mathf.Clamp01(p);
        ApplyTruncation();
    }

    public virtual void TruncateTop(float p)
    {
        truncateTopLeft.y = Mathf.Clamp01(p);
        truncateBottomRight.y = 1;
        ApplyTruncation();
    }

    public virtual void TruncateLeft(float p)
    {
        truncateTopLeft.x = Mathf.Clamp01(p);
        truncateBottomRight.x = 1;
        ApplyTruncation();
    }

    // Keeps the left fraction p (0 to 1) of the width.
    public virtual void TruncateRight(float p)
    {
        truncateTopLeft.x = 1;
        truncateBottomRight.x = Mathf.Clamp01(p);
        ApplyTruncation();
    }

    private void ApplyTruncation()
    {
        if (truncateTopLeft.x >= 1 && truncateTopLeft.y >= 1 && truncateBottomRight.x >= 1 &&
            truncateBottomRight.y >= 1)
        {
            ClearTruncation();
            return;
        }
        truncated = true;
        UpdateUVs();
        CalcSize();
    }

    public virtual void InitUVs()
    {
        uvRect = frameInfo.uvs;
    }

    // The one way vertex positions are written; without a mesh object only the listener hears of it.
    public void SetSize(float w, float h)
    {
        if (m_SpriteMesh != null)
        {
            width = w;
            height = h;
            CalcEdges();
            if (WriteVertices(m_SpriteMesh.vertices))
                m_SpriteMesh.UpdateVerts();
        }
        if (resizeListener != null)
            resizeListener(w, h, this);
    }

    private bool WriteVertices(Vector3[] vertices)
    {
        Vector3 o = offset;
        switch (plane)
        {
        case SpritePlane.XY:
            vertices[0] = new Vector3(o.x + topLeft.x, o.y + topLeft.y, o.z);
            vertices[1] = new Vector3(o.x + topLeft.x, o.y + bottomRight.y, o.z);
            vertices[2] = new Vector3(o.x + bottomRight.x, o.y + bottomRight.y, o.z);
            vertices[3] = new Vector3(o.x + bottomRight.x, o.y + topLeft.y, o.z);
            return true;
        case SpritePlane.XZ:
            vertices[0] = new Vector3(o.x + topLeft.x, o.y, o.z + topLeft.y);
            vertices[1] = new Vector3(o.x + topLeft.x, o.y, o.z + bottomRight.y);
            vertices[2] = new Vector3(o.x + bottomRight.x, o.y, o.z + bottomRight.y);
            vertices[3] = new Vector3(o.x + bottomRight.x, o.y, o.z + topLeft.y);
            return true;
        case SpritePlane.ZY:
            vertices[0] = new Vector3(o.x, o.y + topLeft.y, o.z + topLeft.x);
            vertices[1] = new Vector3(o.x, o.y + bottomRight.y, o.z + topLeft.x);
            vertices[2] = new Vector3(o.x, o.y + bottomRight.y, o.z + bottomRight.x);
            vertices[3] = new Vector3(o.x, o.y + topLeft.y, o.z + bottomRight.x);
            return true;
        default:
            return false;
        }
    }

    // Recomputes width and height when they follow the texture or the frame, then writes the vertices.
    public void CalcSize()
    {
        if (uvRect.width == 0)
            uvRect.width = 1e-7F;
        if (uvRect.height == 0)
            uvRect.height = 1e-7F;
        if (pixelPerfect)
        {
            width = pixelWorldSize * frameInfo.uvs.width * textureTexels.x;
            height = pixelWorldSize * frameInfo.uvs.height * textureTexels.y;
        }
        else if (autoResize && previousUVs.width != 0 && previousUVs.height != 0)
        {
            sizeScale = new Vector2(frameInfo.uvs.width / previousUVs.width, frameInfo.uvs.height / previousUVs.height);
            width *= sizeScale.x;
            height *= sizeScale.y;
        }
        previousUVs = frameInfo.uvs;
        SetSize(width, height);
    }

    // The corners from width, height and anchor, then truncation, clipping and mirroring.
    public void CalcEdges()
    {
        PlaceCornersByAnchor();
        rawTopLeft = topLeft + offset;
        rawBottomRight = bottomRight + offset;
        if (truncated)
        {
            topLeft.x = bottomRight.x - (bottomRight.x - topLeft.x) * truncateTopLeft.x;
            topLeft.y = bottomRight.y - (bottomRight.y - topLeft.y) * truncateTopLeft.y;
            bottomRight.x = topLeft.x - (topLeft.x - bottomRight.x) * truncateBottomRight.x;
            bottomRight.y = topLeft.y - (topLeft.y - bottomRight.y) * truncateBottomRight.y;
        }
        if (m_Clipped && bottomRight.x - topLeft.x != 0 && topLeft.y - bottomRight.y != 0)
            ClipCorners();
        if (winding == WindingOrder.Mirrored)
        {
            topLeft.x = -topLeft.x;
            bottomRight.x = -bottomRight.x;
        }
    }

    private void PlaceCornersByAnchor()
    {
        float w = width;
        float h = height;
        switch (anchor)
        {
        case SpriteAnchor.TopLeft: SetCorners(0, 0, w, -h); break;
        case SpriteAnchor.TopCenter: SetCorners(-0.5F * w, 0, 0.5F * w, -h); break;
        case SpriteAnchor.TopRight: SetCorners(-w, 0, 0, -h); break;
        case SpriteAnchor.MiddleLeft: SetCorners(0, 0.5F * h, w, -0.5F * h); break;
        case SpriteAnchor.MiddleCenter: SetCorners(-0.5F * w, 0.5F * h, 0.5F * w, -0.5F * h); break;
        case SpriteAnchor.MiddleRight: SetCorners(-w, 0.5F * h, 0, -0.5F * h); break;
        case SpriteAnchor.BottomLeft: SetCorners(0, h, w, 0); break;
        case SpriteAnchor.BottomCenter: SetCorners(-0.5F * w, h, 0.5F * w, 0); break;
        case SpriteAnchor.BottomRight: SetCorners(-w, h, 0, 0); break;
        case SpriteAnchor.FrameOffset:
            SetCorners(w * scaleFactor.x * topLeftOffset.x, h * scaleFactor.y * topLeftOffset.y,
                       w * scaleFactor.x * bottomRightOffset.x, h * scaleFactor.y * bottomRightOffset.y);
            break;
        }
    }

    private void SetCorners(float left, float top, float right, float bottom)
    {
        topLeft.x = left;
        topLeft.y = top;
        bottomRight.x = right;
        bottomRight.y = bottom;
    }

    // Cuts the corners to the clip rectangle side by side; each side compares with the corners the earlier
    // sides left and measures its fraction on the unclipped corners L and R.
    private void ClipCorners()
    {
        Vector3 l = topLeft;
        Vector3 r = bottomRight;
        Rect c = localClipRect;
        c.x -= offset.x;
        c.y -= offset.y;
        leftClipFraction = 1;
        if (topLeft.x < c.x)
        {
            leftClipFraction = 1 - (c.x - l.x) / (r.x - l.x);
            topLeft.x = Mathf.Clamp(c.x, l.x, r.x);
            if (leftClipFraction <= 0)
                topLeft.x = bottomRight.x = c.x;
        }
        rightClipFraction = 1;
        float right = c.x + c.width;
        if (right < bottomRight.x)
        {
            rightClipFraction = (right - l.x) / (r.x - l.x);
            bottomRight.x = Mathf.Clamp(right, l.x, r.x);
            if (rightClipFraction <= 0)
                topLeft.x = bottomRight.x = right;
        }
        topClipFraction = 1;
        float top = c.y + c.height;
        if (top < topLeft.y)
        {
            topClipFraction = (top - r.y) / (l.y - r.y);
            topLeft.y = Mathf.Clamp(top, r.y, l.y);
            if (topClipFraction <= 0)
                topLeft.y = bottomRight.y = top;
        }
        bottomClipFraction = 1;
        if (bottomRight.y < c.y)
        {
            bottomClipFraction = 1 - (c.y - r.y) / (l.y - r.y);
            bottomRight.y = Mathf.Clamp(c.y, r.y, l.y);
            if (bottomClipFraction <= 0)
                topLeft.y = bottomRight.y = c.y;
        }
    }

    public void SetAnchor(SpriteAnchor a)
    {
        anchor = a;
        SetSize(width, height);
    }

    public void SetPlane(SpritePlane p)
    {
        plane = p;
        SetSize(width, height);
    }

    public void SetOffset(Vector3 o)
    {
        offset = o;
        SetSize(width, height);
    }

    public void SetWindingOrder(WindingOrder order)
    {
        winding = order;
        StandaloneSpriteMesh standalone = m_SpriteMesh as StandaloneSpriteMesh;
        if (!m_Managed && standalone != null)
            standalone.SetWindingOrder(order);
    }

    public void SetUVs(Rect uv)
    {
        frameInfo.uvs = uvRect = uv;
        ApplyFrameUVs();
    }

    public void SetFrameInfo(SPRITE_FRAME f)
    {
        frameInfo = f;
        uvRect = f.uvs;
        ApplyFrameUVs();
    }

    // Reads px as (left, top, right, bottom) in texels, rows counted from the top.
    public void SetUVsFromTexelRect(Rect px)
    {
        Vector2 a = PixelCoordToUVCoord(new Vector2(px.x, px.y));
        Vector2 b = PixelCoordToUVCoord(new Vector2(px.width, px.height));
        uvRect = new Rect(a.x, a.y, b.x - a.x, b.y - a.y);
        frameInfo.uvs = uvRect;
        ApplyFrameUVs();
    }

    private void ApplyFrameUVs()
    {
        ApplyUVOffset();
        if (autoResize || pixelPerfect)
            CalcSize();
    }

    public Rect GetUVs()
    {
        return uvRect;
    }

    // Insets the current UV rectangle by px texels on every side; callers reset it from the frame first.
    public void SetUVPixelOffset(Vector2 px)
    {
        uvPixelOffset = px;
        uvOffset = PixelSpaceToUVSpace(px);
        uvRect.x += uvOffset.x;
        uvRect.y += uvOffset.y;
        uvRect.width -= 2 * uvOffset.x;
        uvRect.height -= 2 * uvOffset.y;
        UpdateUVs();
    }

    public void SetUVPixelOffset(float x, float y)
    {
        SetUVPixelOffset(new Vector2(x, y));
    }

    public void ApplyUVOffset()
    {
        SetUVPixelOffset(uvPixelOffset);
    }

    // A size in texels as a size in UV units; zero while no texture size is set.
    public Vector2 PixelSpaceToUVSpace(Vector2 px)
    {
        return TexelSpace.SizeToUV(px, textureTexels);
    }

    public Vector2 PixelSpaceToUVSpace(int x, int y)
    {
        return PixelSpaceToUVSpace(new Vector2(x, y));
    }

    // A texel position (rows from the top) as a UV position (v upward); zero while no texture size is set.
    public Vector2 PixelCoordToUVCoord(Vector2 px)
    {
        return TexelSpace.PointToUV(px, textureTexels);
    }

    public Vector2 PixelCoordToUVCoord(int x, int y)
    {
        return PixelCoordToUVCoord(new Vector2(x, y));
    }

    public void SetTextureTexels(int w, int h)
    {
        textureTexels = new Vector2(w, h);
    }

    public void SetTextureTexels(Texture texture)
    {
        SetTextureTexels(texture.width, texture.height);
    }

    // Null without a mesh object.
    public Vector3[] GetVertices()
    {
        if (m_Managed)
            return m_SpriteMesh != null ? m_SpriteMesh.vertices : null;
        StandaloneSpriteMesh standalone = m_SpriteMesh as StandaloneSpriteMesh;
        return standalone != null && standalone.mesh != null ? standalone.mesh.vertices : null;
    }

    // The middle of the quad in local space, on the sprite's plane.
    public Vector3 GetQuadCenter()
    {
        if (m_SpriteMesh == null)
            return Vector3.zero;
        Vector3 a = m_SpriteMesh.vertices[0];
        Vector3 c = m_SpriteMesh.vertices[2];
        switch (plane)
        {
        case SpritePlane.XZ:
            return new Vector3(a.x + 0.5F * (c.x - a.x), offset.y, a.z - 0.5F * (a.z - c.z));
        case SpritePlane.ZY:
            return new Vector3(offset.x, a.y - 0.5F * (a.y - c.y), a.z - 0.5F * (a.z - c.z));
        default:
            return new Vector3(a.x + 0.5F * (c.x - a.x), a.y - 0.5F * (a.y - c.y), offset.z);
        }
    }

    // The corners plus offset, before truncation and clipping; starts the sprite first when it has not started.
    public Vector3 GetTopLeft()
    {
        if (!m_Started)
            Start();
        return rawTopLeft;
    }

    public Vector3 GetBottomRight()
    {
        if (!m_Started)
            Start();
        return rawBottomRight;
    }

    public Vector3 GetVertexTopLeft()
    {
        return m_SpriteMesh != null ? m_SpriteMesh.vertices[0] : Vector3.zero;
    }

    public Vector3 GetVertexBottomRight()
    {
        return m_SpriteMesh != null ? m_SpriteMesh.vertices[2] : Vector3.zero;
    }

    public bool IsHidden()
    {
        return hidden;
    }

    public bool started
    {
        get { return m_Started; }
    }

    // A rectangle of the texture in texels (its lower-left corner as texel coordinates, rows from the top, and
    // its size) in UV units.
    public Rect PixelRectToUVRect(Vector2 lowerLeft, Vector2 size)
    {
        Vector2 corner = PixelCoordToUVCoord(lowerLeft);
        Vector2 extent = PixelSpaceToUVSpace(size);
        return new Rect(corner.x, corner.y, (corner.x + extent.x) - corner.x, (corner.y + extent.y) - corner.y);
    }

    // The pixel-rectangle sprites' setters: a new corner moves the shown rectangle (its size stays)...
    protected void ApplyPixelOrigin(Vector2 lowerLeft, Vector2 size)
    {
        uvRect = PixelRectToUVRect(lowerLeft, size);
        ApplyUVOffset();
        if (pixelPerfect || autoResize)
            CalcSize();
    }

    // ... and a new size keeps the shown rectangle's corner.
    protected void ApplyPixelSize(Vector2 size)
    {
        Vector2 extent = PixelSpaceToUVSpace(size);
        uvRect.width = (uvRect.x + extent.x) - uvRect.x;
        uvRect.height = (uvRect.y + extent.y) - uvRect.y;
        if (pixelPerfect || autoResize)
            CalcSize();
    }

    // Copying a pixel-rectangle sprite of the same kind: its rectangle, offset and size.
    protected void ShowCopiedPixelRect(SpriteRoot other)
    {
        InitUVs();
        SetUVPixelOffset(other.uvPixelOffset);
        if (pixelPerfect || autoResize)
            CalcSize();
        else
            SetSize(other.width, other.height);
    }

    // For a sprite with a mesh of its own: the material to draw with (its texture sets the texel size).
    protected void HandMaterialToOwnMesh(Material material)
    {
        StandaloneSpriteMesh standalone = m_SpriteMesh as StandaloneSpriteMesh;
        if (!m_Managed && standalone != null)
            standalone.material = material;
    }

    // A new game object of that name and place carrying a component of the sprite type.
    protected static Component AddToNewObject(System.Type type, string objectName, Vector3 position, Quaternion rotation)
    {
        GameObject made = new GameObject(objectName);
        made.transform.position = position;
        made.transform.rotation = rotation;
        return made.AddComponent(type);
    }

    // The settings snapshot the editing tools compare the sprite with; each sprite kind may keep more.
    protected virtual SpriteRootMirror MakeMirror()
    {
        return new SpriteRootMirror();
    }
}
