using OxbelEngine;

// Where a tween finds the colour of an object, in this order: its GUI texture, its GUI text's material, its
// renderer's materials, its light. An object with none of them has no colour to change.
public partial class TweenComponent
{
    // The material property the tint drives, read once when the tween begins.
    private string m_ColorPropertyName;

    // The colour of the object's first holder: (0, 0, 0, 0) without one.
    internal static Color ReadColor(GameObject target)
    {
        GUITexture texture = target.guiTexture;
        if (texture)
            return texture.color;
        GUIText text = target.guiText;
        if (text)
            return text.material.color;
        Renderer renderer = target.renderer;
        if (renderer)
            return renderer.material.color;
        Light light = target.light;
        if (light)
            return light.color;
        return new Color(0.0F, 0.0F, 0.0F, 0.0F);
    }

    // Writes to the holder ReadColor reads; nothing without one.
    internal static void WriteColor(GameObject target, Color color)
    {
        GUITexture texture = target.guiTexture;
        if (texture)
        {
            texture.color = color;
            return;
        }
        GUIText text = target.guiText;
        if (text)
        {
            text.material.color = color;
            return;
        }
        Renderer renderer = target.renderer;
        if (renderer)
        {
            renderer.material.color = color;
            return;
        }
        Light light = target.light;
        if (light)
            light.color = color;
    }

    // One colour per holder for a tint: a renderer holds one per material, under the tint's colour property.
    private Color[] ReadTintColors()
    {
        Renderer drawer = renderer;
        if (!guiTexture && !guiText && drawer)
        {
            Material[] materials = drawer.materials;
            Color[] colors = new Color[materials.Length];
            for (int i = 0; i < materials.Length; ++i)
                colors[i] = materials[i].GetColor(m_ColorPropertyName);
            return colors;
        }
        return new Color[] { ReadColor(gameObject) };
    }

    // Shows one column of the tint's colours (0 start, 1 end, 2 current) on the object.
    private void ApplyTint(int column)
    {
        if (colorTargets.GetLength(0) == 0)
            return;
        Renderer drawer = renderer;
        if (!guiTexture && !guiText && drawer)
        {
            Material[] materials = drawer.materials;
            int rows = Mathf.Min(materials.Length, colorTargets.GetLength(0));
            for (int i = 0; i < rows; ++i)
                materials[i].SetColor(m_ColorPropertyName, colorTargets[i, column]);
            return;
        }
        WriteColor(gameObject, colorTargets[0, column]);
    }
}
