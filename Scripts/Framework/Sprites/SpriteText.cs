using System.Collections.Generic;
using System.Text;
using OxbelEngine;

// Shows a string as one mesh of glyph quads cut from a bitmap font; the renderer's material holds the font
// texture. The text is kept in three forms: as given, without colour tags (plain) and as displayed (masked in
// password mode, with the word wrap's line breaks). SpriteTextMarkup.cs turns the first into the others,
// SpriteTextLayout.cs lays the display string out into the mesh; this file holds the settings, the start-up and
// the sizing that ties world units to font texels and screen pixels. Every setter applies at once.
public partial class SpriteText : MonoBehaviour
{
    public enum TEXT_ANCHOR
    {
        UPPER_LEFT = 0,
        UPPER_CENTER = 1,
        UPPER_RIGHT = 2,
        MIDDLE_LEFT = 3,
        MIDDLE_CENTER = 4,
        MIDDLE_RIGHT = 5,
        LOWER_LEFT = 6,
        LOWER_CENTER = 7,
        LOWER_RIGHT = 8,
    }

    public enum TEXT_ALIGNMENT
    {
        LEFT = 0,
        CENTER = 1,
        RIGHT = 2,
    }

    // The engine's suffix for copied objects: such a text shares the mesh of the one it was copied from.
    private const string kCloneMarker = "(Clone)";

    public string text = "Hello World";
    // The font description; FontStore turns it into fontData.
    public TextAsset font;
    // In password mode every shown character but line breaks becomes the first character of this.
    public string maskChar = kDefaultMask;
    public ScreenPlacement screenRelativeTo = new ScreenPlacement();
    // Depth of the text plane in local space.
    public float depthOffset;
    // World height of a line of glyph cells.
    public float characterSize = 1.0F;
    // Line distance as a multiple of the font's line height.
    public float lineSpacing = 1.1F;
    public TEXT_ANCHOR anchor = TEXT_ANCHOR.UPPER_LEFT;
    public TEXT_ALIGNMENT alignment = TEXT_ALIGNMENT.LEFT;
    public int tabSize = 4;
    public Color color = Color.white;
    // One font texel covers one screen pixel; characterSize follows the camera.
    public bool matchScreenPixels;
    // World units; lines wrap only when it is greater than 0.
    public float wrapWidth;
    public bool dropMissingGlyphs = true;
    public bool useColorTags = true;
    public bool password;
    // The stored screen position is applied again whenever a camera is set.
    public bool keepScreenPosition;
    // x and y in screen pixels measured as screenRelativeTo says, z the distance from the camera.
    public Vector3 screenPos = new Vector3(0, 0, 1);
    public Camera renderCamera;
    public bool persistent;
    public bool hidden;

    // Run-time state.
    protected string tabString = "    ";
    protected IUIObject parent;
    protected BitmapFontData fontData;
    protected SpriteStateSnapshot mirror;
    // The mesh the object's filter held when the text woke, and the text's own.
    protected Mesh oldMesh;
    protected Mesh mesh;
    protected MeshRenderer meshRenderer;
    protected MeshFilter meshFilter;
    protected Texture texture;
    protected float lineSpacingWorld;
    protected bool isClone;
    protected bool started;
    protected Vector2 screenSize;
    // Font texture size in texels.
    protected Vector2 textureSize;
    protected float worldUnitsPerScreenPixel;
    protected float worldUnitsPerTexel;
    // The whole font texture in world units.
    protected Vector2 textureWorldSize;

    public virtual void Awake()
    {
        isClone = name.EndsWith(kCloneMarker);
        meshFilter = (MeshFilter)GetComponent(typeof(MeshFilter));
        meshRenderer = (MeshRenderer)GetComponent(typeof(MeshRenderer));
        if (meshFilter != null)
        {
            oldMesh = meshFilter.sharedMesh;
            meshFilter.sharedMesh = null;
        }
        Material material = meshRenderer != null ? meshRenderer.sharedMaterial : null;
        if (material != null)
            texture = material.mainTexture;
        else if (Application.isPlaying)
            Debug.LogWarning("Sprite text \"" + name + "\" has no material to take its font texture from");
        Init();
    }

    // Resolves the font (the UI input manager's default when none is named), makes the mesh and processes the
    // text; the mesh is built at Start.
    public virtual void Init()
    {
        if (font == null && UIInputManager.Exists)
            font = UIInputManager.instance.defaultFont;
        if (font != null)
        {
            fontData = FontStore.GetFont(font);
            if (fontData == null)
                Debug.LogWarning("Sprite text \"" + name + "\": the font \"" + font.name + "\" could not be read");
        }
        else if (Application.isPlaying)
            Debug.LogWarning("Sprite text \"" + name + "\" names no font");
        if (mesh == null)
        {
            mesh = new Mesh();
            if (meshFilter != null)
                meshFilter.sharedMesh = mesh;
        }
        if (persistent)
            KeepAcrossLevels(true);
        if (texture != null)
            SetTextureSize(texture);
        tabString = new string(' ', Mathf.Max(0, tabSize));
        ParseText(text);
    }

