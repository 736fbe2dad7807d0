using OxbelEngine;

// The run-time half of SpriteRoot: finding or making the mesh object as the sprite wakes, starts, is enabled,
// disabled and destroyed; switching between a mesh of its own and a slot in a batch; taking the camera and the
// pixel scale from it; placing the object at a screen position; colour, hiding, copying and the draw layer.
public abstract partial class SpriteRoot
{
    // The engine's suffix for copied objects: such a sprite shares the mesh of the one it was copied from.
    private const string kCloneMarker = "(Clone)";

    // Switches between a slot in batchManager (true; the manager supplies the mesh object when it adds the
    // sprite) and a mesh of its own (false).
    public bool managed
    {
        get { return m_Managed; }
        set
        {
            if (value)
            {
                if (!m_Managed)
                    DestroyMeshObjects();
                m_Managed = true;
                return;
            }
            if (m_Managed && batchManager != null)
                batchManager.RemoveSprite(this);
            batchManager = null;
            m_Managed = false;
            if (!(m_SpriteMesh is StandaloneSpriteMesh))
                CreateStandaloneMesh();
        }
    }

    // Sets the stored flag without the switch; the settings mirror uses it to replay a change made in the tools.
    public void RestoreManagedFlag(bool value)
    {
        m_Managed = value;
    }

    public ISpriteQuadMesh spriteMesh
    {
        get { return m_SpriteMesh; }
        set
        {
            m_SpriteMesh = value;
            if (value == null)
                return;
            if (value.sprite != this)
                value.sprite = this;
            BatchedSpriteMesh slot = value as BatchedSpriteMesh;
            if (m_Managed && slot != null)
                batchManager = slot.manager;
        }
    }

    // Whether the batch manager holds a slot for this sprite; the manager sets and clears it.
    public bool addedToManager
    {
        get { return m_AddedToManager; }
        set { m_AddedToManager = value; }
    }

    public virtual void Awake()
    {
        screenSize = Vector2.zero;
        isClone = name.EndsWith(kCloneMarker);
        if (m_Managed)
        {
            if (batchManager != null)
                batchManager.AddSprite(this);
            else
                Debug.LogError("Sprite \"" + name + "\" is set to be batched but names no batch manager");
            return;
        }
        MeshFilter filter = (MeshFilter)GetComponent(typeof(MeshFilter));
        if (filter != null)
        {
            meshAtAwake = filter.sharedMesh;
            filter.sharedMesh = null;
        }
        CreateStandaloneMesh();
    }

    public virtual void Start()
    {
        m_Started = true;
        if (!m_Managed)
        {
            if (Application.isPlaying)
            {
                if (!isClone && meshAtAwake != null)
                    Destroy(meshAtAwake);
                meshAtAwake = null;
            }
        }
        else if (m_SpriteMesh != null)
            RefreshMeshObject();
        if (persistent)
        {
            DontDestroyOnLoad(gameObject);
            KeepOwnMeshAcrossLoads();
        }
        previousUVs = frameInfo.uvs;
        if (m_SpriteMesh == null && !m_Managed)
            CreateStandaloneMesh();
        if (m_SpriteMesh != null && m_SpriteMesh.texture != null)
            SetTextureTexels(m_SpriteMesh.texture);
        if (viewCamera == null)
            viewCamera = Camera.main;
        SetCamera(viewCamera);
        if (m_Clipped)
            UpdateUVs();
        if (hiddenAtStart)
            Hide(true);
    }

    private void KeepOwnMeshAcrossLoads()
    {
        StandaloneSpriteMesh standalone = m_SpriteMesh as StandaloneSpriteMesh;
        if (standalone != null && standalone.mesh != null)
            DontDestroyOnLoad(standalone.mesh);
    }

    // Re-applies persistence and the texture size, then has the mesh object upload everything again.
    public virtual void RefreshMeshObject()
    {
        if (m_SpriteMesh == null)
            return;
        if (persistent && !m_Managed)
            KeepOwnMeshAcrossLoads();
        if (m_SpriteMesh.texture != null)
            SetTextureTexels(m_SpriteMesh.texture);
        m_SpriteMesh.Init();
    }

    public virtual void OnDisable()
    {
        if (m_Managed && batchManager != null)
        {
            savedBatchManager = batchManager;
            batchManager.RemoveSprite(this);
        }
    }

    public virtual void OnEnable()
    {
        if (m_Managed && batchManager != null && m_Started)
            batchManager.AddSprite(this);
        else if (savedBatchManager != null)
            savedBatchManager.AddSprite(this);
    }

    public virtual void OnDestroy()
    {
        deleted = true;
        StandaloneSpriteMesh standalone = m_SpriteMesh as StandaloneSpriteMesh;
        if (m_Managed || !Application.isPlaying || standalone == null || standalone.mesh == null)
            return;
        Destroy(standalone.mesh);
        standalone.mesh = null;
    }

    public void DestroyMeshObjects()
    {
        if (m_SpriteMesh != null)
            m_SpriteMesh.sprite = null;
        m_SpriteMesh = null;
        if (renderer != null)
            DestroyImmediate(renderer);
        Component filter = GetComponent(typeof(MeshFilter));
        if (filter != null)
            DestroyImmediate(filter);
    }

