#include "Tools/DataBuilder/Builder/BuiltinShaders.h"

#include <map>

namespace
{
// Vertex-lit passes. The fixed-function lighting (ambient at half strength, lights at full) is doubled by the
// combiner, so that a white light on a white surface gives white. Lightmapped objects draw the second pass: the
// lightmap through the second texture coordinates, doubled onto the texture.
std::string LitPasses(const std::string& material, bool separateSpecular, const std::string& blendState)
{
    return "Pass { Tags { \"LightMode\" = \"Vertex\" } " + blendState + " Material { " + material + " } Lighting On" +
           (separateSpecular ? " SeparateSpecular On" : "") +
           "\n"
           "  SetTexture [_MainTex] { combine texture * primary DOUBLE, texture * primary } }\n"
           "Pass { Tags { \"LightMode\" = \"VertexLM\" } " +
           blendState +
           " Lighting Off\n"
           "  BindChannels { Bind \"Vertex\", vertex Bind \"normal\", normal Bind \"texcoord1\", texcoord0 "
           "Bind \"texcoord\", texcoord1 }\n"
           "  SetTexture [oxbel_Lightmap] { matrix [oxbel_LightmapMatrix] constantColor [_Color] "
           "combine texture * constant }\n"
           "  SetTexture [_MainTex] { combine texture * previous DOUBLE, texture * primary } }\n";
}

const char* const kDiffuseMaterial = "Diffuse [_Color] Ambient [_Color]";
const char* const kVertexLitMaterial =
    "Diffuse [_Color] Ambient [_Color] Shininess [_Shininess] Specular [_SpecColor] Emission [_Emission]";
const char* const kTransparentState = "ZWrite Off Blend SrcAlpha OneMinusSrcAlpha";

std::string LitShader(const std::string& name, bool vertexLit, bool transparent)
{
    std::string properties = "_Color (\"Main Color\", Color) = (1, 1, 1, 1)\n";
    if (vertexLit)
        properties += "  _SpecColor (\"Spec Color\", Color) = (1, 1, 1, 1) _Emission (\"Emissive Color\", Color) = "
                      "(0, 0, 0, 0) _Shininess (\"Shininess\", Range (0.01, 1)) = 0.7\n";
    properties += "  _MainTex (\"Base\", 2D) = \"white\" { }";
    const std::string tags = transparent ? "Tags { \"Queue\" = \"Transparent\" }\n" : "";
    return "Shader \"" + name + "\" {\nProperties { " + properties + " }\nSubShader { " + tags +
           LitPasses(vertexLit ? kVertexLitMaterial : kDiffuseMaterial, vertexLit,
                     transparent ? kTransparentState : "") +
           "}\n}\n";
}

// One pass per cube face, in the order the skybox draws them: +z, -z, +x, -x, +y, -y.
std::string SkyboxShader()
{
    static const char* const kFaces[6][2] = {{"_FrontTex", "Front (+Z)"}, {"_BackTex", "Back (-Z)"},
                                             {"_RightTex", "Right (+X)"}, {"_LeftTex", "Left (-X)"},
                                             {"_UpTex", "Up (+Y)"},       {"_DownTex", "Down (-Y)"}};
    std::string properties = "_Tint (\"Tint Color\", Color) = (0.5, 0.5, 0.5, 0.5)\n";
    std::string passes;
    for (const auto& face : kFaces)
    {
        properties += std::string("  ") + face[0] + " (\"" + face[1] + "\", 2D) = \"white\" { }\n";
        passes += std::string("Pass { SetTexture [") + face[0] +
                  "] { constantColor [_Tint] combine texture * constant DOUBLE } }\n";
    }
    return "Shader \"RenderFX/Skybox\" {\nProperties { " + properties +
           "}\nSubShader { Tags { \"Queue\" = \"Background\" } Cull Off ZWrite Off Fog { Mode Off } Lighting Off\n" +
           passes + "}\n}\n";
}

// Screen-space drawing: no depth, no culling (GUI projections flip y), alpha blended.
const char* const kScreenState =
    "Lighting Off Cull Off ZWrite Off ZTest Always Fog { Mode Off } Blend SrcAlpha OneMinusSrcAlpha";

// Text: the glyph texture's alpha times the material colour.
std::string FontShader()
{
    return std::string("Shader \"GUI/Text Shader\" {\nProperties { _MainTex (\"Font Texture\", 2D) = \"white\" {}\n"
                       "  _Color (\"Text Color\", Color) = (1, 1, 1, 1) }\n"
                       "SubShader { Tags { \"Queue\" = \"Transparent\" } ") +
           kScreenState +
           "\nPass { SetTexture [_MainTex] { constantColor [_Color] combine constant, texture * constant } } }\n}\n";
}

// Textures in screen space tinted by the vertex colour, doubled: a mid-grey colour shows the texture as it is.
std::string GUITextureShader()
{
    return std::string(
               "Shader \"Hidden/Internal-GUITexture\" {\nProperties { _MainTex (\"Texture\", 2D) = \"white\" {} }\n"
               "SubShader { ") +
           kScreenState +
           "\nPass { BindChannels { Bind \"Vertex\", vertex Bind \"Color\", color Bind \"TexCoord\", texcoord }\n"
           "  SetTexture [_MainTex] { combine texture * primary DOUBLE, texture * primary DOUBLE } } }\n}\n";
}

// The immediate-mode GUI's shaders: textures tinted by the vertex colour (blended or opaque) and text tinted by
// "_Color". Their last stage cuts the drawing to the GUI's clip rectangle: the global "_GUIClipTexture" is
// transparent outside it and is sampled where each pixel lies in the GUI's clip space, so the cut follows any GUI
// matrix. Blended drawing takes the clip texture's alpha into its own; opaque drawing keeps what it lets through
// by the alpha test.
const char* const kBlendedClipStage = "  SetTexture [_GUIClipTexture] { combine previous, previous * texture }";
const char* const kOpaqueClipStage = "  SetTexture [_GUIClipTexture] { combine previous, texture }";

std::string GUIClipShader(const char* name, bool blended)
{
    return std::string("Shader \"") + name +
           "\" {\nProperties { _MainTex (\"Texture\", 2D) = \"white\" {} }\nSubShader { " +
           (blended ? kScreenState
                    : "Lighting Off Cull Off ZWrite Off ZTest Always Fog { Mode Off } AlphaTest Greater 0.5") +
           "\nPass { BindChannels { Bind \"Vertex\", vertex Bind \"Color\", color Bind \"TexCoord\", texcoord }\n"
           "  SetTexture [_MainTex] { combine texture * primary, texture * primary }\n" +
           (blended ? kBlendedClipStage : kOpaqueClipStage) + " } }\n}\n";
}

std::string GUITextShader()
{
    return std::string("Shader \"Hidden/Internal-GUITextureClipText\" {\nProperties { _MainTex (\"Texture\", 2D) = "
                       "\"white\" {}\n"
                       "  _Color (\"Color\", Color) = (1, 1, 1, 1) }\nSubShader { ") +
           kScreenState +
           "\nPass { SetTexture [_MainTex] { constantColor [_Color] combine constant, texture * constant }\n" +
           kBlendedClipStage + " } }\n}\n";
}

// Camera-space quads coloured by their vertices (particles, trails): the texture tinted, unlit, not fogged.
std::string ParticleShader(const std::string& name, const std::string& blend)
{
    return "Shader \"" + name +
           "\" {\nProperties { _TintColor (\"Tint Color\", Color) = (0.5, 0.5, 0.5, 0.5) _MainTex (\"Particle "
           "Texture\", 2D) = \"white\" { } }\n"
           "SubShader { Tags { \"Queue\" = \"Transparent\" }\n"
           "Pass { Blend " +
           blend +
           " Cull Off Lighting Off ZWrite Off Fog { Mode Off }\n"
           "  BindChannels { Bind \"Vertex\", vertex Bind \"Color\", color Bind \"TexCoord\", texcoord }\n"
           "  SetTexture [_MainTex] { constantColor [_TintColor] combine constant * primary }\n"
           "  SetTexture [_MainTex] { combine texture * previous DOUBLE } } }\n}\n";
}

// Screen-space glows added onto the image: halos fade by the falloff texture's alpha, flares by their texture.
// The engine binds the falloff or flare texture under the declared name; a stage naming an undeclared texture
// would sample the transparent default texture instead.
std::string GlowShader(const std::string& name, const std::string& texture, const std::string& state,
                       const std::string& stage)
{
    return "Shader \"" + name + "\" {\nProperties { " + texture + " (\"Texture\", 2D) = \"black\" { } }\n" +
           "SubShader { Tags { \"Queue\" = \"Transparent\" }\nPass { Blend One One " + state +
           "Cull Off Lighting Off ZWrite Off Fog { Mode Off }\n"
           "  BindChannels { Bind \"Vertex\", vertex Bind \"Color\", color Bind \"TexCoord\", texcoord }\n  " +
           stage + " } }\n}\n";
}

const std::map<std::string, std::string>& GetShaderTexts()
{
    static const std::map<std::string, std::string> texts = {
        {"Normal-Diffuse.shader", LitShader("Diffuse", false, false)},
        {"Normal-VertexLit.shader", LitShader("VertexLit", true, false)},
        {"Alpha-Diffuse.shader", LitShader("Transparent/Diffuse", false, true)},
        {"Alpha-VertexLit.shader", LitShader("Transparent/VertexLit", true, true)},
        {"skybox.shader", SkyboxShader()},
        {"Font.shader", FontShader()},
        {"Internal-GUITexture.shader", GUITextureShader()},
        {"Internal-GUITextureClip.shader", GUIClipShader("Hidden/Internal-GUITextureClip", true)},
        {"Internal-GUITextureBlit.shader", GUIClipShader("Hidden/Internal-GUITextureBlit", false)},
        {"Internal-GUITextureClipText.shader", GUITextShader()},
        {"Internal-BlitCopy.shader",
         "Shader \"Hidden/BlitCopy\" {\nProperties { _MainTex (\"Texture\", 2D) = \"white\" {} }\n"
         "SubShader { Pass { ZTest Always Cull Off ZWrite Off Fog { Mode Off } Lighting Off\n"
         "SetTexture [_MainTex] { combine texture } } }\n}\n"},
        {"Particle Add.shader", ParticleShader("Particles/Additive", "SrcAlpha One")},
        {"Particle Alpha Blend.shader", ParticleShader("Particles/Alpha Blended", "SrcAlpha OneMinusSrcAlpha")},
        {"Internal-Halo.shader",
         GlowShader("Hidden/Internal Halo", "_HaloFalloff", "",
                    "SetTexture [_HaloFalloff] { combine primary * texture alpha, primary * texture alpha }")},
        {"Internal-Flare.shader",
         GlowShader("Hidden/Internal Flare", "_FlareTexture", "ZTest Always ",
                    "SetTexture [_FlareTexture] { combine texture * primary, texture alpha * primary alpha }")},
    };
    return texts;
}
} // namespace

std::string FindBuiltinShaderText(const std::string& resourceName)
{
    const auto& texts = GetShaderTexts();
    auto found = texts.find(resourceName);
    return found != texts.end() ? found->second : std::string();
}

std::string FindBuiltinMaterialShader(const std::string& materialName)
{
    return materialName == "Default-Diffuse.mat" ? "Normal-Diffuse.shader" : std::string();
}
