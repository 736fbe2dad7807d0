#pragma once
#include <functional>
#include <set>
#include <string>

#include <nlohmann/json_fwd.hpp>

class GameLiterals;
struct GameContent;

// The rules the game's content must keep, checked on a project description (ContentBuilder.h) before it is
// built. Each rule looks only at the objects it is about, so a project without them passes:
//   - the scenes "Menu", "Game" and "GameLow" come together, the menu first;
//   - the panels shown while time stands still (pause, result, failure) lock no input and change at once: every
//     element of their transitions and of their controls' transitions has no delay and no duration, and their
//     controls have no invoke delay;
//   - no collider of the aim layers (12, 13) overlaps one of the UI layer (11) in the x-y plane of its scene;
//   - level buttons are batched sprites ("m_Managed" with a "batchManager"), and on each page ordering them by
//     name orders them by "indexInWorld";
//   - the component a "soundToggle" field names has the state animations On, Off and Disabled, in that order;
//   - every sprite animation definition has one source id per layout;
//   - the sprite shader (literal "shaders.sprite") multiplies texture, vertex colour and a material colour;
//   - every "receiverMethod" exists on the script its "receiverScript" names;
//   - every weak spot names its target or walker, every toggle switch its platform, every walker its end marker.
// Shader texts are given separately (name -> text) when they do not stand in the project.
class ContentRules
{
public:
    // Whether a script class (as content names it, "Namespace.Class") or one of its bases has a method of that name.
    typedef std::function<bool(const std::string& scriptClass, const std::string& method)> MethodLookup;

    explicit ContentRules(const GameLiterals& literals) : m_Literals(literals) {}

    // False with a message naming the scene, the object and the field of the first broken rule.
    bool Check(const nlohmann::json& project, const nlohmann::json& extraShaders, const MethodLookup& hasMethod,
               std::string& error) const;

private:
    const GameLiterals& m_Literals;
};

// Whether every object name of every generated level is a prefab resource where the level loader looks for it
// (the world's folder, then the bare name) and every shot of every shot list is one by its name. prefabPaths
// are the resource paths of the project's prefabs; resource paths are compared ignoring case. False with a
// message naming the level and the object.
bool CheckLevelPrefabs(const GameContent& content, const std::set<std::string>& prefabPaths, std::string& error);

// Whether a shader text's first pass multiplies the texture, the vertex colour (bound from the mesh, lighting
// off) and a colour property; false with the reason.
bool ShaderMultipliesTextureVertexAndMaterialColor(const std::string& text, std::string& reason);
