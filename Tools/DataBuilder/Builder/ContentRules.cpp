/*
 * Checks a content description against the game's content rules before it is built. ContentIndex
 * flattens every scene's and prefab's game object trees into two lists: game objects with a parent
 * index, and components with an owner index. Each Check function reads those lists or the raw JSON
 * and stops at the first broken rule, with a message saying where. ContentRules::Check chains the
 * checks with &&, so error holds only the first failure. Scene, panel, animation and shader names
 * come from GameLiterals rather than being fixed here.
 */
#include "Tools/DataBuilder/Builder/ContentRules.h"

#include <algorithm>
#include <map>
#include <set>

#include <nlohmann/json.hpp>

#include "External/shaderkit/Library/ParseShaderText.h"
#include "External/shaderkit/Library/ParserPass.h"
#include "External/shaderkit/Library/ParserShader.h"
#include "Runtime/GfxDevice/ShaderErrors.h"
#include "Runtime/GfxDevice/TextureCombinerWord.h"
#include "Runtime/Utilities/StringUtilities.h"
#include "Tools/ContentGen/Generators/GameContent.h"
#include "Tools/ContentGen/Generators/GameLiterals.h"

namespace
{
// Colliders on kUILayer are treated as controls and those on kAimLayers as aim areas;
// CheckAimUnderControls compares the two sets.
const int kUILayer = 11;
const int kAimLayers[] = {12, 13};
// The slot read from the pass's sourceForTarget, and the source value it must hold there, for the
// sprite shader rule.
const int kBindColorTarget = 2;
const int kVertexColorSource = 2;

// Returns a shared null value for a non-object or a missing name. Calls can then be chained, as in
// Member(Member(x, "fields"), "m_Layer"), and the result iterated, since a null json iterates over
// nothing.
const nlohmann::json& Member(const nlohmann::json& object, const char* name)
{
    static const nlohmann::json kNull;
    return object.is_object() && object.contains(name) ? object[name] : kNull;
}

// Missing and non-string members both give an empty string, so callers cannot tell them apart from
// an empty text.
std::string Text(const nlohmann::json& object, const char* name)
{
    const nlohmann::json& value = Member(object, name);
    return value.is_string() ? value.get<std::string>() : std::string();
}

// A vector field given as [x, y, z] or {"x": .., "y": .., "z": ..}; missing parts keep the fallback.
void ReadVector(const nlohmann::json& value, double vector[3])
{
    static const char* const kNames[] = {"x", "y", "z"};
    for (int i = 0; i < 3; ++i)
    {
        // An array gives its i-th element and an object its "x", "y" or "z" member. A short array
        // or a non-number part leaves the fallback: [2] read over {1, 1, 1} gives {2, 1, 1}.
        const nlohmann::json* part = value.is_array() && value.size() > static_cast<size_t>(i) ? &value[i]
                                     : value.is_object() && value.contains(kNames[i])          ? &value[kNames[i]]
                                                                                               : nullptr;
        if (part && part->is_number())
            vector[i] = part->get<double>();
    }
}

// The game objects and components of every scene and prefab, with where they stand.
class ContentIndex
{
public:
    struct GameObject
    {
        // Points into the project JSON, so an index must not outlive the description it was built
        // from.
        const nlohmann::json* description;
        std::string where; // "scene 'Menu': object 'Pause'"
        std::string scene; // empty for a prefab
        // Index in gameObjects of the father game object, or -1 for a root.
        int parent;
    };
    struct Component
    {
        const nlohmann::json* description;
        // Index in gameObjects of the game object that carries this component.
        int gameObject;
    };

    // Scenes come first in their order, then prefabs. Add works depth first, so a parent always
    // sits before its children in gameObjects.
    explicit ContentIndex(const nlohmann::json& project)
    {
        const nlohmann::json& scenes = Member(project, "scenes");
        for (size_t i = 0; scenes.is_array() && i < scenes.size(); ++i)
        {
            const std::string scene = SceneName(scenes[i]);
            for (const nlohmann::json& gameObject : Member(scenes[i], "gameObjects"))
                Add(gameObject, "scene '" + scene + "'", scene, -1);
        }
        // Prefab objects get an empty scene, which makes CheckAimUnderControls skip them.
        const nlohmann::json& prefabs = Member(project, "prefabs");
        for (auto item = prefabs.begin(); prefabs.is_object() && item != prefabs.end(); ++item)
            Add(item.value(), "prefab '" + item.key() + "'", std::string(), -1);
    }

