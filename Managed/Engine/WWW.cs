using System;
using System.Collections;
using System.Runtime.CompilerServices;
using System.Runtime.InteropServices;

namespace OxbelEngine
{
    // A web request; the engine's request is released by Dispose or, failing that, by the finalizer.
    [StructLayout(LayoutKind.Sequential)]
    public sealed class WWW : IDisposable
    {
        internal IntPtr m_Ptr;

        public WWW(string url) : this(url, null, null)
        {
        }

        public WWW(string url, byte[] postData, Hashtable headers)
        {
            InitWWW(url, postData, FlattenedHeadersFrom(headers));
        }

        // Key, value, key, value ... in the table's own order; null for no table.
        private static string[] FlattenedHeadersFrom(Hashtable headers)
        {
            if (headers == null)
                return null;
            string[] flat = new string[headers.Count * 2];
            int i = 0;
            IDictionaryEnumerator entry = headers.GetEnumerator();
            try
            {
                while (entry.MoveNext())
                {
                    flat[i++] = entry.Key.ToString();
                    flat[i++] = entry.Value.ToString();
                }
            }
            finally
            {
                IDisposable disposable = entry as IDisposable;
                if (disposable != null)
                    disposable.Dispose();
            }
            return flat;
        }

        public void Dispose()
        {
            DestroyWWW(true);
        }

        ~WWW()
        {
            DestroyWWW(false);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        private extern void DestroyWWW(bool cancel);

        [MethodImpl(MethodImplOptions.InternalCall)]
        private extern void InitWWW(string url, byte[] postData, string[] iHeaders);

        public extern string error
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        // The downloaded image; the same texture every time. Before the download is done it shows the 8x8 error
        // picture, and again when the data is no PNG or JPEG image.
        public extern Texture2D texture
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }
    }
}
