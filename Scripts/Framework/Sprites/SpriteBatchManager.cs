using System.Collections.Generic;
using OxbelEngine;

// Draws many batched sprites as one skinned mesh through the SkinnedMeshRenderer on its object (added when
// missing): every sprite owns a slot of four vertices (slot s has vertices 4s to 4s+3) bound to one bone, the
// sprite's own transform, so moving a sprite moves its quad without touching the arrays. The slot's vertices are
// the sprite's corners in its own space, so every bind pose is the identity. The triangle list holds one block
// of six indices per slot in draw order, lower draw layers first.
// Slots are made growthStep at a time and reused, never compacted. Sprites added before the manager wakes are
// queued and get their slots at Awake. Changes are uploaded once a frame, after the scripts' updates.
public class SpriteBatchManager : MonoBehaviour
{
    protected VuLinkedList<BatchedSpriteMesh> freeSlots = new VuLinkedList<BatchedSpriteMesh>();
    protected BatchedSpriteMesh[] slots = new BatchedSpriteMesh[0];
    protected VuLinkedList<BatchedSpriteMesh> usedSlots = new VuLinkedList<BatchedSpriteMesh>();
    // Every slot, free or used, in triangle order.
    protected List<BatchedSpriteMesh> drawList = new List<BatchedSpriteMesh>();
    protected SpriteDrawLayerComparer layerComparer = new SpriteDrawLayerComparer();
    protected List<SpriteRoot> pendingSprites;
    protected SkinnedMeshRenderer meshRenderer;
    protected Mesh mesh;
    // The main texture of the renderer's material.
    protected Texture texture;
    // One bone and bind pose per slot, one weight per vertex.
    protected Transform[] bones = new Transform[0];
    protected BoneWeight[] boneWeights = new BoneWeight[0];
    protected Matrix4x4[] bindPoses = new Matrix4x4[0];
    protected Vector3[] vertices = new Vector3[0];
    protected int[] triangles = new int[0];
    protected Vector2[] uvs = new Vector2[0];
    protected Color[] colors = new Color[0];
    // Triangle order of each quad: non-zero (upper left, upper right, lower left, upper right, lower right,
    // lower left) or 0 (upper left, lower left, upper right, upper right, lower left, lower right).
    public int winding = 1;
    public int growthStep = 10;
    // Vertex changes also recompute the mesh's bounds.
    public bool recalcBoundsOnMove = true;
    public bool showBoundsGizmo;
    // Object and mesh survive level loads.
    public bool persistent;
    protected bool initialized;
    protected bool vertsChanged;
    protected bool uvsChanged;
    protected bool colorsChanged;
    protected bool trianglesChanged;
    protected bool boundsChanged;
    // Seconds between bounds updates while the bounds timer runs.
    protected float boundsUpdateInterval;

    private const string kBoundsRequest = "MarkBoundsChanged";

    public virtual void Awake()
    {
        meshRenderer = (SkinnedMeshRenderer)GetComponent(typeof(SkinnedMeshRenderer));
        if (meshRenderer == null)
            meshRenderer = (SkinnedMeshRenderer)gameObject.AddComponent(typeof(SkinnedMeshRenderer));
        Material material = meshRenderer.sharedMaterial;
        if (material != null)
            texture = material.mainTexture;
        if (meshRenderer.sharedMesh == null)
            meshRenderer.sharedMesh = new Mesh();
        mesh = meshRenderer.sharedMesh;
        if (persistent)
        {
            DontDestroyOnLoad(gameObject);
            DontDestroyOnLoad(mesh);
        }
        GrowSlots(growthStep);
        transform.rotation = Quaternion.identity;
        initialized = true;
        if (pendingSprites == null)
            return;
        foreach (SpriteRoot sprite in pendingSprites)
            AddSprite(sprite);
        pendingSprites.Clear();
    }

    public bool IsReady()
    {
        return initialized;
    }

    // The sprite's slot: the one it holds already, a free one, or null (queued) before the manager wakes.
    public BatchedSpriteMesh AddSprite(SpriteRoot sprite)
    {
        BatchedSpriteMesh held = sprite.spriteMesh as BatchedSpriteMesh;
        if (sprite.batchManager == this && sprite.addedToManager && held != null)
            return held;
        if (!initialized)
        {
            if (pendingSprites == null)
                pendingSprites = new List<SpriteRoot>();
            pendingSprites.Add(sprite);
            return null;
        }
        if (freeSlots.Empty)
            GrowSlots(growthStep);
        BatchedSpriteMesh slot = freeSlots.Head;
        freeSlots.Remove(slot);
        sprite.spriteMesh = slot;
        sprite.batchManager = this;
        sprite.addedToManager = true;
        slot.drawLayer = sprite.drawLayer;
        bones[slot.index] = sprite.transform;
        usedSlots.Add(slot);
        slot.Init();
        SortByDrawLayer();
        vertsChanged = uvsChanged = true;
        return slot;
    }

