/* Grammar of the shader language. LALR(1) without error recovery: the first token that cannot be shifted reports
   "Parse error: syntax error" and the parse fails. The actions build the tree through ShaderParseContext. */
%require "3.8"
%define api.pure full
%define api.prefix {shaderkit_}
%define api.token.prefix {TK_}
%define parse.error simple
%token-table
%param {ShaderParseContext& context}

%code requires {
#include <cstdint>
#include <string>

#include "External/shaderkit/Library/ShaderParseContext.h"
}

%code {
#include <algorithm>

#include "External/shaderkit/Library/ShaderKeyword.h"
#include "External/shaderkit/Library/ShaderScanner.h"
#include "Runtime/GfxDevice/TextureCombinerWord.h"
#include "Runtime/Utilities/StringUtilities.h"

// The stack starts with 200 entries and doubles up to 10000; past that the parse ends with "memory exhausted".
// Its blocks belong to the context, so a parse that ends early frees them with it.
#define YYINITDEPTH 200
#define YYMAXDEPTH 10000
#define YYSTACK_ALLOC(bytes) context.AllocateParserStack(bytes)
#define YYSTACK_ALLOC_MAXIMUM (static_cast<YYSIZE_T>(-1))

namespace
{
int shaderkit_lex(SHADERKIT_STYPE* value, ShaderParseContext& context)
{
    ShaderTokenValue token{};
    int kind = context.GetScanner().Next(token);
    if (kind == TK_NUMBER)
        value->number = token.number;
    else if (kind == TK_NAMEREF || kind == TK_IDENTIFIER || kind == TK_STRING)
        value->text = token.text;
    else
        value->integer = token.integer;
    return kind;
}

void shaderkit_error(ShaderParseContext& context, const char* message)
{
    context.GetScanner().ReportParseError(message);
}

ParsedVector Vector4(float x, float y, float z, float w) { return ParsedVector{{x, y, z, w}}; }

ParsedColor Color4(ParsedValue r, ParsedValue g, ParsedValue b, ParsedValue a) { return ParsedColor{{r, g, b, a}, -1}; }

uint32_t CombineTwoSources(int a, int operation, int b, int scale)
{
    if (operation >= ShaderKit::kCombinerLerp)
        return ShaderKit::CombinerLerp(a, operation - ShaderKit::kCombinerLerp, b, scale);
    return ShaderKit::CombinerBinary(a, operation, b, scale);
}
}
}

%union {
    float number;
    int integer;
    const std::string* text;
    uint32_t combiner;
    ParsedValue value;
    ParsedColor color;
    ParsedVector vector;
}

%token SHADER PROPERTIES CATEGORY SUBSHADER PASS USEPASS GRABPASS FALLBACK DEPENDENCY TAGS NAME LOD FLOAT RANGE
%token VECTOR COLOR PROGRAM SUBPROGRAM KEYWORDS CONSTBUFFER BINDCB BINDCHANNELS MATERIAL AMBIENT DIFFUSE SPECULAR
%token EMISSION SHININESS LIGHTING SEPARATESPECULAR ZWRITE OFFSET ALPHATOMASK CULL BLEND MATRIX ON OFF BIND ZTEST
%token ALPHATEST COLORMASK FOG COLORMATERIAL SETTEXTURE MODE DENSITY CONSTANTCOLOR COMBINE LERP DOT3 DOT3RGBA
%token DOUBLE QUAD LIGHTMAPMODE STAGEONE TEXGEN
%token <number> NUMBER
%token <text> STRING IDENTIFIER NAMEREF
%token <integer> COMPARE BLENDFACTOR CULLFACE FOGMODE MASK TEXDIM GENMODE TEXSOURCE CHANNEL COLORMATERIALMODE

%type <integer> on_off source operator scale
%type <combiner> combiner
%type <value> value
%type <color> color_value
%type <vector> default_vector

%%

shader
    : SHADER STRING { context.SetShaderName(*$2); } '{' properties_opt body '}'
    ;

properties_opt
    : %empty
    | PROPERTIES '{' property_list '}' { context.FinishProperties(); }
    ;

property_list
    : %empty
    | property_list property
    ;

