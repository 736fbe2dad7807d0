using System.Collections;
using OxbelEngine;

// Diagnostics: two seconds into the scene, one log line per active mesh renderer with the first of its materials.
public class MaterialLister : MonoBehaviour
{
    public const string Separator = " draws with ";

    IEnumerator Start()
    {
        yield return new WaitForSeconds(2);
        foreach (MeshRenderer renderer in FindObjectsOfType(typeof(MeshRenderer)))
        {
            Material[] materials = renderer.materials;
            Debug.Log(renderer.gameObject.name + Separator + NameOf(materials.Length > 0 ? materials[0] : null));
        }
    }

    public static string NameOf(Material material)
    {
        return material != null ? material.name : "no material";
    }
}
