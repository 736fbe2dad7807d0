using System;
using OxbelEngine;
using Object = OxbelEngine.Object;

// Drives textures and the screen from a script; each probe answers with a text that the C++ tests compare, or
// hands back what it made for the tests to look into.
public static class GraphicsProbe
{
    private static string Raise(Action action)
    {
        try
        {
            action();
            return "no exception";
        }
        catch (Exception e)
        {
            return e.GetType().Name + ":" + e.Message;
        }
    }

    private static Color[] Fill(Color color, int count)
    {
        Color[] colors = new Color[count];
        for (int i = 0; i < count; ++i)
            colors[i] = color;
        return colors;
    }

    // A 4 x 2 RGBA32 texture with mip maps: red everywhere, its bottom-left pixel green, mip levels rebuilt.
    public static Texture2D Paint()
    {
        Texture2D texture = new Texture2D(4, 2, TextureFormat.RGBA32, true);
        texture.SetPixels(Fill(new Color(1, 0, 0, 1), 8));
        texture.SetPixels(0, 0, 1, 1, Fill(new Color(0, 1, 0, 1), 1), 0);
        texture.Apply();
        // Level 2 is 1 x 1: written after the rebuild, kept by an upload without one.
        texture.SetPixels(Fill(new Color(0, 0, 1, 1), 1), 2);
        texture.Apply(false, false);
        return texture;
    }

    // Switches the emission of the game object's particle emitter.
    public static void Emit(GameObject effect, bool on)
    {
        effect.particleEmitter.emit = on;
    }

    public static string Sizes()
    {
        Texture2D texture = new Texture2D(5, 3, TextureFormat.RGB24, false);
        Texture asBase = texture;
        string result = texture.width + "x" + texture.height + "|" + asBase.width + "|" + Screen.width + "x" +
                        Screen.height;
        Object.DestroyImmediate(texture);
        return result;
    }

    public static string Refusals()
    {
        int before = Object.FindObjectsOfType(typeof(Texture2D)).Length;
        string tooWide = Raise(delegate { new Texture2D(10001, 4, TextureFormat.RGBA32, false); });
        string badFormat = Raise(delegate { new Texture2D(4, 4, (TextureFormat)13, false); });
        int after = Object.FindObjectsOfType(typeof(Texture2D)).Length;
        Texture2D texture = new Texture2D(2, 2, TextureFormat.ARGB32, false);
        texture.name = "Sealed";
        texture.Apply(false, true);
        string result = tooWide + "|" + badFormat + "|" + (after - before) + "|" +
                        Raise(delegate { texture.SetPixels(Fill(Color.white, 4)); }) + "|" +
                        Raise(delegate { texture.Apply(); });
        Object.DestroyImmediate(texture);
        return result;
    }

    // Compressed textures upload as they are: asking for new mip levels rebuilds nothing.
    public static string ApplyCompressed()
    {
        Texture2D texture = new Texture2D(4, 4, TextureFormat.DXT1, true);
        texture.Apply(true, false);
        Object.DestroyImmediate(texture);
        return "applied";
    }

    private static string F(float value)
    {
        return value.ToString("0.###", System.Globalization.CultureInfo.InvariantCulture);
    }

    private static string V(Vector3 v)
    {
        return F(v.x) + "," + F(v.y) + "," + F(v.z);
    }

    // A unit quad in the XY plane, facing -z, with coordinates, colours and two triangles.
    public static Mesh BuildQuad()
    {
        Mesh mesh = new Mesh();
        mesh.vertices = new Vector3[] { new Vector3(0, 0, 0), new Vector3(0, 1, 0), new Vector3(1, 1, 0),
                                        new Vector3(1, 0, 0) };
        mesh.uv = new Vector2[] { new Vector2(0, 0), new Vector2(0, 1), new Vector2(1, 1), new Vector2(1, 0) };
        mesh.colors = Fill(new Color(1, 0.5f, 0, 1), 4);
        mesh.triangles = new int[] { 0, 1, 2, 0, 2, 3 };
        mesh.RecalculateNormals();
        mesh.RecalculateBounds();
        return mesh;
    }

    // Each refused edit leaves the mesh as it was; the vertex count shows what the mesh kept.
    public static string MeshRefusals()
    {
        Mesh mesh = BuildQuad();
        Vector3[] most = new Vector3[65535];
        mesh.vertices = most;
        string kept = mesh.vertices.Length.ToString();
        mesh.vertices = new Vector3[65536];
        kept += "|" + mesh.vertices.Length;
        mesh.vertices = new Vector3[4];
        mesh.uv = new Vector2[3];
        mesh.colors = new Color[5];
        mesh.triangles = new int[] { 0, 1, 4 };
        mesh.triangles = new int[] { 0, -1, 2 };
        mesh.boneWeights = new BoneWeight[3];
        mesh.bindposes = new Matrix4x4[] { Matrix4x4.identity, Matrix4x4.identity };
        string result = kept + "|" + Raise(delegate { mesh.vertices = null; }) + "|" + mesh.vertices.Length;
        mesh.Clear();
        result += "|" + mesh.vertices.Length;
        Object.DestroyImmediate(mesh);
        return result;
    }

