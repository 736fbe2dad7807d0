using OxbelEngine;

// A sprite's own mesh on the sprite's game object, drawn by a MeshFilter and MeshRenderer there (added when
// missing): one draw per sprite. Owned by the sprite.
public class StandaloneSpriteMesh : ISpriteQuadMesh
{
    // Top-left, top-right, bottom-left, then top-right, bottom-right, bottom-left.
    private static readonly int[] kQuadTriangles = { 0, 3, 1, 3, 2, 1 };

    protected SpriteRoot m_Sprite;
    protected MeshFilter meshFilter;
    protected MeshRenderer meshRenderer;
    protected Mesh m_Mesh;
    protected Texture m_Texture;
    protected Vector3[] m_Vertices = new Vector3[4];
    protected Color[] colors = new Color[4];
    protected Vector2[] m_Uvs = new Vector2[4];
    protected int[] faces = new int[6];

    public SpriteRoot sprite
    {
        get { return m_Sprite; }
        set
        {
            m_Sprite = value;
            if (value == null)
                return;
            if (value.spriteMesh != this)
                value.spriteMesh = this;
            meshFilter = (MeshFilter)value.GetComponent(typeof(MeshFilter));
            if (meshFilter == null)
                meshFilter = (MeshFilter)value.gameObject.AddComponent(typeof(MeshFilter));
            meshRenderer = (MeshRenderer)value.GetComponent(typeof(MeshRenderer));
            if (meshRenderer == null)
                meshRenderer = (MeshRenderer)value.gameObject.AddComponent(typeof(MeshRenderer));
            m_Mesh = meshFilter.sharedMesh;
            TakeTextureOf(meshRenderer.sharedMaterial);
        }
    }

    public Texture texture
    {
        get { return m_Texture; }
    }

    // The renderer's shared material; setting it also takes its texture and the texture's size.
    public Material material
    {
        get { return meshRenderer != null ? meshRenderer.sharedMaterial : null; }
        set
        {
            meshRenderer.sharedMaterial = value;
            m_Texture = value != null ? value.mainTexture : null;
            if (m_Sprite != null && m_Texture != null)
                m_Sprite.SetTextureTexels(m_Texture);
        }
    }

    public Mesh mesh
    {
        get { return m_Mesh; }
        set { m_Mesh = value; }
    }

    public Vector3[] vertices
    {
        get { return m_Vertices; }
    }

    public Vector2[] uvs
    {
        get { return m_Uvs; }
    }

    private void TakeTextureOf(Material m)
    {
        if (m != null)
            m_Texture = m.mainTexture;
    }

    public void Init()
    {
        if (m_Mesh == null)
        {
            meshFilter.sharedMesh = new Mesh();
            m_Mesh = meshFilter.sharedMesh;
            if (m_Sprite.persistent)
                Object.DontDestroyOnLoad(m_Mesh);
        }
        m_Mesh.Clear();
        m_Mesh.vertices = m_Vertices;
        m_Mesh.uv = m_Uvs;
        m_Mesh.colors = colors;
        m_Mesh.triangles = faces;
        SetWindingOrder(m_Sprite.winding);
        m_Sprite.InitUVs();
        m_Sprite.SetUVPixelOffset(m_Sprite.uvPixelOffset);
        if (m_Sprite.pixelPerfect)
        {
            if (m_Texture == null)
                TakeTextureOf(meshRenderer.sharedMaterial);
            if (m_Texture != null)
                m_Sprite.SetTextureTexels(m_Texture);
            m_Sprite.SetCamera(m_Sprite.viewCamera != null ? m_Sprite.viewCamera : Camera.main);
        }
        else if (!m_Sprite.hiddenAtStart)
            m_Sprite.SetSize(m_Sprite.width, m_Sprite.height);
        m_Mesh.RecalculateNormals();
        m_Sprite.SetColor(m_Sprite.color);
    }

    // Before Init there is no mesh yet; Init hands it the vertices.
    public void UpdateVerts()
    {
        if (m_Mesh == null)
            return;
        m_Mesh.vertices = m_Vertices;
        m_Mesh.RecalculateBounds();
    }

    public void UpdateUVs()
    {
        if (m_Mesh != null)
            m_Mesh.uv = m_Uvs;
    }

    // Before Init only the colours are kept; Init hands them to the mesh.
    public void UpdateColors(Color color)
    {
        for (int i = 0; i < colors.Length; ++i)
            colors[i] = color;
        if (m_Mesh != null)
            m_Mesh.colors = colors;
    }

    public void Hide(bool hide)
    {
        if (meshRenderer != null)
            meshRenderer.enabled = !hide;
    }

    public bool IsHidden()
    {
        return meshRenderer == null || !meshRenderer.enabled;
    }

    // The triangles never change: a mirrored sprite negates its x corners instead, which turns the faces.
    public void SetWindingOrder(SpriteRoot.WindingOrder order)
    {
        kQuadTriangles.CopyTo(faces, 0);
        if (m_Mesh != null)
            m_Mesh.triangles = faces;
    }
}
