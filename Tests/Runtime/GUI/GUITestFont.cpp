/*
 * Builds the layout-test font in code. It holds one glyph for each character code from 32 to 126:
 * a solid 8 x 10 quad advancing 10, except the blank, which advances 5 and has no quad. The font
 * is then finished with the given texture as if just created.
 */
#include "Tests/Runtime/GUI/GUITestFont.h"

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Filters/Misc/Font.h"
#include "Runtime/Graphics/Texture.h"

Font* MakeGUITestFont(Texture* texture)
{
    Font* font = static_cast<Font*>(Produce(ClassID(Font), 0, nullptr, kCreateObjectDefault));
    font->Reset();
    font->m_GridFont = false;
    font->m_LineSpacing = 13.6F;
    font->m_Kerning = 1.0F;
    for (int character = 32; character < 127; ++character)
    {
        CharacterInfo glyph;
        glyph.index = character;
        glyph.width = character == ' ' ? 5.0F : 10.0F;
        if (character != ' ')
        {
            glyph.vert = Rectf(0, 0, 8, -10);
            glyph.uv = Rectf(0, 0, 1, 1);
        }
        font->m_CharacterRects.push_back(glyph);
    }
    font->SetTexture(texture);
    font->DidLoad(kDidLoadCreated);
    return font;
}
