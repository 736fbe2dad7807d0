using OxbelEngine;

// A sprite for geometry tests: it makes no mesh of its own and does not start by itself, so a test hands it a
// RecordingQuadMesh or a batch slot and drives it directly.
public class GeometryTestSprite : SpriteBase
{
    public override void Awake()
    {
    }

    public override void Start()
    {
    }

    public override void SetState(int index)
    {
    }

    public override int GetStateIndex(string stateName)
    {
        return -1;
    }

    public override Vector2 GetDefaultPixelSize(AssetPathLookup pathLookup, AssetLoader loader)
    {
        return Vector2.zero;
    }

    public Vector3 CornerTopLeft
    {
        get { return topLeft; }
    }

    public Vector3 CornerBottomRight
    {
        get { return bottomRight; }
    }

    public Rect AppliedUVs
    {
        get { return uvRect; }
    }

    public float LeftClipFraction
    {
        get { return leftClipFraction; }
    }

    // Starts the sprite's own bookkeeping without the camera: the mesh object has what it needs.
    public void MarkStarted()
    {
        m_Started = true;
    }
}

// A mesh object that keeps what the sprite wrote and counts the pushes.
public class RecordingQuadMesh : ISpriteQuadMesh
{
    private SpriteRoot m_Sprite;
    private Vector3[] m_Vertices = new Vector3[4];
    private Vector2[] m_Uvs = new Vector2[4];
    public int vertexPushes;
    public int uvPushes;
    public Color lastColor;
    public bool hidden;

    public SpriteRoot sprite
    {
        get { return m_Sprite; }
        set { m_Sprite = value; }
    }

    public Texture texture
    {
        get { return null; }
    }

    public Material material
    {
        get { return null; }
    }

    public Vector3[] vertices
    {
        get { return m_Vertices; }
    }

    public Vector2[] uvs
    {
        get { return m_Uvs; }
    }

    public void Init()
    {
    }

    public void UpdateVerts()
    {
        ++vertexPushes;
    }

    public void UpdateUVs()
    {
        ++uvPushes;
    }

    public void UpdateColors(Color color)
    {
        lastColor = color;
    }

    public void Hide(bool hide)
    {
        hidden = hide;
    }

    public bool IsHidden()
    {
        return hidden;
    }
}

// A batch manager of four slots at a time whose shared arrays the tests can read.
public class TestBatchManager : SpriteBatchManager
{
    public override void Awake()
    {
        growthStep = 4;
        base.Awake();
    }

    public Vector3[] SharedVertices
    {
        get { return vertices; }
    }

    public int[] Triangles
    {
        get { return triangles; }
    }

    public Color[] SharedColors
    {
        get { return colors; }
    }
}