property
    : IDENTIFIER '(' STRING ',' COLOR ')' '=' default_vector { context.AddProperty(*$1, *$3, ParserProperty::kColor, $8); }
    | IDENTIFIER '(' STRING ',' FLOAT ')' '=' default_vector { context.AddProperty(*$1, *$3, ParserProperty::kVector, $8); }
    | IDENTIFIER '(' STRING ',' VECTOR ')' '=' default_vector { context.AddProperty(*$1, *$3, ParserProperty::kVector, $8); }
    | IDENTIFIER '(' STRING ',' FLOAT ')' '=' NUMBER
        { context.AddProperty(*$1, *$3, ParserProperty::kFloat, Vector4($8, 0, 0, 0)); }
    | IDENTIFIER '(' STRING ',' RANGE '(' NUMBER ',' NUMBER ')' ')' '=' NUMBER
        { context.AddProperty(*$1, *$3, ParserProperty::kRange, Vector4($13, $7, $9, 0)); }
    | texture_property
    | texture_property '{' texture_option_list '}'
    ;

texture_property
    : IDENTIFIER '(' STRING ',' TEXDIM ')' '=' STRING { context.AddTextureProperty(*$1, *$3, $5, *$8); }
    ;

texture_option_list
    : %empty
    | texture_option_list texture_option
    ;

texture_option
    : TEXDIM
    | TEXGEN GENMODE { context.SetTexturePropertyTexGen($2); }
    | MATRIX NAMEREF { context.SetTexturePropertyMatrix(*$2); }
    | LIGHTMAPMODE
    ;

default_vector
    : '(' NUMBER ',' NUMBER ',' NUMBER ',' NUMBER ')' { $$ = Vector4($2, $4, $6, $8); }
    | '(' NUMBER ',' NUMBER ',' NUMBER ')' { $$ = Vector4($2, $4, $6, 1); }
    ;

body
    : %empty
    | body category
    | body subshader
    | body fallback
    ;

category
    : CATEGORY '{' { context.PushLevel(); } state_command_list body '}' { context.PopLevel(); }
    ;

subshader
    : SUBSHADER '{' { context.BeginSubShader(); } subshader_items '}' { context.EndSubShader(); }
    ;

subshader_items
    : subshader_item_list pass
    ;

subshader_item_list
    : %empty
    | subshader_item_list state_command
    | subshader_item_list pass
    ;

fallback
    : FALLBACK STRING { context.SetFallback(*$2); }
    | FALLBACK STRING ',' NUMBER { context.SetFallback(*$2); }
    | FALLBACK OFF { context.SetFallbackOff(); }
    | DEPENDENCY STRING '=' STRING { context.AddDependency(*$2, *$4); }
    ;

pass
    : PASS '{' { context.BeginPass(); } state_command_list texture_stage_list '}' { context.EndPass(); }
    | GRABPASS '{' { context.BeginGrabPass(); } grab_item_list '}' { context.EndGrabPass(); }
    | USEPASS STRING { context.AddUsePass(*$2); }
    ;

grab_item_list
    : %empty
    | grab_item_list grab_item
    ;

grab_item
    : TAGS '{' { context.BeginTags(); } tag_list '}' { context.MergeTagsIntoGrabPass(); }
    | NAME STRING { context.SetGrabPassName(*$2); }
    ;

tag_list
    : %empty
    | tag_list tag
    ;

tag
    : IDENTIFIER '=' IDENTIFIER { context.AddTag(*$1, *$3); }
    | STRING '=' STRING { context.AddTag(*$1, *$3); }
    ;

state_command_list
    : %empty
    | state_command_list state_command
    ;