    public BatchedSpriteMesh AddSprite(GameObject gameObject)
    {
        SpriteRoot sprite = (SpriteRoot)gameObject.GetComponent(typeof(SpriteRoot));
        return sprite != null ? AddSprite(sprite) : null;
    }

    // Frees the sprite's slot: its quad collapses, its triangle block stays in place for the next sprite.
    public void RemoveSprite(SpriteRoot sprite)
    {
        BatchedSpriteMesh slot = sprite.spriteMesh as BatchedSpriteMesh;
        if (slot == null || slot.manager != this)
            return;
        if (sprite.batchManager == this)
        {
            sprite.batchManager = null;
            sprite.addedToManager = false;
        }
        for (int i = 0; i < 4; ++i)
            vertices[slot.vertexIndices[i]] = Vector3.zero;
        usedSlots.Remove(slot);
        if (this != null && gameObject != null)
            bones[slot.index] = transform;
        sprite.spriteMesh = null;
        slot.Release();
        freeSlots.Add(slot);
        vertsChanged = true;
    }

    public bool HoldsSprite(SpriteRoot sprite)
    {
        for (BatchedSpriteMesh slot = usedSlots.Head; slot != null; slot = slot.nextItem)
            if (slot.sprite == sprite)
                return true;
        return false;
    }

    // Null for an index outside the slots.
    public BatchedSpriteMesh SlotAt(int index)
    {
        return index >= 0 && index < slots.Length ? slots[index] : null;
    }

    // Rewrites the triangle list so that lower draw layers come first (are drawn behind).
    public void SortByDrawLayer()
    {
        drawList.Sort(layerComparer);
        for (int position = 0; position < drawList.Count; ++position)
            WriteTriangles(position, drawList[position].index, winding);
        trianglesChanged = true;
    }

    public void MarkVerticesChanged()
    {
        vertsChanged = true;
    }

    public void MarkUVsChanged()
    {
        uvsChanged = true;
    }

    public void MarkColorsChanged()
    {
        colorsChanged = true;
    }

    public void MarkBoundsChanged()
    {
        boundsChanged = true;
    }

    // Recomputes the bounds every interval seconds, for sprites that move without changing their quads.
    public void StartBoundsTimer(float interval)
    {
        boundsUpdateInterval = interval;
        InvokeRepeating(kBoundsRequest, interval, interval);
    }

    public void StopBoundsTimer()
    {
        CancelInvoke(kBoundsRequest);
    }

    // The prefab's copy at the origin with its sprite added; null when it carries no sprite.
    public SpriteRoot InstantiateSprite(GameObject prefab)
    {
        return InstantiateSprite(prefab, Vector3.zero, Quaternion.identity);
    }

    public SpriteRoot InstantiateSprite(GameObject prefab, Vector3 position, Quaternion rotation)
    {
        GameObject made = (GameObject)Instantiate(prefab, position, rotation);
        SpriteRoot sprite = (SpriteRoot)made.GetComponent(typeof(SpriteRoot));
        if (sprite == null)
            return null;
        AddSprite(sprite);
        return sprite;
    }

    // Texels of the batch's texture in UV units; zero without a texture.
    public Vector2 PixelSizeToUV(Vector2 size)
    {
        return TexelSpace.SizeToUV(size, TextureSize());
    }

    public Vector2 PixelSizeToUV(int w, int h)
    {
        return PixelSizeToUV(new Vector2(w, h));
    }

    public Vector2 PixelPointToUV(Vector2 point)
    {
        return TexelSpace.PointToUV(point, TextureSize());
    }

    public Vector2 PixelPointToUV(int x, int y)
    {
        return PixelPointToUV(new Vector2(x, y));
    }

    private Vector2 TextureSize()
    {
        return texture != null ? new Vector2(texture.width, texture.height) : Vector2.zero;
    }

    public virtual void LateUpdate()
    {
        UploadChanges();
    }

    // Hands the changed arrays to the mesh: everything after a change of the triangles, else what changed.
    public virtual void UploadChanges()
    {
        if (trianglesChanged)
        {
            trianglesChanged = vertsChanged = uvsChanged = colorsChanged = boundsChanged = false;
            meshRenderer.bones = bones;
            mesh.Clear();
            mesh.vertices = vertices;
            mesh.bindposes = bindPoses;
            mesh.boneWeights = boneWeights;
            mesh.uv = uvs;
            mesh.colors = colors;
            mesh.triangles = triangles;
            mesh.RecalculateNormals();
            if (recalcBoundsOnMove)
                mesh.RecalculateBounds();
            return;
        }
        if (vertsChanged)
        {
            vertsChanged = false;
            boundsChanged |= recalcBoundsOnMove;
            mesh.vertices = vertices;
        }
        if (boundsChanged)
        {
            mesh.RecalculateBounds();
            boundsChanged = false;
        }
        if (colorsChanged)
        {
            colorsChanged = false;
            mesh.colors = colors;
        }
        if (uvsChanged)
        {
            uvsChanged = false;
            mesh.uv = uvs;
        }
    }

