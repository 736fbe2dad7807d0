using OxbelEngine;

// A dark outline around its object's sprite text: four copies of the text, just behind it and moved a little
// towards each corner, so a light text reads on the light sky as on the dark hills, on the smallest screen too.
// The copies follow the text's string and its hidden state.
public class TextShadow : MonoBehaviour
{
    public Color color = new Color(0.12f, 0.08f, 0.04f, 1);
    // How far each copy is moved, in the text's local units.
    public float spread = 0.06f;

    private SpriteText m_Text;
    private SpriteText[] m_Copies = new SpriteText[0];
    private bool m_IsCopy;

    void Start()
    {
        if (m_IsCopy)
            return;
        m_Text = GetComponent(typeof(SpriteText)) as SpriteText;
        if (m_Text == null)
            return;
        GameObject[] copies = new GameObject[4];
        for (int i = 0; i < copies.Length; ++i)
        {
            copies[i] = (GameObject)Instantiate(gameObject, transform.position, transform.rotation);
            // Before the copy starts: it must not outline itself.
            ((TextShadow)copies[i].GetComponent(typeof(TextShadow))).m_IsCopy = true;
        }
        // Made children only now, so that no copy is made of another.
        m_Copies = new SpriteText[copies.Length];
        for (int i = 0; i < copies.Length; ++i)
        {
            GameObject copy = copies[i];
            copy.transform.parent = transform;
            copy.transform.localScale = Vector3.one;
            copy.transform.localPosition = new Vector3(i < 2 ? -spread : spread, i % 2 == 0 ? -spread : spread,
                                                       0.02f);
            m_Copies[i] = (SpriteText)copy.GetComponent(typeof(SpriteText));
            m_Copies[i].SetColor(color);
        }
        LateUpdate();
    }

    void LateUpdate()
    {
        if (m_Text == null)
            return;
        foreach (SpriteText copy in m_Copies)
        {
            if (copy.Text != m_Text.Text)
                copy.Text = m_Text.Text;
            if (copy.IsHidden() != m_Text.IsHidden())
                copy.SetHidden(m_Text.IsHidden());
        }
    }
}
