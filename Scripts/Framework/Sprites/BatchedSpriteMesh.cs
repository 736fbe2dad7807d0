using OxbelEngine;

// A sprite's slot in a SpriteBatchManager, which owns it: the slot keeps the sprite's four vertices and UVs and
// writes them, with the colour, into the manager's shared arrays at the positions the manager gave it (4 x
// index to 4 x index + 3), then tells the manager what changed. The manager fills index, the position groups
// and the shared arrays before Init.
public class BatchedSpriteMesh : ISpriteQuadMesh, IVuLinkedItem<BatchedSpriteMesh>
{
    protected SpriteRoot m_Sprite;
    protected SpriteBatchManager m_Manager;
    protected BatchedSpriteMesh m_NextItem;
    protected BatchedSpriteMesh m_PrevItem;
    protected Vector3[] m_Vertices = new Vector3[4];
    protected Vector2[] m_Uvs = new Vector2[4];
    protected Material m_Material;
    protected Texture m_Texture;
    protected Vector3[] sharedVertices;
    protected Vector2[] sharedUVs;
    protected Color[] sharedColors;
    protected bool hidden;
    // The slot's place in the manager.
    public int index;
    // Copy of the sprite's drawLayer.
    public int drawLayer;
    public int[] vertexIndices = new int[4];
    public int[] uvIndices = new int[4];
    public int[] colorIndices = new int[4];

    public BatchedSpriteMesh prevItem
    {
        get { return m_PrevItem; }
        set { m_PrevItem = value; }
    }

    public BatchedSpriteMesh nextItem
    {
        get { return m_NextItem; }
        set { m_NextItem = value; }
    }

    // Setting a sprite also writes its colour.
    public SpriteRoot sprite
    {
        get { return m_Sprite; }
        set
        {
            m_Sprite = value;
            if (value != null)
                UpdateColors(value.color);
        }
    }

    // Setting the manager also takes its renderer's material and that material's texture.
    public SpriteBatchManager manager
    {
        get { return m_Manager; }
        set
        {
            m_Manager = value;
            Renderer drawer = value != null ? value.renderer : null;
            m_Material = drawer != null ? drawer.sharedMaterial : null;
            if (m_Material != null)
                m_Texture = m_Material.mainTexture;
        }
    }

    public Texture texture
    {
        get { return m_Texture; }
    }

    public Material material
    {
        get { return m_Material; }
    }

    public Vector3[] vertices
    {
        get { return m_Vertices; }
    }

    public Vector2[] uvs
    {
        get { return m_Uvs; }
    }

    // The manager's arrays, which the slot writes into.
    public void SetBuffers(Vector3[] v, Vector2[] uv, Color[] c)
    {
        sharedVertices = v;
        sharedUVs = uv;
        sharedColors = c;
    }

    // Waits for the sprite's start, which calls it again through the sprite's refresh.
    public void Init()
    {
        if (!m_Sprite.started)
            return;
        m_Sprite.InitUVs();
        m_Sprite.SetUVPixelOffset(m_Sprite.uvPixelOffset);
        if (m_Sprite.pixelPerfect)
        {
            if (m_Texture != null)
                m_Sprite.SetTextureTexels(m_Texture);
            m_Sprite.SetCamera(m_Sprite.viewCamera != null ? m_Sprite.viewCamera : Camera.main);
        }
        else if (!m_Sprite.hiddenAtStart)
            m_Sprite.SetSize(m_Sprite.width, m_Sprite.height);
        m_Sprite.SetColor(m_Sprite.color);
    }

    // A hidden slot keeps its collapsed quad in the shared arrays.
    public void UpdateVerts()
    {
        if (hidden)
            return;
        for (int i = 0; i < 4; ++i)
            sharedVertices[vertexIndices[i]] = m_Vertices[i];
        m_Manager.MarkVerticesChanged();
    }

    public void UpdateUVs()
    {
        for (int i = 0; i < 4; ++i)
            sharedUVs[uvIndices[i]] = m_Uvs[i];
        m_Manager.MarkUVsChanged();
    }

    public void UpdateColors(Color color)
    {
        for (int i = 0; i < 4; ++i)
            sharedColors[colorIndices[i]] = color;
        m_Manager.MarkColorsChanged();
    }

    // Hiding collapses the quad to a point; showing writes the sprite's vertices back.
    public void Hide(bool hide)
    {
        if (hide)
        {
            for (int i = 0; i < 4; ++i)
                m_Vertices[i] = Vector3.zero;
            UpdateVerts();
            hidden = true;
            return;
        }
        hidden = false;
        if (m_Sprite.pixelPerfect)
            m_Sprite.CalcSize();
        else
            m_Sprite.SetSize(m_Sprite.width, m_Sprite.height);
    }

    public bool IsHidden()
    {
        return hidden;
    }

    // Called by the manager when it takes the slot back: the slot serves no sprite and is shown to the next.
    public void Release()
    {
        m_Sprite = null;
        hidden = false;
    }
}
