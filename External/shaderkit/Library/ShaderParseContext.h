#pragma once
#include <cstddef>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "External/shaderkit/Library/ParserShader.h"

class ShaderErrors;
class ShaderScanner;

// Plain values the grammar passes between its rules (the generated parser keeps them in a union).
struct ParsedValue
{
    float val;
    int nameID; // property name ID; -1 = the literal
};
struct ParsedColor
{
    ParsedValue components[4];
    int nameID; // whole-vector property name ID; -1 = per component
};
struct ParsedVector
{
    float values[4];
};

// Everything one parse builds while the grammar runs (ShaderParser.y): the tree, the stack of state levels
// ("Category", "SubShader" and "Pass" push a copy of the enclosing level at their opening brace and pop it at
// their closing brace), and the block being read. The grammar's actions call these operations in document order.
// One per ParseShaderText; main thread only.
class ShaderParseContext
{
public:
    ShaderParseContext(ShaderScanner& scanner, ShaderErrors& errors, int rendererType);
    ~ShaderParseContext();

    ShaderScanner& GetScanner() { return m_Scanner; }
    std::unique_ptr<ParserShader> TakeShader() { return std::move(m_Shader); }
    // The generated parser's stack storage: freed with the context, so a parse that stops early leaks nothing.
    void* AllocateParserStack(size_t bytes);

    // Shader, properties, fallbacks.
    void SetShaderName(const std::string& name);
    void AddProperty(const std::string& name, const std::string& description, int type, const ParsedVector& values);
    void AddTextureProperty(const std::string& name, const std::string& description, int dimension,
                            const std::string& defaultName);
    void SetTexturePropertyTexGen(int mode);
    void SetTexturePropertyMatrix(const std::string& name);
    void FinishProperties();
    void SetFallback(const std::string& name);
    void SetFallbackOff();
    void AddDependency(const std::string& name, const std::string& shaderName);

    // State levels and blocks.
    ParserShaderState& Level() { return m_Levels.back(); }
    void PushLevel();
    void PopLevel();
    void BeginSubShader();
    void EndSubShader();
    void BeginPass();
    void EndPass();
    void BeginGrabPass();
    void EndGrabPass();
    void SetGrabPassName(const std::string& name);
    void AddUsePass(const std::string& text);
    void BeginTags() { m_TagBlock.clear(); }
    void AddTag(const std::string& name, const std::string& value);
    void MergeTagsIntoLevel() { m_Levels.back().tags.insert(m_TagBlock.begin(), m_TagBlock.end()); }
    void MergeTagsIntoGrabPass();
    void BindChannel(const std::string& source, int target);

    // Texture stages.
    void BeginStage(const std::string& textureName);
    ParserTextureStage& Stage() { return m_Stage; }
    void EndStage();

    // Program blocks.
    void BeginProgram();
    void EndProgram(const std::string& kind);
    void BeginSubProgram(const std::string* type);
    void EndSubProgram();
    // Null while the current variant is skipped by the renderer filter: its items then change nothing.
    ParserSubProgram* SubProgram() { return m_SubProgram.get(); }
    void SetKeywords(const std::vector<const std::string*>& names);
    void AddSubProgramVector(const std::string& name, float index, int componentCount);
    void AddSubProgramMatrix(const std::string& name, float index, int rowCount);
    void AddSubProgramTexture(const std::string& name, int unit, int dimension);
    void AddConstantBuffer(const std::string& name, float size);
    std::vector<const std::string*>& KeywordNames() { return m_KeywordNames; }

    int PropertyID(const std::string& name);

private:
    ShaderScanner& m_Scanner;
    ShaderErrors& m_Errors;
    int m_RendererType;
    std::unique_ptr<ParserShader> m_Shader;
    std::deque<ParserShaderState> m_Levels;
    std::vector<ParserProperty> m_Properties;
    std::unique_ptr<ParserSubShader> m_SubShader;
    std::unique_ptr<ShaderKit::ParserGrabPass> m_GrabPass;
    std::map<int, int> m_TagBlock;
    std::vector<ParserTextureStage> m_Stages;
    ParserTextureStage m_Stage;
    std::unique_ptr<ParserProgram> m_ProgramSlots[ShaderKit::ParserPass::kProgramSlotCount];
    std::unique_ptr<ParserProgram> m_Program;
    std::unique_ptr<ParserSubProgram> m_SubProgram;
    std::vector<const std::string*> m_KeywordNames;
    std::vector<std::unique_ptr<char[]>> m_ParserStacks;
};

// Numbers used as indices, counts and sizes: truncated toward zero, held within int.
int TruncateToInt(float number);
ShaderKit::FloatVal ToFloatVal(const ParsedValue& value);
ShaderKit::VectorVal ToVectorVal(const ParsedColor& color);
