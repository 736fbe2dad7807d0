using OxbelEngine;

// An item a scrolling list makes from a prefab at its start.
[System.Serializable]
public class PrefabListEntry
{
    public GameObject prefab;
    // Empty: the prefab's own text stays.
    public string text;
}