state_command
    : LOD NUMBER { context.Level().lod = TruncateToInt($2); }
    | NAME STRING { context.Level().name = ToUpperString(*$2); }
    | TAGS '{' { context.BeginTags(); } tag_list '}' { context.MergeTagsIntoLevel(); }
    | BINDCHANNELS '{' binding_list '}'
    | MATERIAL '{' material_item_list '}'
    | FOG '{' fog_item_list '}'
    | COLOR color_value { context.Level().color = ToVectorVal($2); }
    | LIGHTING on_off { context.Level().lighting = $2; }
    | ALPHATOMASK on_off { context.Level().alphaToMask = $2; }
    | ZTEST COMPARE { context.Level().zTest = $2; }
    | ZTEST OFF { context.Level().zTest = 0; }
    | ZWRITE on_off { context.Level().zWrite = $2; }
    | COLORMATERIAL COLORMATERIALMODE { context.Level().colorMaterial = $2; }
    | COLORMASK MASK { context.Level().colorMask = $2; }
    | ALPHATEST COMPARE value
        {
            context.Level().alphaTest = $2;
            context.Level().alphaTestRef = ToFloatVal($3);
        }
    | ALPHATEST OFF { context.Level().alphaTest = 0; }
    | CULL CULLFACE { context.Level().culling = $2; }
    | CULL OFF { context.Level().culling = 0; }
    | BLEND BLENDFACTOR BLENDFACTOR ',' BLENDFACTOR BLENDFACTOR
        {
            ParserShaderState& level = context.Level();
            level.srcBlend = $2;
            level.dstBlend = $3;
            level.srcBlendAlpha = $5;
            level.dstBlendAlpha = $6;
        }
    | BLEND BLENDFACTOR BLENDFACTOR
        {
            ParserShaderState& level = context.Level();
            level.srcBlend = level.srcBlendAlpha = $2;
            level.dstBlend = level.dstBlendAlpha = $3;
        }
    | BLEND OFF
        {
            ParserShaderState& level = context.Level();
            level.srcBlend = level.srcBlendAlpha = 1;
            level.dstBlend = level.dstBlendAlpha = 0;
        }
    | SEPARATESPECULAR on_off { context.Level().separateSpecular = $2; }
    | OFFSET NUMBER ',' NUMBER
        {
            context.Level().offsetFactor = $2;
            context.Level().offsetUnits = $4;
        }
    | PROGRAM STRING '{' { context.BeginProgram(); } subprogram_list '}' { context.EndProgram(*$2); }
    ;

binding_list
    : binding
    | binding_list binding
    ;

binding
    : BIND STRING ',' CHANNEL { context.BindChannel(*$2, $4); }
    ;

fog_item_list
    : %empty
    | fog_item_list fog_item
    ;

fog_item
    : COLOR color_value { context.Level().fogColor = ToVectorVal($2); }
    | MODE FOGMODE { context.Level().fogMode = $2; }
    | DENSITY value { context.Level().fogDensity = ToFloatVal($2); }
    | RANGE value ',' value
        {
            context.Level().fogStart = ToFloatVal($2);
            context.Level().fogEnd = ToFloatVal($4);
        }
    ;

material_item_list
    : %empty
    | material_item_list material_item
    ;

material_item
    : AMBIENT color_value { context.Level().ambient = ToVectorVal($2); }
    | DIFFUSE color_value { context.Level().diffuse = ToVectorVal($2); }
    | SPECULAR color_value { context.Level().specular = ToVectorVal($2); }
    | EMISSION color_value { context.Level().emission = ToVectorVal($2); }
    | SHININESS value { context.Level().shininess = ToFloatVal($2); }
    ;

texture_stage_list
    : %empty
    | texture_stage_list texture_stage
    ;

texture_stage
    : stage_head { context.EndStage(); }
    | stage_head '{' stage_item_list '}' { context.EndStage(); }
    ;

stage_head
    : SETTEXTURE NAMEREF { context.BeginStage(*$2); }
    ;

stage_item_list
    : %empty
    | stage_item_list stage_item
    ;

stage_item
    : CONSTANTCOLOR color_value
        {
            context.Stage().constantColor = ToVectorVal($2);
            context.Stage().hasConstantColor = true;
        }
    | COMBINE combiner { context.Stage().combColor = context.Stage().combAlpha = $2; }
    | COMBINE combiner ',' combiner
        {
            context.Stage().combColor = $2;
            context.Stage().combAlpha = ShaderKit::CombinerAsAlpha($4);
        }
    | MATRIX NAMEREF { context.Stage().matrixName = context.PropertyID(*$2); }
    ;