    // Drops folders and everything from the first dot: "Scenes/Menu.unity" gives "Menu". Without a
    // slash, find_last_of gives npos, and npos + 1 wraps to 0, so the whole name is kept.
    static std::string SceneName(const nlohmann::json& scene)
    {
        std::string name = Text(scene, "name");
        name = name.substr(name.find_last_of('/') + 1);
        return name.substr(0, name.find('.'));
    }

    // A reference has the form "@key"; any other value, or a key no component carries, gives null.
    // When two components share a key, the one added later wins, because m_ComponentKeys is
    // overwritten.
    const Component* FindComponent(const nlohmann::json& reference) const
    {
        if (!reference.is_string() || reference.get<std::string>().rfind('@', 0) != 0)
            return nullptr;
        auto found = m_ComponentKeys.find(reference.get<std::string>().substr(1));
        return found == m_ComponentKeys.end() ? nullptr : &components[found->second];
    }

    // World position and scale of a game object, from its transform chain (rotations are not followed).
    void WorldPlacement(int index, double position[3], double scale[3]) const
    {
        // Missing transform fields leave position 0 and scale 1. The method recurses up the parent
        // chain: parent at x = 1 with scale 2 and child local x = 3 with scale 0.5 give world x =
        // 1 + 2 * 3 = 7 and scale 1.
        double localPosition[3] = {0, 0, 0}, localScale[3] = {1, 1, 1};
        const nlohmann::json& transform = Member(*gameObjects[index].description, "transform");
        ReadVector(Member(transform, "m_LocalPosition"), localPosition);
        ReadVector(Member(transform, "m_LocalScale"), localScale);
        double parentPosition[3] = {0, 0, 0}, parentScale[3] = {1, 1, 1};
        if (gameObjects[index].parent >= 0)
            WorldPlacement(gameObjects[index].parent, parentPosition, parentScale);
        for (int i = 0; i < 3; ++i)
        {
            position[i] = parentPosition[i] + parentScale[i] * localPosition[i];
            scale[i] = parentScale[i] * localScale[i];
        }
    }

    // Layer 0 when "m_Layer" is missing or not an integer.
    int Layer(int index) const
    {
        const nlohmann::json& layer = Member(Member(*gameObjects[index].description, "fields"), "m_Layer");
        return layer.is_number_integer() ? layer.get<int>() : 0;
    }

    std::vector<GameObject> gameObjects;
    std::vector<Component> components;

private:
    // Children reuse the caller's where prefix, so a message names the object itself but not its
    // path. Components without a key are listed but cannot be found by FindComponent.
    void Add(const nlohmann::json& gameObject, const std::string& where, const std::string& scene, int parent)
    {
        const int index = static_cast<int>(gameObjects.size());
        gameObjects.push_back({&gameObject, where + ": object '" + Text(gameObject, "name") + "'", scene, parent});
        for (const nlohmann::json& component : Member(gameObject, "components"))
        {
            if (!Text(component, "key").empty())
                m_ComponentKeys[Text(component, "key")] = components.size();
            components.push_back({&component, index});
        }
        for (const nlohmann::json& child : Member(gameObject, "children"))
            Add(child, where, scene, index);
    }

