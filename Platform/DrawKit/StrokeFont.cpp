/*
 * Builds, once per process, stroke glyphs for the printable ASCII characters from a compact text
 * table, then lays text out with them as shapes in pixels. The constructor splits each glyph's
 * text at ';' and hands each piece to ParseStroke, which turns points and arcs into font-unit
 * polylines with y up. Find maps a character to its slot by subtracting 32. Advance and TextWidth
 * add side bearings and the stroke weight to each ink width. TextShape moves a pen across the
 * text, and GlyphShape scales each stroke by unit and flips y into pixels.
 */
#include "Platform/DrawKit/StrokeFont.h"

#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace
{
// One character: its ink box width and its strokes. Strokes are separated by ';'; a stroke is a sequence of
// points "x,y", arcs "A(cx,cy,rx,ry,from,to)" (degrees, counter-clockwise with y up; to < from runs clockwise)
// that continue the stroke, and "Z", which closes it.
struct GlyphSource
{
    char character;
    float width;
    const char* strokes;
};

// The order of entries does not matter, because the constructor places each one by its character.
// A width of 0 marks a single vertical line or dot, whose advance comes only from the bearings and
// the weight: '.' at weight 1 advances 0 + 2 * 0.45 + 1 = 1.9 font units.
const GlyphSource kGlyphSources[] = {
    {' ', 2.0F, ""},
    {'!', 0.0F, "0,6 0,1.8; 0,0"},
    {'"', 1.2F, "0,6 0,4.6; 1.2,6 1.2,4.6"},
    {'#', 4.0F, "1.3,6 0.7,0; 3.3,6 2.7,0; 0,4 4,4; 0,2 4,2"},
    {'$', 4.0F, "A(2,4.5,2,1.5,30,270) A(2,1.5,2,1.5,90,-150); 2,6.8 2,-0.8"},
    {'%', 4.0F, "0,0 4,6; A(0.8,5,0.8,1,0,360); A(3.2,1,0.8,1,0,360)"},
    {'&', 4.0F, "4,0 1,4.4 A(1.8,5.1,1,0.9,210,-30) 0.4,1.8 A(1.7,1.5,1.5,1.5,160,290) 4,2.2"},
    {'\'', 0.0F, "0,6 0,4.6"},
    {'(', 1.2F, "A(3.2,2.5,3.2,4.3,130,230)"},
    {')', 1.2F, "A(-2,2.5,3.2,4.3,50,-50)"},
    {'*', 3.0F, "1.5,6 1.5,3; 0,5.3 3,3.7; 0,3.7 3,5.3"},
    {'+', 3.6F, "1.8,4.8 1.8,1.2; 0,3 3.6,3"},
    {',', 0.8F, "0.8,0.2 0,-1.2"},
    {'-', 2.4F, "0,2.6 2.4,2.6"},
    {'.', 0.0F, "0,0"},
    {'/', 3.0F, "0,0 3,6"},
    {'0', 3.6F, "A(1.8,3,1.8,3,0,360)"},
    {'1', 3.6F, "0.8,4.8 2,6 2,0; 0.8,0 3.2,0"},
    {'2', 3.6F, "A(1.8,4.2,1.8,1.8,150,-30) 0,0 3.6,0"},
    {'3', 3.6F, "A(1.8,4.5,1.6,1.5,150,-90) A(1.8,1.5,1.8,1.5,90,-150)"},
    {'4', 3.6F, "2.8,0 2.8,6 0,1.8 3.6,1.8"},
    {'5', 3.6F, "3.4,6 0.4,6 0.2,3.4 A(1.8,1.9,1.8,1.9,130,-150)"},
    {'6', 3.6F, "A(1.8,1.9,1.8,1.9,0,360); A(3.2,1.9,3.2,4.1,180,90)"},
    {'7', 3.6F, "0,6 3.6,6 1.2,0"},
    {'8', 3.6F, "A(1.8,4.6,1.5,1.4,0,360); A(1.8,1.6,1.8,1.6,0,360)"},
    {'9', 3.6F, "A(1.8,4.1,1.8,1.9,0,360); A(0.4,4.1,3.2,4.1,0,-90)"},
    {':', 0.0F, "0,0; 0,3.4"},
    {';', 0.8F, "0.8,0.2 0,-1.2; 0.8,3.4"},
    {'<', 3.2F, "3.2,5 0,3 3.2,1"},
    {'=', 3.6F, "0,3.9 3.6,3.9; 0,2.1 3.6,2.1"},
    {'>', 3.2F, "0,5 3.2,3 0,1"},
    {'?', 3.2F, "A(1.6,4.5,1.6,1.5,150,-60) 1.6,1.8; 1.6,0"},
    {'@', 4.9F, "A(2.5,2.6,1,1.2,0,360); 3.5,3.8 3.5,1.8 A(4.2,1.8,0.7,0.7,180,360) A(2.45,3,2.45,3,0,300)"},
    {'A', 4.0F, "0,0 2,6 4,0; 0.67,2 3.33,2"},
    {'B', 4.0F, "0,0 0,6 2.6,6 A(2.6,4.5,1.4,1.5,90,-90) 0,3; 0,3 2.8,3 A(2.8,1.5,1.2,1.5,90,-90) 0,0"},
    {'C', 4.0F, "A(2,3,2,3,45,315)"},
    {'D', 4.0F, "0,0 0,6 1.5,6 A(1.5,3,2.5,3,90,-90) 0,0"},
    {'E', 4.0F, "4,6 0,6 0,0 4,0; 0,3 3,3"},
    {'F', 4.0F, "4,6 0,6 0,0; 0,3 3,3"},
    {'G', 4.0F, "A(2,3,2,3,45,360) 2.3,3"},
    {'H', 4.0F, "0,0 0,6; 4,0 4,6; 0,3 4,3"},
    {'I', 2.0F, "0,6 2,6; 1,6 1,0; 0,0 2,0"},
    {'J', 3.5F, "3.5,6 3.5,1.8 A(1.75,1.8,1.75,1.8,0,-180)"},
    {'K', 4.0F, "0,0 0,6; 4,6 0,2; 1.4,3.4 4,0"},
    {'L', 3.5F, "0,6 0,0 3.5,0"},
    {'M', 5.0F, "0,0 0,6 2.5,2 5,6 5,0"},
    {'N', 4.0F, "0,0 0,6 4,0 4,6"},
    {'O', 4.0F, "A(2,3,2,3,0,360)"},
    {'P', 4.0F, "0,0 0,6 2.5,6 A(2.5,4.5,1.5,1.5,90,-90) 0,3"},
    {'Q', 4.0F, "A(2,3,2,3,0,360); 2.5,1.2 4,-0.3"},
    {'R', 4.0F, "0,0 0,6 2.5,6 A(2.5,4.5,1.5,1.5,90,-90) 0,3; 2,3 4,0"},
    {'S', 4.0F, "A(2,4.5,2,1.5,30,270) A(2,1.5,2,1.5,90,-150)"},
    {'T', 4.0F, "0,6 4,6; 2,6 2,0"},
    {'U', 4.0F, "0,6 0,2 A(2,2,2,2,180,360) 4,6"},
    {'V', 4.0F, "0,6 2,0 4,6"},
    {'W', 5.0F, "0,6 1.25,0 2.5,4 3.75,0 5,6"},
    {'X', 4.0F, "0,6 4,0; 0,0 4,6"},
    {'Y', 4.0F, "0,6 2,3 4,6; 2,3 2,0"},
    {'Z', 4.0F, "0,6 4,6 0,0 4,0"},
    {'[', 1.4F, "1.4,6.5 0,6.5 0,-1 1.4,-1"},
    {'\\', 3.0F, "0,6 3,0"},
    {']', 1.4F, "0,6.5 1.4,6.5 1.4,-1 0,-1"},
    {'^', 3.0F, "0,4.2 1.5,6 3,4.2"},
    {'_', 4.0F, "0,-1 4,-1"},
    {'`', 1.0F, "0,6 1,5"},
    {'a', 3.5F, "A(1.75,2,1.75,2,0,360); 3.5,4 3.5,0"},
    {'b', 3.5F, "0,6 0,0; A(1.75,2,1.75,2,0,360)"},
    {'c', 3.5F, "A(1.75,2,1.75,2,45,315)"},
    {'d', 3.5F, "3.5,6 3.5,0; A(1.75,2,1.75,2,0,360)"},
    {'e', 3.5F, "0,2 3.5,2 A(1.75,2,1.75,2,0,315)"},
    {'f', 3.0F, "A(2.2,5,1,1,30,180) 1.2,0; 0,4 2.6,4"},
    {'g', 3.5F, "A(1.75,2,1.75,2,0,360); 3.5,4 3.5,-0.5 A(1.75,-0.5,1.75,1.5,0,-160)"},
    {'h', 3.5F, "0,6 0,0; 0,2.2 A(1.75,2.2,1.75,1.8,180,0) 3.5,0"},
    {'i', 0.0F, "0,4 0,0; 0,5.6"},
    {'j', 1.8F, "1.8,4 1.8,-0.8 A(0.6,-0.8,1.2,1.2,0,-120); 1.8,5.6"},
    {'k', 3.2F, "0,6 0,0; 3.2,4 0,1.4; 1.1,2.3 3.2,0"},
    {'l', 1.0F, "0,6 0,0.8 A(1,0.8,1,0.8,180,270)"},
    {'m', 5.0F, "0,4 0,0; 0,2.6 A(1.25,2.6,1.25,1.4,180,0) 2.5,0; 2.5,2.6 A(3.75,2.6,1.25,1.4,180,0) 5,0"},
    {'n', 3.5F, "0,4 0,0; 0,2.2 A(1.75,2.2,1.75,1.8,180,0) 3.5,0"},
    {'o', 3.5F, "A(1.75,2,1.75,2,0,360)"},
    {'p', 3.5F, "0,4 0,-2; A(1.75,2,1.75,2,0,360)"},
    {'q', 3.5F, "3.5,4 3.5,-2; A(1.75,2,1.75,2,0,360)"},
    {'r', 2.8F, "0,4 0,0; 0,2.2 A(2,2.2,2,1.8,180,70)"},
    {'s', 3.2F, "A(1.6,3,1.6,1,20,270) A(1.6,1,1.6,1,90,-160)"},
    {'t', 2.6F, "0.9,5.4 0.9,0.8 A(1.9,0.8,1,0.8,180,300); 0,4 2.6,4"},
    {'u', 3.5F, "0,4 0,1.8 A(1.75,1.8,1.75,1.8,180,360); 3.5,4 3.5,0"},
    {'v', 3.5F, "0,4 1.75,0 3.5,4"},
    {'w', 5.0F, "0,4 1.25,0 2.5,3 3.75,0 5,4"},
    {'x', 3.5F, "0,4 3.5,0; 0,0 3.5,4"},
    {'y', 3.5F, "0,4 1.75,0; 3.5,4 0.8,-2"},
    {'z', 3.5F, "0,4 3.5,4 0,0 3.5,0"},
    {'{', 2.0F, "2,6.5 1,6 1,3.3 0,2.75 1,2.2 1,-0.5 2,-1"},
    {'|', 0.0F, "0,6.5 0,-1"},
    {'}', 2.0F, "0,6.5 1,6 1,3.3 2,2.75 1,2.2 1,-0.5 0,-1"},
    {'~', 3.6F, "0,2.6 A(0.9,2.6,0.9,0.6,180,0) A(2.7,2.6,0.9,0.6,180,360)"},
};

// Reads one stroke of the table; the table is ours, so a malformed entry is a programming error.
std::vector<Point> ParseStroke(const std::string& text)
{
    std::vector<Point> points;
    std::istringstream tokens(text);
    std::string token;
    // Tokens are split at whitespace, so an arc must be written without blanks inside its
    // parentheses; a split arc fails the six-value scan below and aborts.
    while (tokens >> token)
    {
        if (token == "Z")
        {
            // "Z" repeats the first point to close the outline, and it does nothing on a stroke
            // that has no points yet.
            if (!points.empty())
                points.push_back(points.front());
            continue;
        }
        // Reading with >> never yields an empty token, so token[0] always exists.
        if (token[0] == 'A')
        {
            float arc[6] = {};
            if (std::sscanf(token.c_str(), "A(%f,%f,%f,%f,%f,%f)", &arc[0], &arc[1], &arc[2], &arc[3], &arc[4],
                            &arc[5]) != 6)
                std::abort();
            // The arc helper works in y-down pixels: mirror y around it and back.
            std::vector<Point> arcPoints;
            // The centre goes in with y negated and every returned point is negated back, so the
            // arc lands around (cx, cy) in y-up font units.
            Shape::AppendArc(arcPoints, {arc[0], -arc[1]}, arc[2], arc[3], arc[4], arc[5]);
            for (Point& point : arcPoints)
                points.push_back({point.x, -point.y});
            continue;
        }
        Point point;
        // A point needs both numbers joined by a comma: "1.8" alone scans one value and aborts.
        if (std::sscanf(token.c_str(), "%f,%f", &point.x, &point.y) != 2)
            std::abort();
        points.push_back(point);
    }
    return points;
}
} // namespace

