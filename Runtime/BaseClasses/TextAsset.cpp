/*
 * Implements the text asset: it holds text that is checked for well-formed UTF-8 on assignment and
 * serializes m_Script and m_PathName after the base's fields. Text that fails the check is kept
 * with only its bytes 0 to 126.
 */
#include "Runtime/BaseClasses/TextAsset.h"

#include "Runtime/Serialize/SerializeUtility.h"

OXBEL_IMPLEMENT_CLASS(TextAsset)

void TextAsset::DidLoad(int) {}

// Walks the bytes one sequence at a time: an ASCII byte is a whole sequence, while a lead byte
// sets how many continuation bytes follow, and each continuation byte adds six bits to the code
// point.
bool IsValidUTF8(const std::string& text)
{
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(text.data());
    size_t length = text.size();
    size_t i = 0;
    while (i < length)
    {
        unsigned char lead = bytes[i];
        int extra;
        unsigned int codePoint;
        if (lead < 0x80)
        {
            ++i;
            continue;
        }
        else if ((lead & 0xE0) == 0xC0)
            extra = 1, codePoint = lead & 0x1F;
        else if ((lead & 0xF0) == 0xE0)
            extra = 2, codePoint = lead & 0x0F;
        else if ((lead & 0xF8) == 0xF0)
            extra = 3, codePoint = lead & 0x07;
        else
            return false;
        // The last continuation byte is at index i + extra, which must lie inside the text.
        if (i + static_cast<size_t>(extra) >= length)
            return false;
        for (int k = 1; k <= extra; ++k)
        {
            unsigned char next = bytes[i + static_cast<size_t>(k)];
            if ((next & 0xC0) != 0x80)
                return false;
            codePoint = (codePoint << 6) | (next & 0x3F);
        }
        // Rejects overlong forms (below the smallest code point for their length), values past
        // 0x10FFFF and surrogates. For example, C0 80 decodes to 0, which is below 0x80, and
        // fails.
        static const unsigned int kMinimum[4] = {0, 0x80, 0x800, 0x10000};
        if (codePoint < kMinimum[extra] || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF))
            return false;
        i += static_cast<size_t>(extra) + 1;
    }
    return true;
}

bool TextAsset::SetScript(const std::string& text, bool skipValidation)
{
    m_Script = text;
    if (skipValidation || IsValidUTF8(text))
        return true;
    // For invalid text, every byte above 126 is dropped rather than replaced, so multi-byte
    // sequences disappear entirely. The function returns true in every case.
    std::string kept;
    kept.reserve(text.size());
    for (char c : text)
        if (static_cast<unsigned char>(c) <= 126)
            kept += c;
    m_Script.swap(kept);
    return true;
}

const std::string& TextAsset::GetScriptName() const
{
    static const std::string kEmpty;
    return kEmpty;
}

template <class TransferFunction> void TextAsset::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Script, "m_Script", kHideInEditorMask);
    transfer.Transfer(m_PathName, "m_PathName", kHideInEditorMask);
}

IMPLEMENT_OBJECT_SERIALIZE(TextAsset)