    std::map<std::string, size_t> m_ComponentKeys;
};

const nlohmann::json& FieldOf(const ContentIndex::Component& component, const char* name)
{
    return Member(Member(*component.description, "fields"), name);
}

// The part of "script" after the last dot: "Namespace.Class" gives "Class". A component without a
// script gives an empty string.
std::string ClassOf(const ContentIndex::Component& component)
{
    std::string script = Text(*component.description, "script");
    return script.substr(script.find_last_of('.') + 1);
}

// Returns false so that callers can write return Fail(...) in one step.
bool Fail(std::string& error, const std::string& message)
{
    error = message;
    return false;
}

// The rule applies only when at least one of the three game scenes exists. Then all three are
// required and the menu must be scene 0. Because one was found, names is not empty when front() is
// read.
bool CheckScenes(const nlohmann::json& project, const GameLiterals& literals, std::string& error)
{
    std::vector<std::string> names;
    for (const nlohmann::json& scene : Member(project, "scenes"))
        names.push_back(ContentIndex::SceneName(scene));
    const std::string game[] = {literals.Text("scenes.menu"), literals.Text("scenes.game"),
                                literals.Text("scenes.gameLow")};
    const bool any = std::any_of(std::begin(game), std::end(game),
                                 [&](const std::string& name)
                                 { return std::find(names.begin(), names.end(), name) != names.end(); });
    if (!any)
        return true;
    for (const std::string& name : game)
        if (std::find(names.begin(), names.end(), name) == names.end())
            return Fail(error, "the game's scenes need a scene '" + name + "'");
    return names.front() == game[0] || Fail(error, "the scene '" + game[0] + "' must be the first scene (index 0)");
}

// Every element of every transition below a panel's "transitions" field starts and ends at once.
bool CheckInstantTransitions(const nlohmann::json& value, const std::string& where, std::string& error)
{
    // Any object with an "elementParams" array is a transition. A nonzero "delay" or "duration" in
    // one of its elements fails the check.
    if (value.is_object() && Member(value, "elementParams").is_array())
    {
        const nlohmann::json& elements = value["elementParams"];
        for (size_t i = 0; i < elements.size(); ++i)
            for (const char* timing : {"delay", "duration"})
            {
                const nlohmann::json& seconds = Member(elements[i], timing);
                if (seconds.is_number() && seconds.get<double>() != 0)
                    return Fail(error, where + ": transition '" + Text(value, "name") + "' element " +
                                           std::to_string(i) + " has a " + timing + " of " + seconds.dump() +
                                           " s; a panel shown while time stands still must change at once");
            }
    }
    // Recursion continues into every member, elementParams included, so nested transitions are
    // checked as well.
    if (value.is_object() || value.is_array())
        for (const nlohmann::json& child : value)
            if (!CheckInstantTransitions(child, where, error))
                return false;
    return true;
}

// The panels shown while time stands still, their controls included: no panel locks the input, and no transition
// element or control's invoke delay waits for game time (it would never come).
bool CheckStillPanels(const ContentIndex& index, const GameLiterals& literals, std::string& error)
{
    const std::set<std::string> still = {literals.Text("panels.pause"), literals.Text("panels.result"),
                                         literals.Text("panels.fail")};
    for (const ContentIndex::Component& component : index.components)
    {
        // Walks up the ancestors to the first game object named as a still panel. Components on
        // the panel and on everything below it are checked; all others are skipped.
        int panel = component.gameObject;
        while (panel >= 0 && !still.count(Text(*index.gameObjects[panel].description, "name")))
            panel = index.gameObjects[panel].parent;
        if (panel < 0)
            continue;
        const ContentIndex::GameObject& owner = index.gameObjects[component.gameObject];
        const nlohmann::json& lock = FieldOf(component, "lockInput");
        // An entry of true or 1 counts as locking the input; false, 0 and other values pass.
        for (size_t i = 0; lock.is_array() && i < lock.size(); ++i)
            if (lock[i] == true || lock[i] == 1)
                return Fail(error, owner.where + ": \"lockInput\"[" + std::to_string(i) +
                                       "] is set; a panel shown while time stands still must not lock the input");
        const nlohmann::json& delay = FieldOf(component, "invokeDelay");
        if (delay.is_number() && delay.get<double>() != 0)
            return Fail(error, owner.where + ": \"invokeDelay\" is " + delay.dump() +
                                   " s; a control shown while time stands still must act at once");
        if (!CheckInstantTransitions(FieldOf(component, "transitions"), owner.where, error))
            return false;
    }
    return true;
}

// An axis-aligned x-y rectangle in world units, with the index of the game object that owns the
// collider.
struct Area
{
    double left, bottom, right, top;
    int gameObject;
};

// The x-y rectangles of the box and sphere colliders on a layer.
std::vector<Area> ColliderAreas(const ContentIndex& index, int layer)
{
    std::vector<Area> areas;
    for (const ContentIndex::Component& component : index.components)
    {
        const std::string className = Text(*component.description, "class");
        if ((className != "BoxCollider" && className != "SphereCollider") || index.Layer(component.gameObject) != layer)
            continue;
        // A box's size defaults to 1 on each axis; only x and y are used below.
        double position[3], scale[3], center[3] = {0, 0, 0}, size[3] = {1, 1, 1};
        index.WorldPlacement(component.gameObject, position, scale);
        ReadVector(FieldOf(component, "m_Center"), center);
        if (className == "BoxCollider")
            ReadVector(FieldOf(component, "m_Size"), size);
        else
        {
            const nlohmann::json& radius = FieldOf(component, "m_Radius");
            // A sphere becomes a square of side twice its radius. The radius defaults to 0.5,
            // giving a side of 1.
            size[0] = size[1] = 2 * (radius.is_number() ? radius.get<double>() : 0.5);
        }
        // The collider centre is scaled by the world scale, and rotation is ignored. With position
        // (2, 0), scale (2, 2), centre 0 and size (1, 1), the area spans x 1 to 3.
        const double x = position[0] + scale[0] * center[0], y = position[1] + scale[1] * center[1];
        // abs keeps the half sizes positive under negative scales.
        const double halfWidth = std::abs(scale[0] * size[0]) / 2, halfHeight = std::abs(scale[1] * size[1]) / 2;
        areas.push_back({x - halfWidth, y - halfHeight, x + halfWidth, y + halfHeight, component.gameObject});
    }
    return areas;
}

bool CheckAimUnderControls(const ContentIndex& index, std::string& error)
{
    const std::vector<Area> controls = ColliderAreas(index, kUILayer);
    for (int layer : kAimLayers)
        for (const Area& aim : ColliderAreas(index, layer))
            for (const Area& control : controls)
            {
                const ContentIndex::GameObject& aimObject = index.gameObjects[aim.gameObject];
                const ContentIndex::GameObject& controlObject = index.gameObjects[control.gameObject];
                // Only an aim area and a control in the same scene can clash; prefab objects,
                // which have an empty scene, never do.
                if (aimObject.scene != controlObject.scene || aimObject.scene.empty())
                    continue;
                // The overlap test is strict, so rectangles that only touch do not clash: an aim
                // right edge of 1 against a control left edge of 1 passes.
                if (aim.left < control.right && control.left < aim.right && aim.bottom < control.top &&
                    control.bottom < aim.top)
                    return Fail(error, aimObject.where + ": its aim collider (layer " + std::to_string(layer) +
                                           ") lies under the control '" + Text(*controlObject.description, "name") +
                                           "'; a press on the control would also aim");
            }
    return true;
}

bool CheckLevelButtons(const ContentIndex& index, std::string& error)
{
    // Buttons are grouped by their parent game object; root buttons share the key -1.
    std::map<int, std::vector<std::pair<std::string, int>>> pages; // page object -> (button name, index in world)
    for (const ContentIndex::Component& component : index.components)
    {
        if (ClassOf(component) != "LevelButton")
            continue;
        const ContentIndex::GameObject& owner = index.gameObjects[component.gameObject];
        // A level button is drawn by a sprite of the page's batch.
        bool batched = false;
        // At least one component of the same game object must have "m_Managed" true and a string
        // "batchManager".
        for (const nlohmann::json& sibling : Member(*owner.description, "components"))
        {
            const nlohmann::json& fields = Member(sibling, "fields");
            batched = batched || (Member(fields, "m_Managed") == true && Member(fields, "batchManager").is_string());
        }
        if (!batched)
            return Fail(error, owner.where +
                                   ": a level button must be a batched sprite (\"m_Managed\" with a \"batchManager\")");
        const nlohmann::json& indexInWorld = FieldOf(component, "indexInWorld");
        pages[owner.parent].emplace_back(Text(*owner.description, "name"),
                                         indexInWorld.is_number_integer() ? indexInWorld.get<int>() : 0);
    }
    for (auto& [page, buttons] : pages)
    {
        // Pairs sort by name, then by index. Each index must then be strictly greater than the one
        // before: "A" at 0 and "B" at 0 fail. Buttons without "indexInWorld" count as 0, so two of
        // them on one page also fail.
        std::sort(buttons.begin(), buttons.end());
        for (size_t i = 1; i < buttons.size(); ++i)
            if (buttons[i].second <= buttons[i - 1].second)
                return Fail(error, (page >= 0 ? index.gameObjects[page].where : std::string("a page")) +
                                       ": the level button '" + buttons[i].first + "' sorts after '" +
                                       buttons[i - 1].first + "' by name but not by \"indexInWorld\"");
    }
    return true;
}

bool CheckSoundToggle(const ContentIndex& index, const GameLiterals& literals, std::string& error)
{
    std::vector<std::string> wanted;
    // The wanted names are read from "animations.soundToggle.0", ".1" and so on, up to the first
    // key whose text is empty.
    for (int i = 0; !literals.Text("animations.soundToggle." + std::to_string(i)).empty(); ++i)
        wanted.push_back(literals.Text("animations.soundToggle." + std::to_string(i)));
    for (const ContentIndex::Component& component : index.components)
    {
        const nlohmann::json& reference = FieldOf(component, "soundToggle");
        if (reference.is_null())
            continue;
        const std::string where = index.gameObjects[component.gameObject].where + ": \"soundToggle\"";
        const ContentIndex::Component* toggle = index.FindComponent(reference);
        if (!toggle)
            return Fail(error, where + " names no component of the content");
        // A toggle with state animations shows the sound state by them; a plain button shows it by its faces.
        const nlohmann::json& animations = FieldOf(*toggle, "stateAnimations");
        std::vector<std::string> names;
        for (const nlohmann::json& animation : animations)
            names.push_back(Text(animation, "name"));
        // A toggle without "stateAnimations" passes. Otherwise it needs exactly the wanted names,
        // in the same order.
        if (!animations.is_null() && names != wanted)
            return Fail(error,
                        where + ": the toggle's state animations must be named " + nlohmann::json(wanted).dump());
    }
    return true;
}

bool CheckAnimationDefinitions(const nlohmann::json& value, const std::string& path, std::string& error)
{
    // Walks the whole description. Any object that has both a "sourceIds" and a "layouts" array
    // needs the same number of each. The path grows as "content.scenes[0].gameObjects[2]" and so
    // on.
    if (value.is_object() && Member(value, "sourceIds").is_array() && Member(value, "layouts").is_array() &&
        value["sourceIds"].size() != value["layouts"].size())
        return Fail(error, path + ": the sprite animation '" + Text(value, "name") + "' has " +
                               std::to_string(value["sourceIds"].size()) + " source ids for " +
                               std::to_string(value["layouts"].size()) + " layouts");
    if (value.is_object())
    {
        for (auto item = value.begin(); item != value.end(); ++item)
            if (!CheckAnimationDefinitions(item.value(), path + "." + item.key(), error))
                return false;
    }
    else if (value.is_array())
        for (size_t i = 0; i < value.size(); ++i)
            if (!CheckAnimationDefinitions(value[i], path + "[" + std::to_string(i) + "]", error))
                return false;
    return true;
}

bool CheckSpriteShader(const nlohmann::json& project, const nlohmann::json& extraShaders, const GameLiterals& literals,
                       std::string& error)
{
    const std::string spriteShader = literals.Text("shaders.sprite");
    std::vector<std::pair<std::string, std::string>> texts; // where, text
    // Shader text comes from the "m_Script" field of shared Shader assets and from the values of
    // extraShaders.
    for (const nlohmann::json& asset : Member(project, "sharedAssets"))
        if (Text(asset, "class") == "Shader")
            texts.emplace_back("shared asset '" + Text(asset, "key") + "'", Text(Member(asset, "fields"), "m_Script"));
    for (auto item = extraShaders.begin(); extraShaders.is_object() && item != extraShaders.end(); ++item)
        texts.emplace_back("shader '" + item.key() + "'", item.value().get<std::string>());
    for (const auto& [where, text] : texts)
    {
        ShaderErrors errors;
        std::unique_ptr<ParserShader> parsed = ParseShaderText(text.c_str(), text.size(), 7, errors);
        // Only the shader whose parsed name equals the sprite shader literal is checked. Texts
        // that do not parse are skipped, and nothing is checked when the literal is empty.
        if (!parsed || parsed->name != spriteShader || spriteShader.empty())
            continue;
        std::string reason;
        if (!ShaderMultipliesTextureVertexAndMaterialColor(text, reason))
            return Fail(error,
                        where + ": the sprite shader must multiply texture, vertex and material colour: " + reason);
    }
    return true;
}

bool CheckReceivers(const ContentIndex& index, const ContentRules::MethodLookup& hasMethod, std::string& error)
{
    for (const ContentIndex::Component& component : index.components)
    {
        // Only components that set both "receiverMethod" and "receiverScript" take part.
        const std::string method = Text(Member(*component.description, "fields"), "receiverMethod");
        const nlohmann::json& receiver = FieldOf(component, "receiverScript");
        if (method.empty() || receiver.is_null())
            continue;
        const std::string where = index.gameObjects[component.gameObject].where;
        const ContentIndex::Component* target = index.FindComponent(receiver);
        if (!target || Text(*target->description, "script").empty())
            return Fail(error, where + ": \"receiverScript\" names no script component of the content");
        const std::string script = Text(*target->description, "script");
        // When hasMethod is empty, only the link to a script component is checked.
        if (hasMethod && !hasMethod(script, method))
            return Fail(error, where + ": \"receiverMethod\" '" + method + "' is no method of " + script);
    }
    return true;
}

// Playing-field parts that cannot work alone: a weak spot forwards hits to a target or walker, a switch moves a
// platform, a walker walks to its end marker.
bool CheckFieldLinks(const ContentIndex& index, std::string& error)
{
    struct Link
    {
        const char* script;
        std::vector<const char*> fields; // one of them must be set
        const char* fault;
    };
    // A TargetWeakSpot passes when either "target" or "walker" is a non-empty string; each other
    // script needs its single field.
    const Link links[] = {{"TargetWeakSpot", {"target", "walker"}, "a weak spot on no target or walker"},
                          {"ToggleSwitch", {"platform"}, "a switch with no platform to move"},
                          {"WalkingTarget", {"endMarker"}, "a walker with no end marker to walk to"}};
    for (const ContentIndex::Component& component : index.components)
        for (const Link& link : links)
            if (ClassOf(component) == link.script &&
                std::none_of(link.fields.begin(), link.fields.end(),
                             [&](const char* field) {
                                 return FieldOf(component, field).is_string() &&
                                        !FieldOf(component, field).get<std::string>().empty();
                             }))
                return Fail(error, index.gameObjects[component.gameObject].where + ": " + link.fault);
    return true;
}

// What a colour combiner source contributes: 'T' texture, 'P' primary (vertex) colour, 'C' constant, or the
// previous stage's factors.
bool SourceFactors(int source, const std::string& previous, bool constantIsProperty, std::string& factors)
{
    // Returns false for sources it does not list, so the caller rejects that stage.
    switch (source)
    {
    case ShaderKit::kCombinerPrevious:
        factors = previous;
        return true;
    case ShaderKit::kCombinerTexture:
        factors = "T";
        return true;
    case ShaderKit::kCombinerPrimary:
        factors = "P";
        return true;
    case ShaderKit::kCombinerConstant:
        // A constant counts as the colour property only when it is bound to a named property; a
        // literal constant adds no factor.
        factors = constantIsProperty ? "C" : "";
        return true;
    default:
        return false; // an alpha or "one minus" source
    }
}
} // namespace

