#pragma once
#include <cstddef>
#include <vector>

// Places rectangles on a texture in shelves: tallest first, left to right, a new shelf when a row is full. The
// texture is the smallest power-of-two size (width at least the height) that holds them all.
class ShelfPacker
{
public:
    struct Item
    {
        int width = 0;
        int height = 0;
        int x = 0; // set by Pack: left column
        int y = 0; // set by Pack: top row
    };

    // padding pixels lie between items and around the border. False when the items do not fit maxSize x
    // maxSize (or an item is empty); the items' places are then unspecified.
    static bool Pack(std::vector<Item>& items, int padding, int maxSize, int& width, int& height);

private:
    static bool TryPack(std::vector<Item>& items, const std::vector<size_t>& order, int padding, int width, int height);
};