StrokeFont::StrokeFont()
{
    // The 95 slots cover characters 32 to 126. Any slot the table leaves unfilled keeps character
    // 0, which Find rejects.
    m_Glyphs.resize(95);
    for (const GlyphSource& source : kGlyphSources)
    {
        // For example, 'A' (65) goes to slot 33.
        Glyph& glyph = m_Glyphs[static_cast<size_t>(source.character - 32)];
        glyph.character = source.character;
        glyph.width = source.width;
        std::string strokes = source.strokes;
        size_t start = 0;
        // The test is <= so that the piece after the last ';', or the whole text when there is
        // none, is still parsed; start then becomes size + 1 and the loop ends. For ' ', start 0
        // meets size 0 once, and an empty piece is parsed.
        while (start <= strokes.size())
        {
            size_t end = strokes.find(';', start);
            if (end == std::string::npos)
                end = strokes.size();
            std::vector<Point> stroke = ParseStroke(strokes.substr(start, end - start));
            // Empty pieces, such as the one from the space's "", are dropped, so a space has a
            // width but no strokes.
            if (!stroke.empty())
                glyph.strokes.push_back(std::move(stroke));
            start = end + 1;
        }
    }
}

const StrokeFont& StrokeFont::Get()
{
    // A function-local static is built on the first call, and its initialisation is thread-safe
    // under C++11.
    static const StrokeFont font;
    return font;
}

