#pragma once
#include <string>

#include "Runtime/BaseClasses/NamedObject.h"

// An asset holding a text or byte blob and the path it came from; base of the script and shader assets.
class TextAsset : public NamedObject
{
    OXBEL_DECLARE_CLASS(TextAsset, NamedObject)
    DECLARE_OBJECT_SERIALIZE(TextAsset)
    TextAsset(BaseAllocator* allocator, ObjectCreationMode mode) : NamedObject(allocator, mode) {}

    // No effect; the script and shader assets call it as their base step.
    void DidLoad(int mode) override;

    // Stores the text. Unless skipValidation is set, text that is not valid UTF-8 (which the scripting
    // runtime would refuse as a string) keeps only its bytes 0 to 126. Always true.
    virtual bool SetScript(const std::string& text, bool skipValidation);
    virtual bool SetScript(const std::string& text) { return SetScript(text, false); }
    // Empty for a plain text asset; script and shader assets answer their class or shader name.
    virtual const std::string& GetScriptName() const;

    const std::string& GetScript() const { return m_Script; }
    const std::string& GetPathName() const { return m_PathName; }
    void SetPathName(const std::string& pathName) { m_PathName = pathName; }

protected:
    std::string m_PathName;
    std::string m_Script;
};

// True when text is well-formed UTF-8 (no overlong forms, surrogates or values above U+10FFFF).
bool IsValidUTF8(const std::string& text);
