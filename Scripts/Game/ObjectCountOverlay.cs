using System;
using System.Collections;
using OxbelEngine;

// Diagnostics: how many engine objects of seven kinds are loaded (inactive ones and assets included), on the
// screen at every GUI pass; and, once the scene has run a frame, one log line per loaded mesh renderer with its
// shared material.
public class ObjectCountOverlay : MonoBehaviour
{
    private const string kRendererCaption = "Mesh renderer ";
    private static readonly string[] kCaptions = { "Objects: ", "Game objects: ", "Components: ", "Meshes: ",
                                                   "Materials: ", "Textures: ", "Audio clips: " };
    private static readonly Type[] kCountedTypes = { typeof(OxbelEngine.Object), typeof(GameObject), typeof(Component),
                                                     typeof(Mesh), typeof(Material), typeof(Texture),
                                                     typeof(AudioClip) };

    void OnGUI()
    {
        for (int i = 0; i < kCountedTypes.Length; i++)
            GUIAutoLayout.Label(kCaptions[i] + Resources.FindObjectsOfTypeAll(kCountedTypes[i]).Length);
    }

    IEnumerator Start()
    {
        yield return null;
        foreach (MeshRenderer renderer in Resources.FindObjectsOfTypeAll(typeof(MeshRenderer)))
            Debug.Log(kRendererCaption + renderer.gameObject.name + MaterialLister.Separator +
                      MaterialLister.NameOf(renderer.sharedMaterial));
    }
}
