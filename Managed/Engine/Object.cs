using System;
using System.Runtime.CompilerServices;
using System.Runtime.InteropServices;

namespace OxbelEngine
{
    // Base of every managed wrapper of an engine object. The engine writes both fields: the instance ID and the
    // address of the engine object (zero once the object is destroyed). A wrapper outlives its object: a
    // destroyed object keeps its instance ID (and hash) and compares equal to null.
    [StructLayout(LayoutKind.Sequential)]
    public class Object
    {
        private int m_InstanceID;
        private IntPtr m_CachedPtr;

        public int GetInstanceID()
        {
            return m_InstanceID;
        }

        // Whether the wrapper holds its engine object's address: false once the object is destroyed (and for
        // a while for an asset the engine may unload), when only the engine can say where the object is.
        internal bool HasEngineObject
        {
            [MethodImpl(Inlining.Aggressive)]
            get { return m_CachedPtr != IntPtr.Zero; }
        }

        // The one definition of identity: null and destroyed objects are equal, live ones by instance ID.
        [MethodImpl(MethodImplOptions.InternalCall)]
        private static extern bool CompareBaseObjects(Object a, Object b);

        public override bool Equals(object other)
        {
            return CompareBaseObjects(this, other as Object);
        }

        public override int GetHashCode()
        {
            return GetInstanceID();
        }

        public static implicit operator bool(Object exists)
        {
            return !CompareBaseObjects(exists, null);
        }

        public static bool operator ==(Object x, Object y)
        {
            return CompareBaseObjects(x, y);
        }