const StrokeFont::Glyph* StrokeFont::Find(char character) const
{
    // Bytes above 127 fail this test whether char is signed (they are negative) or unsigned (they
    // exceed 126).
    if (character < 32 || character > 126)
        return nullptr;
    const Glyph& glyph = m_Glyphs[static_cast<size_t>(character - 32)];
    // Comparing the stored character filters out slots that no table entry filled.
    return glyph.character == character ? &glyph : nullptr;
}

float StrokeFont::Advance(char character, float weight) const
{
    const Glyph* glyph = Find(character);
    // 'A' (width 4) at weight 1 advances 4 + 0.9 + 1 = 5.9 font units.
    return glyph ? glyph->width + 2.0F * kSideBearing + weight : 0.0F;
}

float StrokeFont::TextWidth(const std::string& text, float weight) const
{
    // Characters without a glyph add 0, so they take no space.
    float width = 0;
    for (char character : text)
        width += Advance(character, weight);
    return width;
}

Shape StrokeFont::GlyphShape(const Glyph& glyph, float originX, float originY, float unit, float weight) const
{
    Shape shape;
    for (const std::vector<Point>& stroke : glyph.strokes)
    {
        std::vector<Point> pixels;
        for (const Point& point : stroke)
            pixels.push_back({originX + point.x * unit, originY - point.y * unit});
        shape.Add(Shape::Stroke(pixels, weight * unit, false));
    }
    return shape;
}

Shape StrokeFont::TextShape(const std::string& text, float left, float baseY, float unit, float weight,
                            float strokeWeight) const
{
    // The default of -1 means the strokes are drawn as thick as the spacing assumes.
    if (strokeWeight < 0)
        strokeWeight = weight;
    Shape shape;
    float pen = left;
    for (char character : text)
    {
        const Glyph* glyph = Find(character);
        // Unknown characters are skipped without moving the pen, which matches their Advance of 0.
        if (!glyph)
            continue;
        // The ink starts one side bearing plus half the weight past the pen, and the other half
        // plus a bearing follows the ink. With left 0, unit 2 and weight 1, the origin sits at
        // (0.45 + 0.5) * 2 = 1.9 pixels and 'A' then moves the pen 5.9 * 2 = 11.8 pixels.
        shape.Add(GlyphShape(*glyph, pen + (kSideBearing + weight * 0.5F) * unit, baseY, unit, strokeWeight));
        pen += Advance(character, weight) * unit;
    }
    return shape;
}
