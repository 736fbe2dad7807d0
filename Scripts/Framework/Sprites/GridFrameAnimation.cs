using System;
using OxbelEngine;

// A frame animation whose frames are the cells of a grid on the texture, given in texels; BuildFromCells turns
// them into frames against a sprite's texture size.
[Serializable]
public class GridFrameAnimation : SpriteFrameAnimation
{
    // Texel coordinates of the first cell's top-left corner, rows counted from the top.
    public Vector2 pixelStart;
    public Vector2 pixelCellSize;
    public int columns;
    public int rows;
    public int totalCells;

    public GridFrameAnimation()
    {
    }

    public void Copy(GridFrameAnimation src)
    {
        CopyFrom(src);
        pixelStart = src.pixelStart;
        pixelCellSize = src.pixelCellSize;
        columns = src.columns;
        rows = src.rows;
        totalCells = src.totalCells;
    }

    public override SpriteFrameAnimation Clone()
    {
        GridFrameAnimation copy = new GridFrameAnimation();
        copy.Copy(this);
        return copy;
    }

    public void BuildFromCells(SpriteRoot sprite)
    {
        if (totalCells < 1)
            return;
        Vector2 start = sprite.PixelCoordToUVCoord(pixelStart);
        Vector2 cell = sprite.PixelSpaceToUVSpace(pixelCellSize);
        BuildFromCells(start, cell, columns, rows, totalCells);
    }
}