    public void CreateStandaloneMesh()
    {
        // Binding the sprite finds or adds the MeshFilter and MeshRenderer.
        m_SpriteMesh = new StandaloneSpriteMesh();
        m_SpriteMesh.sprite = this;
    }

    public virtual void Clear()
    {
        SetColor(Color.white);
        offset = Vector3.zero;
    }

    // Takes another sprite's material, camera, geometry settings and colour.
    public virtual void Copy(SpriteRoot s)
    {
        CopyMaterial(s);
        drawLayer = s.drawLayer;
        if (s.viewCamera != null)
            SetCamera(s.viewCamera);
        if (viewCamera == null)
            viewCamera = Camera.main;
        TakeTextureSize();
        plane = s.plane;
        winding = s.winding;
        offset = s.offset;
        anchor = s.anchor;
        uvPixelOffset = s.uvPixelOffset;
        autoResize = s.autoResize;
        pixelPerfect = s.pixelPerfect;
        uvRect = s.uvRect;
        scaleFactor = s.scaleFactor;
        topLeftOffset = s.topLeftOffset;
        bottomRightOffset = s.bottomRightOffset;
        width = s.width;
        height = s.height;
        SetColor(s.color);
    }

    private void CopyMaterial(SpriteRoot s)
    {
        if (m_Managed)
            return;
        StandaloneSpriteMesh standalone = m_SpriteMesh as StandaloneSpriteMesh;
        if (standalone != null && s.m_SpriteMesh != null)
            standalone.material = s.m_SpriteMesh.material;
        else if (!s.m_Managed && renderer != null && s.renderer != null)
            renderer.sharedMaterial = s.renderer.sharedMaterial;
    }

    private void TakeTextureSize()
    {
        if (m_SpriteMesh == null)
            return;
        StandaloneSpriteMesh standalone = m_SpriteMesh as StandaloneSpriteMesh;
        if (m_SpriteMesh.texture == null && !m_Managed && standalone != null && renderer != null)
            standalone.material = renderer.sharedMaterial;
        if (m_SpriteMesh.texture != null)
            SetTextureTexels(m_SpriteMesh.texture);
    }

    public virtual void SetColor(Color c)
    {
        color = c;
        if (m_SpriteMesh != null)
            m_SpriteMesh.UpdateColors(c);
    }

    public virtual void Hide(bool hide)
    {
        if (m_SpriteMesh != null)
            m_SpriteMesh.Hide(hide);
        hidden = hide;
    }

    // Draw order in the batch; a sprite with a mesh of its own ignores it.
    public void SetDrawLayer(int layer)
    {
        BatchedSpriteMesh slot = m_SpriteMesh as BatchedSpriteMesh;
        if (!m_Managed || slot == null)
            return;
        drawLayer = layer;
        slot.drawLayer = layer;
        if (batchManager != null)
            batchManager.SortByDrawLayer();
    }

    // Takes the camera's screen size and the world size of one of its pixels at the sprite's distance, which
    // pixel-perfect sizing needs. Nothing happens before the sprite has started. In the editing tools the size is
    // taken only from a camera that has a real viewport.
    public virtual void SetCamera(Camera c)
    {
        if (c == null || !m_Started)
            return;
        bool playing = Application.isPlaying;
        if (playing)
            TakeScreenSize(c);
        else
        {
            if ((screenSize.x == 0 || c != viewCamera) && c.pixelHeight > 100)
                TakeScreenSize(c);
            if (screenSize.x == 0)
                return;
        }
        UpdateScreenPosition();
        pixelWorldSize = ScreenPlacement.PixelWorldSize(c, transform.position);
        if (playing || !hiddenAtStart)
            CalcSize();
    }

    private void TakeScreenSize(Camera c)
    {
        viewCamera = c;
        screenSize = new Vector2(c.pixelWidth, c.pixelHeight);
    }

    // Places the object at p: x and y in screen pixels measured from the edges screenPlacement names (or the
    // object's current screen position for None), z the distance from the camera.
    public void SetScreenPosition(Vector3 p)
    {
        if (viewCamera == null)
        {
            Debug.LogError("Sprite \"" + name + "\" is placed on the screen but has no camera");
            return;
        }
        screenPlaced = true;
        screenPosition = p;
        Vector2 screenPoint = screenPlacement.ScreenPoint(p, viewCamera.WorldToScreenPoint(transform.position), screenSize);
        transform.position = viewCamera.ScreenToWorldPoint(new Vector3(screenPoint.x, screenPoint.y, p.z));
    }

    public void SetScreenPosition(float x, float y, float z)
    {
        SetScreenPosition(new Vector3(x, y, z));
    }

    public void UpdateScreenPosition()
    {
        if (screenPlaced)
            SetScreenPosition(screenPosition);
    }

    // While a scene is edited (not playing), re-applies the settings that changed since the last check.
    public virtual void EditorUpdate()
    {
        if (Application.isPlaying)
            return;
        if (screenSize.x == 0 || screenSize.y == 0)
            Start();
        if (mirror == null)
        {
            mirror = MakeMirror();
            mirror.Mirror(this);
        }
        mirror.Validate(this);
        if (!mirror.DidChange(this))
            return;
        RefreshMeshObject();
        mirror.Mirror(this);
    }

    public virtual void EditorDraw()
    {
        EditorUpdate();
    }
}
