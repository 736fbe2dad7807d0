using OxbelEngine;

// Star displays drawn with plain faces: a lit and an unlit face for each star, one of the two shown.
public static class StarFaces
{
    public static void Show(GameObject[] lit, GameObject[] unlit, int index, bool on)
    {
        if (index < lit.Length && lit[index] != null)
            lit[index].SetActiveRecursively(on);
        if (index < unlit.Length && unlit[index] != null)
            unlit[index].SetActiveRecursively(!on);
    }
}