    public virtual void Start()
    {
        started = true;
        if (!isClone && Application.isPlaying && oldMesh != null)
            Destroy(oldMesh);
        oldMesh = null;
        if (renderCamera == null)
            renderCamera = DefaultCamera();
        UseCamera(renderCamera);
        RebuildMesh();
    }

    // The UI input manager's first UI camera, else the main camera.
    private static Camera DefaultCamera()
    {
        if (UIInputManager.Exists)
        {
            UICameraSetting[] cameras = UIInputManager.instance.pointerCameras;
            if (cameras != null && cameras.Length > 0 && cameras[0] != null && cameras[0].camera != null)
                return cameras[0].camera;
        }
        return Camera.main;
    }

    public virtual void OnDestroy()
    {
        CancelAnimations();
        ReleaseMesh();
    }

    // Destroys the text's mesh while playing; owning controls call it when they drop their text.
    public void ReleaseMesh()
    {
        if (!Application.isPlaying || mesh == null)
            return;
        Destroy(mesh);
        mesh = null;
    }

    // Stops the UI animations running on the text and its object.
    public virtual void CancelAnimations()
    {
        if (!Application.isPlaying || !VuAnimationPump.IsCreated)
            return;
        VuAnimationPump.SharedPump.StopAllOf(gameObject);
        VuAnimationPump.SharedPump.StopAllOf(this);
    }

    // Before the font is known the text is only kept: Init lays it out.
    public void SetText(string value)
    {
        if (fontData == null)
        {
            text = value;
            return;
        }
        textChanged = true;
        if (dropMissingGlyphs && value != null)
            value = fontData.RemoveUnsupportedCharacters(value);
        ParseText(value);
        RebuildMesh();
    }

    public string Text
    {
        get { return text; }
        set { SetText(value); }
    }

    public string TaglessText
    {
        get { return plainText; }
    }

    public string WrappedText
    {
        get { return displayString; }
    }

    public void Refresh()
    {
        textChanged = true;
        ParseText(text);
        RebuildMesh();
    }

    // Tags are parsed again against the new base colour.
    public void SetColor(Color c)
    {
        color = c;
        SetText(text);
    }

    // Leaves screen-pixel mode.
    public void SetCharacterSize(float size)
    {
        if (fontData == null)
            return;
        matchScreenPixels = false;
        characterSize = size;
        SetTextureSize((int)textureSize.x, (int)textureSize.y);
        lineSpacingWorld = lineSpacing * fontData.lineHeight * worldUnitsPerTexel;
        Refresh();
    }

    public void SetLineSpacing(float spacing)
    {
        lineSpacing = spacing;
        if (fontData == null)
            return;
        lineSpacingWorld = lineSpacing * fontData.lineHeight * worldUnitsPerTexel;
        Refresh();
    }

    public void SetFont(TextAsset fontDef, Material material)
    {
        font = fontDef;
        SetFont(FontStore.GetFont(fontDef), material);
    }

    public void SetFont(BitmapFontData newFont, Material material)
    {
        fontData = newFont;
        if (meshRenderer != null)
            meshRenderer.sharedMaterial = material;
        texture = material != null ? material.mainTexture : null;
        if (texture != null)
            SetTextureSize(texture);
        if (fontData == null)
            return;
        lineSpacingWorld = lineSpacing * fontData.lineHeight * worldUnitsPerTexel;
        ApplySizing();
        Refresh();
    }

    public void SetTextureSize(Texture t)
    {
        SetTextureSize(t.width, t.height);
    }

    // A font without a pixel size counts as one texel high rather than giving infinite sizes.
    public void SetTextureSize(int w, int h)
    {
        if (fontData == null)
            return;
        textureSize = new Vector2(w, h);
        worldUnitsPerTexel = characterSize / Mathf.Max(1, fontData.pixelSize);
        textureWorldSize = worldUnitsPerTexel * textureSize;
    }

    public void SetAnchor(TEXT_ANCHOR a)
    {
        anchor = a;
        Refresh();
    }

    public void SetAlignment(TEXT_ALIGNMENT a)
    {
        alignment = a;
        Refresh();
    }

    public virtual void SetHidden(bool hide)
    {
        hidden = hide;
        if (meshRenderer != null)
            meshRenderer.enabled = !hide;
    }

    public bool IsHidden()
    {
        return hidden;
    }

    // Only true acts: the text's object and mesh survive level loads from then on.
    public void KeepAcrossLevels(bool keep)
    {
        if (!keep)
            return;
        persistent = true;
        DontDestroyOnLoad(gameObject);
        if (mesh != null)
            DontDestroyOnLoad(mesh);
    }

