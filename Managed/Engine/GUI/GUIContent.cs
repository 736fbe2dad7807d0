using System;

namespace OxbelEngine
{
    // What a control shows: a text, an image, or both, and a tooltip.
    [Serializable]
    public class GUIContent
    {
        [SerializeField] private string m_Text = "";
        [SerializeField] private Texture m_Image;
        [SerializeField] private string m_Tooltip = "";

        public static GUIContent none = new GUIContent("");
        private static GUIContent s_Text = new GUIContent();
        private static GUIContent s_Image = new GUIContent();
        private static GUIContent s_TextImage = new GUIContent();

        public GUIContent() { }
        public GUIContent(string text) { m_Text = text; }
        public GUIContent(Texture image) { m_Image = image; }
        public GUIContent(string text, Texture image) { m_Text = text; m_Image = image; }
        public GUIContent(string text, string tooltip) { m_Text = text; m_Tooltip = tooltip; }
        public GUIContent(string text, Texture image, string tooltip) { m_Text = text; m_Image = image; m_Tooltip = tooltip; }
        public GUIContent(GUIContent src) { m_Text = src.m_Text; m_Image = src.m_Image; m_Tooltip = src.m_Tooltip; }

        public string text { get { return m_Text; } set { m_Text = value; } }
        public Texture image { get { return m_Image; } set { m_Image = value; } }
        public string tooltip { get { return m_Tooltip; } set { m_Tooltip = value; } }

        // A content's hash: 37 times the text's for a text, else 0.
        internal int hash
        {
            get { return m_Text != null && m_Text.Length != 0 ? m_Text.GetHashCode() * 37 : 0; }
        }

        // Shared scratch contents, valid until the next call of the same form.
        internal static GUIContent Temp(string text)
        {
            s_Text.m_Text = text;
            return s_Text;
        }

        internal static GUIContent Temp(Texture image)
        {
            s_Image.m_Image = image;
            return s_Image;
        }

        internal static GUIContent Temp(string text, Texture image)
        {
            s_TextImage.m_Text = text;
            s_TextImage.m_Image = image;
            return s_TextImage;
        }

        internal static GUIContent[] Temp(string[] texts)
        {
            GUIContent[] contents = new GUIContent[texts.Length];
            for (int i = 0; i < texts.Length; i++)
                contents[i] = new GUIContent(texts[i]);
            return contents;
        }

        internal static GUIContent[] Temp(Texture[] images)
        {
            GUIContent[] contents = new GUIContent[images.Length];
            for (int i = 0; i < images.Length; i++)
                contents[i] = new GUIContent(images[i]);
            return contents;
        }
    }

    // A font asset: glyphs drawn by the GUI and text meshes.
    public sealed class Font : Object
    {
    }
}