combiner
    : source operator source scale { $$ = CombineTwoSources($1, $2, $3, $4); }
    | source scale { $$ = ShaderKit::CombinerReplace($1, $2); }
    | source '*' source scale { $$ = ShaderKit::CombinerBinary($1, ShaderKit::kCombinerModulate, $3, $4); }
    | source '*' source '+' source scale
        { $$ = ShaderKit::CombinerMultiplyAdd($1, ShaderKit::kCombinerMultiplyAdd, $3, $5, $6); }
    | source '*' source '+' '-' source scale
        { $$ = ShaderKit::CombinerMultiplyAdd($1, ShaderKit::kCombinerMultiplyAddSigned, $3, $6, $7); }
    | source '*' source '-' source scale
        { $$ = ShaderKit::CombinerMultiplyAdd($1, ShaderKit::kCombinerMultiplySubtract, $3, $5, $6); }
    ;

operator
    : '+' { $$ = ShaderKit::kCombinerAdd; }
    | '+' '-' { $$ = ShaderKit::kCombinerAddSigned; }
    | '-' { $$ = ShaderKit::kCombinerSubtract; }
    | DOT3 { $$ = ShaderKit::kCombinerDot3; }
    | DOT3RGBA { $$ = ShaderKit::kCombinerDot3RGBA; }
    | LERP '(' TEXSOURCE ')' { $$ = ShaderKit::kCombinerLerp + $3; }
    ;

source
    : TEXSOURCE { $$ = $1; }
    | STAGEONE '-' TEXSOURCE { $$ = $3 + ShaderKit::kCombinerOneMinus; }
    ;

scale
    : %empty { $$ = 1; }
    | DOUBLE { $$ = 2; }
    | QUAD { $$ = 4; }
    ;

value
    : NUMBER { $$ = ParsedValue{$1, -1}; }
    | NAMEREF { $$ = ParsedValue{0.0F, context.PropertyID(*$1)}; }
    ;

on_off
    : ON { $$ = 1; }
    | OFF { $$ = 0; }
    ;

color_value
    : '(' value ',' value ',' value ',' value ')' { $$ = Color4($2, $4, $6, $8); }
    | '(' value ',' value ',' value ')' { $$ = Color4($2, $4, $6, ParsedValue{1.0F, -1}); }
    | NAMEREF
        {
            $$ = Color4(ParsedValue{0, -1}, ParsedValue{0, -1}, ParsedValue{0, -1}, ParsedValue{0, -1});
            $$.nameID = context.PropertyID(*$1);
        }
    ;

subprogram_list
    : %empty
    | subprogram_list subprogram
    ;

subprogram
    : SUBPROGRAM STRING '{' { context.BeginSubProgram($2); } program_item_list '}' { context.EndSubProgram(); }
    | SUBPROGRAM '{' { context.BeginSubProgram(nullptr); } program_item_list '}' { context.EndSubProgram(); }
    ;

program_item_list
    : %empty
    | program_item_list program_item
    ;

program_item
    : STRING { if (context.SubProgram()) context.SubProgram()->text = *$1; }
    | BIND STRING CHANNEL
        {
            if (context.SubProgram())
                ShaderKit::BindChannel(context.SubProgram()->channels, ShaderChannelFromName(*$2), $3, false, nullptr);
        }
    | FLOAT NUMBER NAMEREF { context.AddSubProgramVector(*$3, $2, 1); }
    | VECTOR NUMBER NAMEREF { context.AddSubProgramVector(*$3, $2, 4); }
    | MATRIX NUMBER NAMEREF { context.AddSubProgramMatrix(*$3, $2, 4); }
    | MATRIX NUMBER NAMEREF NUMBER { context.AddSubProgramMatrix(*$3, $2, TruncateToInt($4)); }
    | SETTEXTURE NUMBER NAMEREF TEXDIM { context.AddSubProgramTexture(*$3, TruncateToInt($2), $4); }
    | SETTEXTURE NAMEREF TEXDIM { context.AddSubProgramTexture(*$2, -1, $3); }
    | KEYWORDS '{' { context.KeywordNames().clear(); } keyword_list '}' { context.SetKeywords(context.KeywordNames()); }
    | CONSTBUFFER STRING NUMBER { context.AddConstantBuffer(*$2, $3); }
    | BINDCB STRING NUMBER
        {
            if (context.SubProgram())
                context.SubProgram()->bufferBindings.push_back({*$2, TruncateToInt($3)});
        }
    ;

keyword_list
    : %empty
    | keyword_list STRING { context.KeywordNames().push_back($2); }
    ;

%%

const char* ShaderTokenName(int kind)
{
    return yytname[YYTRANSLATE(kind)];
}
