using System.Collections.Generic;
using OxbelEngine;

// Keeps many batched sprites' quads in shared arrays: every sprite owns a slot of four vertices (slot s has
// vertices 4s to 4s+3) and the triangle list holds one block of six indices per slot in draw order, lower draw
// layers first. Slots are made growthStep at a time and reused, never compacted. Sprites added before the
// manager wakes are queued and get their slots at Awake.
public class SpriteBatchManager : MonoBehaviour
{
    protected VuLinkedList<BatchedSpriteMesh> freeSlots = new VuLinkedList<BatchedSpriteMesh>();
    protected BatchedSpriteMesh[] slots = new BatchedSpriteMesh[0];
    protected VuLinkedList<BatchedSpriteMesh> usedSlots = new VuLinkedList<BatchedSpriteMesh>();
    // Every slot, free or used, in triangle order.
    protected List<BatchedSpriteMesh> drawList = new List<BatchedSpriteMesh>();
    protected SpriteDrawLayerComparer layerComparer = new SpriteDrawLayerComparer();
    protected List<SpriteRoot> pendingSprites;
    protected Vector3[] vertices = new Vector3[0];
    protected int[] triangles = new int[0];
    protected Vector2[] uvs = new Vector2[0];
    protected Color[] colors = new Color[0];
    // Triangle order of each quad: non-zero (upper left, upper right, lower left, upper right, lower right,
    // lower left) or 0 (upper left, lower left, upper right, upper right, lower left, lower right).
    public int winding = 1;
    public int growthStep = 10;
    protected bool initialized;
    protected bool vertsChanged;
    protected bool uvsChanged;
    protected bool colorsChanged;
    protected bool trianglesChanged;

    public virtual void Awake()
    {
        GrowSlots(growthStep);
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
