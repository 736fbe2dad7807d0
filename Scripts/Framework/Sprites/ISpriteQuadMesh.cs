using OxbelEngine;

// Where a sprite's quad is drawn from: a mesh of the sprite's own (StandaloneSpriteMesh) or a slot in a batch
// (BatchedSpriteMesh). The sprite writes vertices and UVs into the arrays, then asks for them to be pushed.
public interface ISpriteQuadMesh
{
    SpriteRoot sprite { get; set; }
    // The texture the sprite shows, for its size in texels.
    Texture texture { get; }
    Material material { get; }
    // Four vertices: 0 top-left, 1 bottom-left, 2 bottom-right, 3 top-right.
    Vector3[] vertices { get; }
    // One UV per vertex.
    Vector2[] uvs { get; }
    // The first full upload: re-applies the sprite's UVs, size, camera and colour.
    void Init();
    void UpdateVerts();
    void UpdateUVs();
    void UpdateColors(Color color);
    void Hide(bool hide);
    bool IsHidden();
}