    // The slot is drawn after every other slot (on top).
    public void DrawLast(BatchedSpriteMesh slot)
    {
        int from = drawList.IndexOf(slot);
        if (from >= 0)
            MoveInDrawOrder(from, drawList.Count - 1);
    }

    public void DrawFirst(BatchedSpriteMesh slot)
    {
        int from = drawList.IndexOf(slot);
        if (from >= 0)
            MoveInDrawOrder(from, 0);
    }

    // Nothing when the slot is already drawn after the other, or either is not in the draw list.
    public void DrawAfter(BatchedSpriteMesh slot, BatchedSpriteMesh other)
    {
        int from = drawList.IndexOf(slot);
        int to = drawList.IndexOf(other);
        if (from >= 0 && to >= 0 && from <= to)
            MoveInDrawOrder(from, to);
    }

    public void DrawBefore(BatchedSpriteMesh slot, BatchedSpriteMesh other)
    {
        int from = drawList.IndexOf(slot);
        int to = drawList.IndexOf(other);
        if (from >= 0 && to >= 0 && from >= to)
            MoveInDrawOrder(from, to);
    }

    // Moves the slot at draw position from to position to, with its block of six triangle indices; the slots
    // in between shift by one towards from. The draw layers stay: the next sort orders by layer again.
    private void MoveInDrawOrder(int from, int to)
    {
        BatchedSpriteMesh slot = drawList[from];
        int[] block = new int[6];
        System.Array.Copy(triangles, 6 * from, block, 0, 6);
        int step = to > from ? 1 : -1;
        for (int k = from; k != to; k += step)
        {
            drawList[k] = drawList[k + step];
            System.Array.Copy(triangles, 6 * (k + step), triangles, 6 * k, 6);
        }
        drawList[to] = slot;
        System.Array.Copy(block, 0, triangles, 6 * to, 6);
        trianglesChanged = true;
    }

    // Adds count slots to every array; new slots are free and drawn last.
    protected void GrowSlots(int count)
    {
        int first = slots.Length;
        int total = first + count;
        System.Array.Resize(ref slots, total);
        System.Array.Resize(ref vertices, 4 * total);
        System.Array.Resize(ref uvs, 4 * total);
        System.Array.Resize(ref colors, 4 * total);
        System.Array.Resize(ref triangles, 6 * total);
        System.Array.Resize(ref bones, total);
        System.Array.Resize(ref bindPoses, total);
        System.Array.Resize(ref boneWeights, 4 * total);
        for (int s = 0; s < first; ++s)
            slots[s].SetBuffers(vertices, uvs, colors);
        for (int s = first; s < total; ++s)
        {
            BatchedSpriteMesh slot = new BatchedSpriteMesh();
            slot.index = s;
            slot.manager = this;
            slot.SetBuffers(vertices, uvs, colors);
            for (int i = 0; i < 4; ++i)
                slot.vertexIndices[i] = slot.uvIndices[i] = slot.colorIndices[i] = 4 * s + i;
            slots[s] = slot;
            drawList.Add(slot);
            WriteTriangles(s, s, 1);
            for (int i = 0; i < 4; ++i)
            {
                boneWeights[4 * s + i].boneIndex0 = s;
                boneWeights[4 * s + i].weight0 = 1.0F;
            }
            bones[s] = transform;
            bindPoses[s] = Matrix4x4.identity;
        }
        // The list takes new items at its front: the lowest new slot is handed out first.
        for (int s = total - 1; s >= first; --s)
            freeSlots.Add(slots[s]);
        vertsChanged = uvsChanged = colorsChanged = trianglesChanged = true;
    }

    private void WriteTriangles(int position, int slot, int order)
    {
        int upperLeft = 4 * slot;
        int lowerLeft = upperLeft + 1;
        int lowerRight = upperLeft + 2;
        int upperRight = upperLeft + 3;
        int at = 6 * position;
        triangles[at] = upperLeft;
        triangles[at + 1] = order != 0 ? upperRight : lowerLeft;
        triangles[at + 2] = order != 0 ? lowerLeft : upperRight;
        triangles[at + 3] = upperRight;
        triangles[at + 4] = order != 0 ? lowerRight : lowerLeft;
        triangles[at + 5] = order != 0 ? lowerLeft : lowerRight;
    }
}
