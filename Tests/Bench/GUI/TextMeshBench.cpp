#include <benchmark/benchmark.h>

#include <string>

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Filters/Misc/Font.h"
#include "Runtime/GUI/TextMeshGenerator2.h"

namespace
{
void SetUpEngineOnce()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    RegisterAllClasses();
    InitializeClassRegistry();
    GameObject::InitializeMessageIdentifiers();
    GameObject::InitializeMessageHandlers();
}

// A rectangle font of the printable ASCII characters, 10 pixels apart, with a few kerning pairs.
Font* MakeFont()
{
    Font* font = static_cast<Font*>(Produce(ClassID(Font), 0, nullptr, kCreateObjectDefault));
    font->Reset();
    font->m_GridFont = false;
    font->m_LineSpacing = 16;
    for (int character = 32; character < 127; ++character)
    {
        CharacterInfo glyph;
        glyph.index = character;
        glyph.width = character == ' ' ? 5.0F : 10.0F;
        glyph.vert = Rectf(0, 0, 8, -10);
        glyph.uv = Rectf(0, 0, 1, 1);
        font->m_CharacterRects.push_back(glyph);
    }
    font->m_KerningValues[{'A', 'V'}] = -2;
    font->m_KerningValues[{'T', 'o'}] = -1;
    font->DidLoad(kDidLoadCreated);
    return font;
}

// A 2000-character text of words of 1 to 9 letters, wrapped at 300 pixels: one full layout per iteration (the
// cache is emptied each time, so nothing is reused).
void BM_GenerateWrappedText2000(benchmark::State& state)
{
    SetUpEngineOnce();
    Font* font = MakeFont();
    std::string text;
    for (int word = 0; text.size() < 2000; ++word)
        text += std::string(1 + word % 9, static_cast<char>('a' + word % 26)) + (word % 17 == 16 ? "\n" : " ");
    text.resize(2000);
    const UTF16String characters(text);
    for (auto _ : state)
    {
        TextMeshGenerator2& generated = TextMeshGenerator2::Get(characters, font, 1, 300, 40, 0, 0);
        benchmark::DoNotOptimize(generated.GetRect());
        TextMeshGenerator2::Flush();
    }
    state.SetItemsProcessed(state.iterations() * 2000);
    DestroySingleObject(font);
}
BENCHMARK(BM_GenerateWrappedText2000)->Unit(benchmark::kMicrosecond);
} // namespace