    // Takes the camera's screen size and the world size of one of its pixels at the text's depth, then sizes
    // the text. Nothing happens before Start; in the editing tools only a camera with a real viewport counts.
    public void UseCamera(Camera c)
    {
        if (c == null || !started)
            return;
        if (Application.isPlaying)
            TakeScreenSize(c);
        else
        {
            if ((screenSize.x == 0 || c != renderCamera) && c.pixelHeight > 100)
                TakeScreenSize(c);
            if (screenSize.x == 0)
                return;
        }
        if (keepScreenPosition)
            PlaceOnScreen(screenPos);
        worldUnitsPerScreenPixel = ScreenPlacement.PixelWorldSize(c, transform.position);
        ApplySizing();
    }

    private void TakeScreenSize(Camera c)
    {
        screenSize = new Vector2(c.pixelWidth, c.pixelHeight);
        renderCamera = c;
    }

    // In screen-pixel mode one font texel becomes one screen pixel.
    public void ApplySizing()
    {
        if (fontData == null)
            return;
        if (matchScreenPixels)
        {
            characterSize = fontData.pixelSize * worldUnitsPerScreenPixel;
            worldUnitsPerTexel = worldUnitsPerScreenPixel;
            textureWorldSize = worldUnitsPerTexel * textureSize;
        }
        lineSpacingWorld = lineSpacing * fontData.lineHeight * worldUnitsPerTexel;
        RebuildMesh();
    }

    // Places the object at p: x and y in screen pixels from the edges screenRelativeTo names, z the distance
    // from the camera.
    public void PlaceOnScreen(Vector3 p)
    {
        if (renderCamera == null)
        {
            Debug.LogError("Sprite text \"" + name + "\" is placed on the screen but has no camera");
            return;
        }
        screenPos = p;
        Vector2 point = screenRelativeTo.ScreenPoint(p, renderCamera.WorldToScreenPoint(transform.position), screenSize);
        transform.position = renderCamera.ScreenToWorldPoint(new Vector3(point.x, point.y, p.z));
    }

    public void PlaceOnScreen(int x, int y, float depth)
    {
        PlaceOnScreen(new Vector3(x, y, depth));
    }

    public void RestoreScreenPlacement()
    {
        PlaceOnScreen(screenPos);
    }

    // The owning control; null for a free text.
    public IUIObject Parent
    {
        get { return parent; }
        set { parent = value; }
    }

    // Follows the owning control: its hidden state when it is a sprite, and its object's active flag.
    public void SyncWithParent()
    {
        SpriteRoot sprite = parent as SpriteRoot;
        if (sprite != null)
            SetHidden(sprite.IsHidden());
        Component owner = parent as Component;
        if (owner != null)
            gameObject.active = owner.gameObject.active;
    }

    public virtual void Copy(SpriteText other)
    {
        depthOffset = other.depthOffset;
        characterSize = other.characterSize;
        lineSpacing = other.lineSpacing;
        lineSpacingWorld = other.lineSpacingWorld;
        anchor = other.anchor;
        alignment = other.alignment;
        tabSize = other.tabSize;
        texture = other.texture;
        font = other.font;
        fontData = FontStore.GetFont(font);
        if (texture != null)
            SetTextureSize(texture);
        if (fontData != null)
            lineSpacingWorld = lineSpacing * fontData.lineHeight * worldUnitsPerTexel;
        color = other.color;
        ParseText(other.text);
        matchScreenPixels = other.matchScreenPixels;
        UseCamera(other.renderCamera);
        SetHidden(other.hidden);
    }

    // Editing tools only: re-applies the settings that changed since the last check.
    public virtual void CheckEditorChanges()
    {
        if (Application.isPlaying)
            return;
        if (screenSize.x == 0 || screenSize.y == 0)
            Start();
        if (mirror == null)
        {
            mirror = new SpriteStateSnapshot();
            mirror.Capture(this);
        }
        mirror.IsValid(this);
        if (!mirror.HasChanged(this))
            return;
        textChanged = true;
        Init();
        ApplySizing();
        mirror.Capture(this);
    }

    public virtual void OnDrawGizmos()
    {
        CheckEditorChanges();
    }

    // Font texels as UV units of the font texture; zero without a texture size.
    public Vector2 PixelSizeToUV(Vector2 size)
    {
        return TexelSpace.SizeToUV(size, textureSize);
    }

    public Vector2 PixelSizeToUV(int w, int h)
    {
        return PixelSizeToUV(new Vector2(w, h));
    }

    public Vector2 PixelPointToUV(Vector2 point)
    {
        return TexelSpace.PointToUV(point, textureSize);
    }

    public Vector2 PixelPointToUV(int x, int y)
    {
        return PixelPointToUV(new Vector2(x, y));
    }
}