bool ShaderMultipliesTextureVertexAndMaterialColor(const std::string& text, std::string& reason)
{
    ShaderErrors errors;
    std::unique_ptr<ParserShader> parsed = ParseShaderText(text.c_str(), text.size(), 7, errors);
    // Only the first pass of the first subshader is examined, and it must be a normal pass.
    if (!parsed || parsed->subShaders.empty() || parsed->subShaders[0]->passes.empty() ||
        parsed->subShaders[0]->passes[0]->GetKind() != ShaderKit::ParserBasePass::kNormalPass)
        return reason = "it does not parse into a subshader with a pass", false;
    const auto& pass = static_cast<const ShaderKit::ParserPass&>(*parsed->subShaders[0]->passes[0]);
    // Lighting must be off, and the colour slot must be bound to the vertex colour source.
    if (pass.state.lighting || pass.state.channels.sourceForTarget[kBindColorTarget] != kVertexColorSource)
        return reason = "its pass must bind the mesh colour to \"Color\" with lighting off", false;
    std::string factors = "P"; // before the first stage, "previous" is the vertex colour
    for (const ParserTextureStage& stage : pass.stages)
    {
        const uint32_t word = stage.combColor;
        // The combiner word holds the operation in bits 8 to 15, the first source in bits 16 to 23
        // and the second source in bits 0 to 7.
        const int operation = (word >> 8) & 0xFF, first = (word >> 16) & 0xFF, second = word & 0xFF;
        const bool constantIsProperty = stage.hasConstantColor && stage.constantColor.nameID >= 0;
        std::string a, b;
        // The second source is read only for modulate; for replace only the first source matters.
        if (!SourceFactors(first, factors, constantIsProperty, a) ||
            (operation == ShaderKit::kCombinerModulate && !SourceFactors(second, factors, constantIsProperty, b)))
            return reason = "a stage combines something other than previous, texture, primary or constant", false;
        // Replace takes the first source's factors, and modulate joins both. For example, texture
        // times previous gives "TP", then previous times a property constant gives "TPC", which
        // passes. A later replace with the texture would reset this to "T", and the check would
        // then fail for the missing vertex colour.
        if (operation == ShaderKit::kCombinerReplace)
            factors = a;
        else if (operation == ShaderKit::kCombinerModulate)
            factors = a + b;
        else
            return reason = "a stage does more than replace or multiply", false;
    }
    // The final factors must contain the texture, the vertex colour and the colour property, each
    // at least once.
    for (char wanted : {'T', 'P', 'C'})
        if (factors.find(wanted) == std::string::npos)
            return reason = std::string("its result lacks the ") + (wanted == 'T'   ? "texture"
                                                                    : wanted == 'P' ? "vertex colour"
                                                                                    : "colour property"),
                   false;
    return true;
}