    // Two bind poses; the last vertex follows the given bone.
    public static Mesh Skin(int bone)
    {
        Mesh mesh = BuildQuad();
        mesh.bindposes = new Matrix4x4[] { Matrix4x4.identity, Matrix4x4.identity };
        BoneWeight[] weights = new BoneWeight[4];
        weights[3].boneIndex0 = bone;
        weights[3].weight0 = 1;
        mesh.boneWeights = weights;
        return mesh;
    }

    // The camera at the origin of its game object; one world unit in front of it is the viewport's centre.
    // A skinned mesh renderer given a script-made mesh and two bones; null when the mesh does not read back.
    public static SkinnedMeshRenderer SkinnedArm()
    {
        SkinnedMeshRenderer renderer = new GameObject("Arm").AddComponent<SkinnedMeshRenderer>();
        Mesh mesh = new Mesh();
        renderer.sharedMesh = mesh;
        renderer.bones = new Transform[] { new GameObject("Lower").transform, null, new GameObject("Upper").transform };
        return renderer.sharedMesh == mesh ? renderer : null;
    }

    public static string CameraConversions(Camera camera)
    {
        Ray ray = camera.ScreenPointToRay(new Vector3(camera.pixelWidth / 2, camera.pixelHeight / 2, 0));
        Vector3 screen = camera.WorldToScreenPoint(new Vector3(0, 0, 10));
        return F(camera.pixelWidth) + "x" + F(camera.pixelHeight) + "|" + V(screen) + "|" +
               V(camera.ScreenToWorldPoint(screen)) + "|" + V(ray.direction) + "|" + F(ray.origin.x) + "," +
               F(ray.origin.y) + "|" + (Camera.main == camera) + "|" + (Camera.mainCamera == camera);
    }

    public static string OrthographicSize(Camera camera)
    {
        camera.orthographicSize = 2;
        return V(camera.WorldToScreenPoint(new Vector3(1, 0, 5)));
    }

    public static string MainCamera()
    {
        return (Camera.main == null) + "|" + (Camera.mainCamera == null);
    }
    private static string C(Color c)
    {
        return F(c.r) + "," + F(c.g) + "," + F(c.b) + "," + F(c.a);
    }

    // Colours of a light and a material, and the material's textures by name (unknown names give nothing).
    public static string Colours(Light light, Material material, Texture2D texture)
    {
        light.color = new Color(0.25F, 0.5F, 0.75F, 1);
        material.SetColor("_Color", new Color(0, 1, 0, 0.5F));
        string colours = C(light.color) + "|" + C(material.color) + "|" + C(material.GetColor("_NoSuchColour"));
        material.color = Color.white;
        material.mainTexture = texture;
        string textures = (material.mainTexture == texture) + "," + (material.GetTexture("_NoSuchTexture") == null);
        material.mainTexture = null;
        return colours + "|" + C(material.GetColor("_Color")) + "|" + textures + "," + (material.mainTexture == null);
    }

    // A filter's mesh, and a renderer's slots: its own copies made once, shared ones as assigned.
    public static string Renderers(MeshRenderer renderer, Material shared)
    {
        MeshFilter filter = (MeshFilter)renderer.GetComponent(typeof(MeshFilter));
        Mesh mesh = BuildQuad();
        filter.sharedMesh = mesh;
        string meshes = (filter.sharedMesh == mesh).ToString();
        renderer.sharedMaterial = shared;
        string slots = (renderer.sharedMaterial == shared).ToString();
        Material own = renderer.material;
        slots += "," + (own == renderer.material) + "," + (own != shared) + "," + (renderer.sharedMaterial == own) +
                 "," + own.name;
        Material[] all = renderer.materials;
        string list = all.Length + "," + (all[0] == own);
        renderer.material = shared;
        list += "," + (renderer.sharedMaterial == shared);
        renderer.enabled = false;
        string enabled = renderer.enabled.ToString();
        Bounds hidden = renderer.bounds;
        renderer.enabled = true;
        enabled += "," + renderer.enabled;
        return meshes + "|" + slots + "|" + list + "|" + enabled + "|" + V(renderer.bounds.center) + "," +
               V(renderer.bounds.extents) + "|" + V(hidden.center) + "," + V(hidden.extents);
    }

    public static string Screenshot(string name)
    {
        Application.CaptureScreenshot(name);
        return "asked";
    }
    // A red 4 x 4 texture, given the bottom-left 2 x 2 pixels of the render target at (1, 1) and the whole target
    // at (3, 3), where only one pixel fits.
    public static Texture2D ReadBack()
    {
        Texture2D texture = new Texture2D(4, 4, TextureFormat.RGBA32, false);
        texture.SetPixels(Fill(new Color(1, 0, 0, 1), 16));
        texture.ReadPixels(new Rect(0, 0, 2, 2), 1, 1);
        texture.ReadPixels(new Rect(0, 0, 8, 8), 3, 3);
        return texture;
    }

    public static byte[] EncodePainted()
    {
        Texture2D texture = Paint();
        byte[] png = texture.EncodeToPNG();
        Object.DestroyImmediate(texture);
        return png;
    }

    public static string EncodeCompressed()
    {
        Texture2D texture = new Texture2D(4, 4, TextureFormat.DXT1, false);
        string result = (texture.EncodeToPNG() == null).ToString();
        Object.DestroyImmediate(texture);
        return result;
    }
}
