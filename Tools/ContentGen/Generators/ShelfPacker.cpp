/*
 * Packs rectangles into shelves. Pack sorts the items tallest first and tries texture sizes of
 * growing area. For each candidate size, TryPack places the items in that order until one size
 * holds them all.
 */
#include "Tools/ContentGen/Generators/ShelfPacker.h"

#include <algorithm>
#include <numeric>

// Fills rows left to right, with padding between items and at the edges. A row is as tall as its
// tallest item, and the next row starts below it plus padding. E.g. at width 32 and padding 1, a
// 20-wide item goes at x 1; a 10-wide one would then end at 33, so it opens a new row. Places are
// written into items even when the pack fails.
bool ShelfPacker::TryPack(std::vector<Item>& items, const std::vector<size_t>& order, int padding, int width,
                          int height)
{
    int x = padding, y = padding, shelfHeight = 0;
    for (size_t index : order)
    {
        Item& item = items[index];
        if (x + item.width + padding > width)
        {
            y += shelfHeight + padding;
            x = padding;
            shelfHeight = 0;
        }
        if (x + item.width + padding > width || y + item.height + padding > height)
            return false;
        item.x = x;
        item.y = y;
        x += item.width + padding;
        shelfHeight = std::max(shelfHeight, item.height);
    }
    return true;
}

bool ShelfPacker::Pack(std::vector<Item>& items, int padding, int maxSize, int& width, int& height)
{
    for (const Item& item : items)
        if (item.width <= 0 || item.height <= 0)
            return false;
    std::vector<size_t> order(items.size());
    std::iota(order.begin(), order.end(), 0);
    // Sorts by height descending, then width; stable_sort keeps input order for equal sizes, so
    // the layout is the same on every run.
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b)
                     {
                         return items[a].height > items[b].height ||
                                (items[a].height == items[b].height && items[a].width > items[b].width);
                     });
    // Sizes by growing area: 16x16, 32x16, 32x32, 64x32, ...
    for (int side = 16; side <= maxSize; side *= 2)
        for (int candidateHeight : {side / 2, side})
        {
            // Skipping 16x8 keeps every side at 16 or more. A maxSize below 16 tries nothing and
            // fails, and an empty item list fits the first 16x16 try.
            if (candidateHeight < 16)
                continue;
            if (TryPack(items, order, padding, side, candidateHeight))
            {
                width = side;
                height = candidateHeight;
                return true;
            }
        }
    return false;
}
