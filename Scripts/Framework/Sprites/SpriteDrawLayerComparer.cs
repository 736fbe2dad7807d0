using System.Collections.Generic;

// Orders batch slots by draw layer, lower layers first.
public class SpriteDrawLayerComparer : IComparer<BatchedSpriteMesh>
{
    public int Compare(BatchedSpriteMesh a, BatchedSpriteMesh b)
    {
        return a.drawLayer > b.drawLayer ? 1 : a.drawLayer < b.drawLayer ? -1 : 0;
    }
}
