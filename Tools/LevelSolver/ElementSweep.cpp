/*
 * Prepares generated levels for a sweep of many shots. AddSweepPrefabs adds to the project an
 * inert twin of each element whose job one of its parts does, and copies of each shot kind limited
 * to one or two bounces. MakeElementSweep rewrites a level file so that its introduced element
 * uses the twin and its shot list fires sweep shots along a fan of aims plus the plan's aims; it
 * also records what the sweep leaves out. The rewritten file names prefabs by the "Inert/" and
 * "Sweep/<impacts>/" names that AddSweepPrefabs creates. Each prefab copy gets prefixed keys so it
 * shares no object with its original.
 */
#include "Tools/LevelSolver/ElementSweep.h"

#include <algorithm>
#include <functional>

#include <nlohmann/json.hpp>

#include "Tools/ContentGen/Generators/AimFan.h"
#include "Tools/ContentGen/Generators/GameLiterals.h"
#include "Tools/ContentGen/Generators/LevelGenerator.h"
#include "Tools/ContentGen/Generators/LevelRules.h"

namespace
{
// The fan's lines round the launcher: half a degree apart, a target a unit wide is met by several of them even
// after a bounce across the whole field.
const double kSweepStepDegrees = 0.5;
const char* const kInertPrefix = "Inert/";
const char* const kStopperScript = "ShotStopper";

// Calls visit on every object (a JSON object) of the tree, the root first.
void VisitObjects(nlohmann::json& value, const std::function<void(nlohmann::json&)>& visit)
{
    // Objects are visited before their contents; arrays are walked but not visited themselves.
    if (value.is_object())
        visit(value);
    if (value.is_object() || value.is_array())
        for (nlohmann::json& item : value)
            VisitObjects(item, visit);
}

// A prefab's copy whose keys all carry the prefix, and so do the references to them ("@key", "@key.Transform"):
// the copy and the original share no object.
nlohmann::json CopyPrefab(nlohmann::json prefab, const std::string& prefix)
{
    std::vector<std::string> keys;
    VisitObjects(prefab,
                 [&](nlohmann::json& object)
                 {
                     if (object.contains("key") && object["key"].is_string())
                         keys.push_back(object["key"].get<std::string>());
                 });
    // Longest first, so that "prefab.weak.spot" is not taken for "prefab.weak" followed by ".spot".
    std::sort(keys.begin(), keys.end(), [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
    std::function<void(nlohmann::json&)> rename = [&](nlohmann::json& value)
    {
        if (value.is_string())
        {
            const std::string text = value.get<std::string>();
            // A match is '@', the key, then either the end or a '.'. With prefix "inert.",
            // "@crate.Transform" becomes "@inert.crate.Transform", while "@cratebox" does not
            // match the key "crate".
            for (const std::string& key : keys)
                if (text.size() > key.size() && text[0] == '@' && text.compare(1, key.size(), key) == 0 &&
                    (text.size() == key.size() + 1 || text[key.size() + 1] == '.'))
                {
                    value = "@" + prefix + text.substr(1);
                    return;
                }
        }
        else if (value.is_object() || value.is_array())
        {
            for (auto item = value.begin(); item != value.end(); ++item)
            {
                // "key" values get the prefix directly; every other member is searched, so
                // references nested anywhere in components are renamed too.
                if (value.is_object() && item.key() == "key" && item->is_string())
                    *item = prefix + item->get<std::string>();
                else
                    rename(*item);
            }
        }
    };
    rename(prefab);
    return prefab;
}

// The game object of the prefab tree that has a component of the script; null when none has.
nlohmann::json* FindHolder(nlohmann::json& prefab, const std::string& script)
{
    nlohmann::json* holder = nullptr;
    VisitObjects(prefab,
                 [&](nlohmann::json& object)
                 {
                     // The first holder in pre-order wins, so the root is preferred over its
                     // children.
                     if (!holder && object.contains("components"))
                         for (const nlohmann::json& component : object["components"])
                             if (component.value("script", "") == script)
                                 holder = &object;
                 });
    return holder;
}

// Replaces the holder's component of the script (or of the class) with the given one; null: removes it.
void ReplaceComponent(nlohmann::json& holder, const std::string& scriptOrClass, const nlohmann::json& replacement)
{
    nlohmann::json& components = holder["components"];
    // Only the first component matching by script or class is changed; with no match the holder is
    // left as it was.
    for (size_t i = 0; i < components.size(); ++i)
        if (components[i].value("script", "") == scriptOrClass || components[i].value("class", "") == scriptOrClass)
        {
            if (replacement.is_null())
                components.erase(i);
            else
                components[i] = replacement;
            return;
        }
}

// The element's twin that does not do its job; false when the prefab has no part that does it.
bool MakeInertTwin(const LevelRules& rules, const std::string& element, nlohmann::json& twin)
{
    const nlohmann::json stopper = {{"script", kStopperScript}};
    if (element == rules.blockName || element == rules.slider.name)
        return twin["components"].push_back(stopper), true;
    const std::pair<std::string, std::string> replaced[] = {{rules.breakable.name, "Breakable"},
                                                            {rules.explosive.name, "Explosive"}};
    for (const auto& [name, script] : replaced)
        if (element == name)
        {
            nlohmann::json* holder = FindHolder(twin, script);
            // The first holder's breaking or exploding script is swapped for a stopper; false when
            // no object carries that script.
            return holder && (ReplaceComponent(*holder, script, stopper), true);
        }
    if (element == rules.platform.name)
    {
        // Without its trigger the switch never feels a shot.
        nlohmann::json* holder = FindHolder(twin, "ToggleSwitch");
        // True even when the holder has no BoxCollider to remove.
        return holder && (ReplaceComponent(*holder, "BoxCollider", nullptr), true);
    }
    return false;
}

// The elements that have an inert twin: those whose job one of their parts does.
std::vector<std::string> TwinnedElements(const LevelRules& rules)
{
    // Every name here needs a case in MakeInertTwin, or AddSweepPrefabs fails for that element.
    return {rules.blockName, rules.slider.name, rules.breakable.name, rules.explosive.name, rules.platform.name};
}

// What the sweep leaves out, for reports ("" when the straight courses say it all).
std::string InertDescription(const LevelRules& rules, const std::string& element, bool aimByAim)
{
    // Bounce is tested before Bomb, and Bomb before aimByAim, so a bomb level reports the bombs'
    // aims whatever its targets.
    if (element == "Bounce" || element == rules.stopper.name || rules.FindTargetKind(element))
        return "";
    if (element == "Bomb")
        return "plain shots along the bombs' aims";
    if (aimByAim)
        return "one shot";
    if (element == rules.walker.name)
        return "the walker standing where it starts";
    if (element == rules.platform.name)
        return "the switch not moving the platform";
    if (element == rules.breakable.name)
        return "the crate taking the shot without breaking";
    if (element == rules.explosive.name)
        return "the barrel taking the shot without blowing up";
    return "the " + std::string(element == rules.blockName ? "blocks" : "slider") + " taking every shot that touches " +
           (element == rules.blockName ? "them" : "it");
}

std::string ShortName(const std::string& resource)
{
    // When there is no slash, rfind gives npos and npos + 1 is 0, so the whole name is kept:
    // "Shots/Heavy" gives "Heavy".
    return resource.substr(resource.rfind('/') + 1);
}

std::string SweepShotName(const std::string& kind, int impacts)
{
    // "Shots/Heavy" with 2 impacts becomes "Sweep/2/Heavy".
    return "Sweep/" + std::to_string(impacts) + "/" + ShortName(kind);
}
} // namespace

bool AddSweepPrefabs(nlohmann::json& project, const LevelRules& rules, const GameLiterals& literals, std::string& error)
{
    // A project with no "prefabs" gets a null entry here, and the contains check below then fails
    // with its error.
    nlohmann::json& prefabs = project["prefabs"];
    for (const std::string& element : TwinnedElements(rules))
    {
        if (!prefabs.contains(element))
            return error = "the content has no prefab " + element, false;
        nlohmann::json twin = CopyPrefab(prefabs[element], "inert.");
        if (!MakeInertTwin(rules, element, twin))
            return error = "the prefab " + element + " has no part that does its job", false;
        prefabs[kInertPrefix + element] = twin;
    }
    // Each shot kind is copied twice, with impacts 1 and 2, under its own key prefix, so the two
    // copies and the original keep distinct keys.
    for (const std::string& kind : literals.GetShots())
        for (int impacts = 1; impacts <= 2; ++impacts)
        {
            if (!prefabs.contains(kind))
                return error = "the content has no prefab " + kind, false;
            nlohmann::json shot = CopyPrefab(prefabs[kind], "sweep" + std::to_string(impacts) + ".");
            bool limited = false;
            for (nlohmann::json& component : shot["components"])
            {
                const std::string script = component.value("script", "");
                // Only top-level components are matched, by a script name ending in "Shot":
                // "FastShot" matches, "Shots" does not.
                if (script.size() >= 4 && script.compare(script.size() - 4, 4, "Shot") == 0)
                    component["fields"]["maxBounces"] = impacts, limited = true;
            }
            if (!limited)
                return error = "the prefab " + kind + " has no shot script", false;
            prefabs[SweepShotName(kind, impacts)] = shot;
        }
    return true;
}

bool MakeElementSweep(const LevelRules& rules, const GameLiterals& literals, const GeneratedLevel& level,
                      ElementSweep& sweep, std::string& error)
{
    sweep = ElementSweep();
    // Parsed without exceptions; a parse failure gives a discarded value, which is not an array
    // and is rejected.
    nlohmann::json entries = nlohmann::json::parse(level.fileText, nullptr, false);
    if (!entries.is_array())
        return error = level.name + ": the level file is not a JSON array", false;
    const std::string& element = level.introduces;
    const LevelRules::TargetKind* targetKind = rules.FindTargetKind(element);
    const std::vector<std::string> twinned = TwinnedElements(rules);
    const bool hasTwin = std::find(twinned.begin(), twinned.end(), element) != twinned.end();
    const std::string nameKey = literals.LevelKey("objectName"), listKey = literals.LevelKey("shotList");
    std::vector<std::string> kinds;
    std::vector<LevelModel::Box> targets;
    nlohmann::json unbarred = nlohmann::json::array();
    for (nlohmann::json& entry : entries)
    {
        const std::string name = entry.value(nameKey, "");
        if (name == listKey)
        {
            // Shots are read from index 0 up to the first missing index. Each kind is kept once,
            // in first-seen order; on a bomb level every shot becomes the first literal kind.
            for (int i = 0; entry.contains(literals.LevelKey("shotPrefix") + std::to_string(i)); ++i)
            {
                std::string kind = entry[literals.LevelKey("shotPrefix") + std::to_string(i)].get<std::string>();
                if (element == "Bomb")
                    kind = literals.GetShots().front();
                if (std::find(kinds.begin(), kinds.end(), kind) == kinds.end())
                    kinds.push_back(kind);
            }
            // The unbarred copy keeps the level's original shot list; only the entries below are
            // rewritten.
            unbarred.push_back(entry);
            continue;
        }
        // Copied before the rename below, so the unbarred level keeps the original element and
        // leaves out only the stoppers.
        if (name != rules.stopper.name)
            unbarred.push_back(entry);
        if (name == element && hasTwin)
            entry[nameKey] = kInertPrefix + name;
        LevelRules::Kind kind;
        // Targets and walkers become boxes centred on their position: x 4 with width 2 spans 3 to
        // 5.
        if ((rules.FindTargetKind(name) || name == rules.walker.name) && rules.FindKind(name, kind))
        {
            const double x = entry.value(literals.LevelKey("positionX"), 0.0),
                         y = entry.value(literals.LevelKey("positionY"), 0.0);
            targets.push_back({x - kind.width / 2, y - kind.height / 2, x + kind.width / 2, y + kind.height / 2});
            // An introduced walker is given its own position as target, so it stands where it
            // starts.
            if (name == element && name == rules.walker.name)
            {
                entry[literals.LevelKey("targetX")] = x;
                entry[literals.LevelKey("targetY")] = y;
            }
        }
    }
    if (kinds.empty() || targets.empty())
        return error = level.name + ": the level file has no shot list or no target", false;
    // Other elements keep the default impact count of ElementSweep.
    if (element == "Bounce" || element == rules.stopper.name || (targetKind && targetKind->hits == 1))
        sweep.impacts = 1;
    sweep.aimByAim = targetKind && targetKind->hits > 1;
    // Aim by aim, the level holds one shot, of its first kind: the game judges it lost once that shot is spent.
    sweep.kinds = sweep.aimByAim ? 1 : static_cast<int>(kinds.size());
    // A bomb's arc bends: plain shots are fired only along the plan's aims.
    if (sweep.aimByAim)
        sweep.aims = AimsAt(rules, targets.front());
    else if (element != "Bomb")
        sweep.aims = AimFan(rules, targets, kSweepStepDegrees);
    for (const PlannedShot& shot : level.plan)
        sweep.aims.push_back({shot.aimX, shot.aimY});
    // One shot per kind per aim, kinds outermost: shot i uses kinds[i / aims]. Two kinds and three
    // aims give six shots, the first three of the first kind.
    const size_t count = sweep.aimByAim ? 1 : kinds.size() * sweep.aims.size();
    nlohmann::json shotList = {{nameKey, listKey}};
    for (size_t i = 0; i < count; ++i)
        shotList[literals.LevelKey("shotPrefix") + std::to_string(i)] =
            SweepShotName(kinds[i / sweep.aims.size()], sweep.impacts);
    shotList[literals.LevelKey("shotCount")] = count;
    // Every shot-list entry of the file is replaced by the same new list.
    for (nlohmann::json& entry : entries)
        if (entry.value(nameKey, "") == listKey)
            entry = shotList;
    sweep.fileText = entries.dump(1) + "\n";
    // A stopper level also gets a file without its stoppers, and an aim at the centre of its first
    // target.
    if (element == rules.stopper.name)
    {
        sweep.unbarredFileText = unbarred.dump(1) + "\n";
        const LevelModel::Box& target = targets.front();
        sweep.unbarredAim = {(target.left + target.right) / 2, (target.bottom + target.top) / 2};
    }
    sweep.inert = InertDescription(rules, element, sweep.aimByAim);
    return true;
}
