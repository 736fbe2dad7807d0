using System;
using System.Runtime.CompilerServices;

namespace OxbelEngine
{
    // A write the preference store refused.
    public sealed class PlayerPrefsException : Exception
    {
        public PlayerPrefsException(string error) : base(error)
        {
        }
    }

    // Values kept between runs in the player's preference file.
    public sealed class PlayerPrefs
    {
        private const string kRefused = "Could not store preference value";

        [MethodImpl(MethodImplOptions.InternalCall)]
        private static extern bool TrySetInt(string key, int value);

        [MethodImpl(MethodImplOptions.InternalCall)]
        private static extern bool TrySetSetString(string key, string value);

        public static void SetInt(string key, int value)
        {
            if (!TrySetInt(key, value))
                throw new PlayerPrefsException(kRefused);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern int GetInt(string key, int defaultValue);

        public static int GetInt(string key)
        {
            return GetInt(key, 0);
        }

        public static void SetString(string key, string value)
        {
            if (!TrySetSetString(key, value))
                throw new PlayerPrefsException(kRefused);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern string GetString(string key, string defaultValue);

        public static string GetString(string key)
        {
            return GetString(key, "");
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern bool HasKey(string key);

        // Writes the preferences to storage now instead of when the player loses focus or quits. The file is
        // replaced whole; false when the write failed (reported), which leaves the file as it was.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern bool Save();
    }

    // Objects the data folder lists under resource paths.
    public sealed class Resources
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern Object[] FindObjectsOfTypeAll(Type type);

        // A null type raises NullReferenceException.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern Object Load(string path, Type systemTypeInstance);

        public static Object Load(string path)
        {
            return Load(path, typeof(Object));
        }
    }

    // A text asset of the data folder.
    public class TextAsset : Object
    {
        public extern string text
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        public override string ToString()
        {
            return text;
        }
    }

    // Routes the class library's console output into the engine's log.
    public sealed class ClassLibrarySetup
    {
        public static void Init()
        {
            OxbelLogWriter.Init();
        }
    }
}