bool ContentRules::Check(const nlohmann::json& project, const nlohmann::json& extraShaders,
                         const MethodLookup& hasMethod, std::string& error) const
{
    // The index is built once and shared by the checks that need it. Because of the && chain, a
    // later check runs only when every earlier one has passed.
    const ContentIndex index(project);
    return CheckScenes(project, m_Literals, error) && CheckStillPanels(index, m_Literals, error) &&
           CheckAimUnderControls(index, error) && CheckLevelButtons(index, error) &&
           CheckSoundToggle(index, m_Literals, error) && CheckAnimationDefinitions(project, "content", error) &&
           CheckSpriteShader(project, extraShaders, m_Literals, error) && CheckReceivers(index, hasMethod, error) &&
           CheckFieldLinks(index, error);
}

bool CheckLevelPrefabs(const GameContent& content, const std::set<std::string>& prefabPaths, std::string& error)
{
    const GameLiterals& literals = content.literals;
    std::set<std::string> paths;
    for (const std::string& path : prefabPaths)
        paths.insert(ToLowerString(path));
    auto found = [&](const std::string& path) { return paths.count(ToLowerString(path)) != 0; };
    const std::string nameKey = literals.LevelKey("objectName"), shotList = literals.LevelKey("shotList");
    // Without a "folderSeparator" literal, "/" joins the world name to the object name.
    const std::string separator =
        literals.LevelKey("folderSeparator").empty() ? "/" : literals.LevelKey("folderSeparator");
    for (const GeneratedLevel& level : content.levels)
    {
        // level.world indexes the literals' world list to give the folder prefix.
        const std::string& world = literals.GetWorlds()[static_cast<size_t>(level.world)];
        for (const nlohmann::json& entry : nlohmann::json::parse(level.fileText, nullptr, false))
        {
            const std::string name = Text(entry, nameKey.c_str());
            // In the shot list entry, every string value whose key starts with the shot prefix
            // must be a prefab resource.
            if (name == shotList)
            {
                for (auto item = entry.begin(); item != entry.end(); ++item)
                    if (item.key().rfind(literals.LevelKey("shotPrefix"), 0) == 0 && item.value().is_string() &&
                        !found(item.value().get<std::string>()))
                        return Fail(error, "level " + level.name + ": the shot prefab '" +
                                               item.value().get<std::string>() + "' is no prefab resource");
            }
            else if (!found(world + separator + name) && !found(name))
                return Fail(error, "level " + level.name + ": '" + name + "' is a prefab resource neither as '" +
                                       world + separator + name + "' nor as '" + name + "'");
        }
    }
    return true;
}
