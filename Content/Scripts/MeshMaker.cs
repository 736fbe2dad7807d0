using OxbelEngine;

// Builds a square pyramid mesh in code when the level starts, hands it to the mesh filter beside it (when there
// is one) and reports what the mesh holds.
public class MeshMaker : MonoBehaviour
{
    public float baseSize = 1.0F;
    public float height = 1.5F;

    void Start()
    {
        float h = baseSize / 2;
        Mesh mesh = new Mesh();
        mesh.name = "Pyramid";
        mesh.vertices = new Vector3[] {
            new Vector3(-h, 0, -h), new Vector3(h, 0, -h), new Vector3(h, 0, h), new Vector3(-h, 0, h),
            new Vector3(0, height, 0),
        };
        mesh.colors = new Color[] { Color.red, Color.white, Color.red, Color.white, Color.white };
        // Four sides, then the base as two triangles facing down.
        mesh.triangles = new int[] { 0, 4, 1, 1, 4, 2, 2, 4, 3, 3, 4, 0, 0, 1, 2, 0, 2, 3 };
        mesh.RecalculateNormals();
        mesh.RecalculateBounds();
        MeshFilter filter = (MeshFilter)GetComponent(typeof(MeshFilter));
        if (filter != null)
            filter.sharedMesh = mesh;
        Debug.Log("Built " + mesh.name + ": " + mesh.vertices.Length + " vertices, top at " + mesh.vertices[4]);
    }
}
