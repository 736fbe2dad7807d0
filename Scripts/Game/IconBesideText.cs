using OxbelEngine;

// Places an icon just left of a centred text, however wide the text is.
public class IconBesideText : MonoBehaviour
{
    public SpriteText text;
    public SpriteRoot icon;

    void Start()
    {
        Layout();
    }

    public void Layout()
    {
        if (text == null || icon == null)
            return;
        Vector3 position = text.transform.position;
        position.x -= text.TotalWidth / 2 + icon.width / 2;
        icon.transform.position = position;
    }
}