        public static bool operator !=(Object x, Object y)
        {
            return !CompareBaseObjects(x, y);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        private static extern Object Internal_CloneSingle(Object data);

        private static Object Internal_InstantiateSingle(Object data, Vector3 pos, Quaternion rot)
        {
            return INTERNAL_CALL_Internal_InstantiateSingle(data, ref pos, ref rot);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        private static extern Object INTERNAL_CALL_Internal_InstantiateSingle(Object data, ref Vector3 pos,
                                                                              ref Quaternion rot);

        public static Object Instantiate(Object original, Vector3 position, Quaternion rotation)
        {
            CheckNullArgument(original, "The prefab you want to instantiate is null.");
            return Internal_InstantiateSingle(original, position, rotation);
        }

        public static Object Instantiate(Object original)
        {
            CheckNullArgument(original, "The thing you want to instantiate is null.");
            return Internal_CloneSingle(original);
        }

        // A plain reference test: a destroyed object passes and the internal call reports it.
        private static void CheckNullArgument(object arg, string message)
        {
            if (arg == null)
                throw new ArgumentException(message);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void Destroy(Object obj, float t);

        public static void Destroy(Object obj)
        {
            Destroy(obj, 0.0F);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void DestroyImmediate(Object obj, bool allowDestroyingAssets);

        public static void DestroyImmediate(Object obj)
        {
            DestroyImmediate(obj, false);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern Object[] FindObjectsOfType(Type type);

        public static Object FindObjectOfType(Type type)
        {
            Object[] objects = FindObjectsOfType(type);
            return objects.Length > 0 ? objects[0] : null;
        }

        public extern string name
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void DontDestroyOnLoad(Object target);

        // "name (type)", or "null" for a destroyed object.
        [MethodImpl(MethodImplOptions.InternalCall)]
        private static extern string ToString(Object obj);

        public override string ToString()
        {
            return ToString(this);
        }
    }

    // A data object of a script class, not attached to a game object.
    public class ScriptableObject : Object
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern ScriptableObject();
    }

    // Base of the images the renderer samples: 2D textures, cube maps and render textures.
    public class Texture : Object
    {
        public virtual int width
        {
            get { return Internal_GetWidth(this); }
        }

        public virtual int height
        {
            get { return Internal_GetHeight(this); }
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        private static extern int Internal_GetWidth(Texture mono);

        [MethodImpl(MethodImplOptions.InternalCall)]
        private static extern int Internal_GetHeight(Texture mono);
    }

    // Pixel layouts of textures; the numbers are the engine's.
    public enum TextureFormat
    {
        Alpha8 = 1,
        ARGB4444 = 2,
        RGB24 = 3,
        RGBA32 = 4,
        ARGB32 = 5,
        RGB565 = 7,
        DXT1 = 10,
        DXT5 = 12,
        PVRTC_RGB2 = 30,
        PVRTC_RGBA2 = 31,
        PVRTC_RGB4 = 32,
        PVRTC_RGBA4 = 33,
        ETC_RGB4 = 34,
    }

    // A texture with its pixels in memory. Scripts write pixels into the copy in memory (rows from the bottom up);
    // Apply uploads them. Only Alpha8, RGB24, RGBA32 and ARGB32 textures take pixels.
    public class Texture2D : Texture
    {
        // Raises OxbelException for a size outside 0..10000 or an unknown format.
        public Texture2D(int width, int height, TextureFormat format, bool mipmap)
        {
            Internal_Create(this, width, height, (int)format, mipmap);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        private static extern void Internal_Create(Texture2D mono, int width, int height, int format, bool mipmap);

        public void SetPixels(Color[] colors)
        {
            SetPixels(colors, 0);
        }

        // The whole mip level, row by row from the bottom.
        public void SetPixels(Color[] colors, int miplevel)
        {
            int w = width >> miplevel;
            if (w < 1)
                w = 1;
            int h = height >> miplevel;
            if (h < 1)
                h = 1;
            SetPixels(0, 0, w, h, colors, miplevel);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern void SetPixels(int x, int y, int blockWidth, int blockHeight, Color[] colors, int miplevel);

        // Rebuilds the mip levels from the largest one and uploads.
        public void Apply()
        {
            Apply(true, false);
        }

        // makeNoLongerReadable drops the copy in memory once uploaded; pixels can no longer be set afterwards.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern void Apply(bool updateMipmaps, bool makeNoLongerReadable);

        // Copies a rectangle of what was drawn last (pixels from the bottom left of the render target) into the
        // pixels at destX, destY; Apply uploads them.
        public void ReadPixels(Rect source, int destX, int destY)
        {
            INTERNAL_CALL_ReadPixels(this, ref source, destX, destY);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        private static extern void INTERNAL_CALL_ReadPixels(Texture2D self, ref Rect source, int destX, int destY);

        // The largest mip level as the bytes of a PNG file; null for compressed textures.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern byte[] EncodeToPNG();
    }

    // How a surface is drawn: a shader with its colours and textures by property name.
    public class Material : Object
    {
        public Color color
        {
            get { return GetColor("_Color"); }
            set { SetColor("_Color", value); }
        }

        public Texture mainTexture
        {
            get { return GetTexture("_MainTex"); }
            set { SetTexture("_MainTex", value); }
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern Color GetColor(string propertyName);

        public void SetColor(string propertyName, Color color)
        {
            INTERNAL_CALL_SetColor(this, propertyName, ref color);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        private static extern void INTERNAL_CALL_SetColor(Material self, string propertyName, ref Color color);

        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern Texture GetTexture(string propertyName);

        // Null removes the texture.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern void SetTexture(string propertyName, Texture texture);
    }

    public class RenderTexture : Texture
    {
    }

    // Geometry that scripts can build: vertices with optional texture coordinates, colours and skin weights, and
    // triangles as index triples into the vertices (at most 65535 vertices). Setting refused arrays (a length
    // other than the vertices', indices outside them) is reported and changes nothing.
    public sealed class Mesh : Object
    {
        public Mesh()
        {
            Internal_Create(this);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        private static extern void Internal_Create(Mesh mono);

        // Removes every vertex, channel, triangle and skin weight.
        public void Clear()
        {
            INTERNAL_CALL_Clear(this);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        private static extern void INTERNAL_CALL_Clear(Mesh self);

        // A copy; changing the array changes nothing until it is set again.
        public extern Vector3[] vertices
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }

        // Null or empty removes the channel.
        public extern Vector2[] uv
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }

        public extern Color[] colors
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }

        public void RecalculateBounds()
        {
            INTERNAL_CALL_RecalculateBounds(this);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        private static extern void INTERNAL_CALL_RecalculateBounds(Mesh self);

        public void RecalculateNormals()
        {
            INTERNAL_CALL_RecalculateNormals(this);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        private static extern void INTERNAL_CALL_RecalculateNormals(Mesh self);

        // Makes the mesh one list of triangles.
        public extern int[] triangles
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }

        public extern BoneWeight[] boneWeights
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }

        public extern Matrix4x4[] bindposes
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }
    }

    public class AnimationClip : Object
    {
    }
}
