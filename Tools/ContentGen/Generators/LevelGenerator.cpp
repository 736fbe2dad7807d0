#include "Tools/ContentGen/Generators/LevelGenerator.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "Tools/ContentGen/Generators/GameLiterals.h"
#include "Tools/ContentGen/Generators/LevelFileCheck.h"
#include "Tools/ContentGen/Generators/LevelModel.h"
#include "Tools/ContentGen/Generators/LevelRules.h"
#include "Tools/ContentGen/Generators/SeededRandom.h"

namespace
{
const int kLayoutAttempts = 64;
const int kPlacementTries = 80;
// Extra room the generator keeps around the shot's lines, so that rounding the written positions cannot turn a
// line that just passes into one that just touches.
const double kLineClearance = 0.05;
// How far inside a barrel's blast a target must stand to count as blown up, and how long after a walker stops
// the plan waits before firing at it.
const double kBlastMargin = 0.6;
const double kWalkerSettleSeconds = 1.0;

// One object of a level being laid out.
struct Placed
{
    enum class Entry
    {
        Plain,
        Box,
        Slide,
        Platform,
        Walker
    };
    Placed(std::string kindName, Entry kindEntry, const LevelModel::Box& footprint, double distance = 0,
           double seconds = 0)
        : name(std::move(kindName)), entry(kindEntry), box(footprint), travel(distance), moveTime(seconds)
    {
    }
    std::string name;
    Entry entry = Entry::Plain;
    LevelModel::Box box; // its footprint (a slider or walker: where it starts)
    double travel = 0;   // a slider or platform: how far it moves to the right; a walker: signed
    double moveTime = 0;
    LevelModel::Vec2 switchAt; // a platform: where its switch stands

    // Its footprint swept along its whole path: what it may cover at any time.
    LevelModel::Box Path() const
    {
        LevelModel::Box path = box;
        (travel > 0 ? path.right : path.left) += travel;
        return path;
    }
};

// A step of the plan before shots are assigned to it: where it must reach and what may carry it there.
struct PlanStep
{
    LevelModel::Vec2 point;
    LevelModel::Vec2 aim;
    bool direct = true;
    double notBefore = 0;
    size_t object = 0; // the barrel, target or walker it is for, in the layout's objects
};

double Round3(double value)
{
    double rounded = std::round(value * 1000.0) / 1000.0;
    return rounded == 0.0 ? 0.0 : rounded; // no "-0"
}

// The room a planned line keeps beyond the shot's radius: the margins above.
double PlannedClearance(const LevelRules& rules)
{
    return kLineClearance + rules.aimClearance;
}

LevelModel::Box BoxAt(double centerX, double bottom, double width, double height)
{
    return {centerX - width / 2, bottom, centerX + width / 2, bottom + height};
}

LevelModel::Vec2 CenterOf(const LevelModel::Box& box)
{
    return {(box.left + box.right) / 2, (box.bottom + box.top) / 2};
}

// Lays out one level; false when this attempt's random choices leave no room.
class LevelLayout
{
public:
    LevelLayout(const LevelRules& rules, int world, int index, SeededRandom& random)
        : m_Rules(rules), m_World(world), m_Index(index), m_Random(random),
          m_Model(rules.inside, rules.launcher, rules.shotRadius, PlannedClearance(rules))
    {
    }

    bool Build(int targetCount, int blockCount);
    const std::vector<Placed>& GetObjects() const { return m_Objects; }
    // The plan's steps: barrels that blow up targets, then each other target once a hit, walkers last.
    std::vector<PlanStep> Plan() const;
    // The model a bomb carrying the step flies in: a bomb goes off at the first target or walker it touches, so
    // every target and every walker's whole walk but the step's own takes it too.
    LevelModel BombModel(const PlanStep& step) const;

private:
    // A box of a kind's size placed at random in the field with room to travel to its right, and the box swept
    // along that whole path.
    struct TravellingBox
    {
        LevelModel::Box box, path;
        double travel;
    };
    // What a standing object placed on a support must satisfy besides room.
    struct Demand
    {
        bool reachable = false;                 // a target: a planned line reaches it
        bool bounceOnly = false;                // and only by a bounce
        bool onBlock = false;                   // it stands on a block, not the floor
        bool inLineOfFire = false;              // a prop: a straight line reaches it
        const LevelModel::Vec2* near = nullptr; // it stands within the blast around this point
    };

    bool Has(const std::string& element) const { return m_Rules.IsIntroduced(element, m_World, m_Index); }
    bool Brings(const std::string& element) const { return m_Rules.IsIntroducedAt(element, m_World, m_Index); }
    // Whether an optional element is in this level: always in the level that brings it in, by its chance later.
    bool Wants(const LevelRules::Kind& kind);
    bool IsFree(const LevelModel::Box& box, double margin) const;
    TravellingBox RandomTravellingBox(const LevelRules::Kind& kind, const LevelRules::Range& travelRange);
    void PlaceBlocks(int count);
    void PlaceStopper();
    void PlaceSlider();
    void PlacePlatform();
    bool PlaceOnSupport(const LevelRules::Kind& kind, const Demand& demand);
    bool PlaceWalker();
    const LevelRules::Kind& ChooseTargetKind();

    const LevelRules& m_Rules;
    int m_World, m_Index;
    SeededRandom& m_Random;
    LevelModel m_Model;
    std::vector<Placed> m_Objects;
    std::vector<LevelModel::Box> m_Supports; // surfaces objects can stand on: the floor and the blocks
    std::vector<LevelModel::Box> m_Reserved; // kept free though nothing solid stands there: switches
    std::vector<LevelModel::Vec2> m_Switches;
};

bool LevelLayout::Wants(const LevelRules::Kind& kind)
{
    if (!Has(kind.name))
        return false;
    return Brings(kind.name) || (m_Rules.IntroducedAt(m_World, m_Index).empty() && m_Random.NextUnit() < kind.chance);
}

bool LevelLayout::IsFree(const LevelModel::Box& box, double margin) const
{
    const LevelModel::Box& inside = m_Rules.inside;
    if (box.left < inside.left || box.right > inside.right || box.bottom < inside.bottom || box.top > inside.top)
        return false;
    const double clearance = m_Rules.launcherClearance;
    LevelModel::Box launcher{m_Rules.launcher.x - clearance, m_Rules.launcher.y - clearance,
                             m_Rules.launcher.x + clearance, m_Rules.launcher.y + clearance};
    if (box.Overlaps(launcher, 0))
        return false;
    for (const Placed& object : m_Objects)
        if (box.Overlaps(object.Path(), margin))
            return false;
    for (const LevelModel::Box& reserved : m_Reserved)
        if (box.Overlaps(reserved, margin))
            return false;
    return true;
}

void LevelLayout::PlaceBlocks(int count)
{
    const LevelModel::Box& inside = m_Rules.inside;
    for (int placed = 0, tries = 0; placed < count && tries < kPlacementTries; ++tries)
    {
        double width = m_Random.Range(m_Rules.blockWidth.low, m_Rules.blockWidth.high);
        double height = m_Random.Range(m_Rules.blockHeight.low, m_Rules.blockHeight.high);
        double centerX = m_Random.Range(inside.left + width / 2 + 1, inside.right - width / 2 - 1);
        // Room below for a shot and above for a standing target.
        double bottom = m_Random.Range(inside.bottom + 2.5, inside.top - height - m_Rules.target.height - 1.5);
        LevelModel::Box box = BoxAt(centerX, bottom, width, height);
        if (!IsFree(box, 1.5))
            continue;
        m_Objects.push_back({m_Rules.blockName, Placed::Entry::Box, box});
        m_Model.AddObstacle(box);
        m_Supports.push_back(box);
        ++placed;
    }
}

// A stopper floats like a block; it takes the shots that touch it, so it only hides what lies behind it.
void LevelLayout::PlaceStopper()
{
    const LevelRules::Kind& kind = m_Rules.stopper;
    if (!Wants(kind))
        return;
    const LevelModel::Box& inside = m_Rules.inside;
    for (int tries = 0; tries < kPlacementTries; ++tries)
    {
        double centerX = m_Random.Range(inside.left + kind.width / 2 + 1, inside.right - kind.width / 2 - 1);
        double bottom = m_Random.Range(inside.bottom + 2.5, inside.top - kind.height - 1.5);
        LevelModel::Box box = BoxAt(centerX, bottom, kind.width, kind.height);
        if (!IsFree(box, 1.5))
            continue;
        m_Objects.push_back({kind.name, Placed::Entry::Plain, box});
        m_Model.AddAbsorber(box);
        return;
    }
}

LevelLayout::TravellingBox LevelLayout::RandomTravellingBox(const LevelRules::Kind& kind,
                                                            const LevelRules::Range& travelRange)
{
    const LevelModel::Box& inside = m_Rules.inside;
    double travel = m_Random.Range(travelRange.low, travelRange.high);
    double left = m_Random.Range(inside.left + 1, inside.right - 1 - kind.width - travel);
    double bottom = m_Random.Range(inside.bottom + 2.5, inside.top - kind.height - 1.5);
    return {{left, bottom, left + kind.width, bottom + kind.height},
            {left, bottom, left + kind.width + travel, bottom + kind.height},
            travel};
}

void LevelLayout::PlaceSlider()
{
    const LevelRules::Kind& kind = m_Rules.slider;
    if (!Wants(kind))
        return;
    for (int tries = 0; tries < kPlacementTries; ++tries)
    {
        TravellingBox slider = RandomTravellingBox(kind, m_Rules.sliderTravel);
        if (!IsFree(slider.path, 1.5))
            continue;
        double moveTime = m_Random.Range(m_Rules.sliderMoveTime.low, m_Rules.sliderMoveTime.high);
        m_Objects.push_back({kind.name, Placed::Entry::Slide, slider.box, slider.travel, moveTime});
        // The model treats the whole path as solid: a line it can block at some moment does not count, nor a
        // bounce off it.
        m_Model.AddMover(slider.path);
        return;
    }
}

// A platform on a slider's kind of path, and its switch floating where a straight shot reaches it and, after
// its first bounce, does not pass again. Shots pass through the switch, so it is no obstacle; it only keeps other
// objects off its place.
void LevelLayout::PlacePlatform()
{
    const LevelRules::Kind& kind = m_Rules.platform;
    if (!Wants(kind))
        return;
    const LevelModel::Box& inside = m_Rules.inside;
    const double half = m_Rules.switchSize / 2;
    for (int tries = 0; tries < kPlacementTries; ++tries)
    {
        TravellingBox moving = RandomTravellingBox(kind, m_Rules.platformTravel);
        const LevelModel::Box& path = moving.path;
        LevelModel::Vec2 switchAt{m_Random.Range(inside.left + 1 + half, inside.right - 1 - half),
                                  m_Random.Range(inside.bottom + 1 + half, inside.top - 1 - half)};
        LevelModel::Box switchBox{switchAt.x - half, switchAt.y - half, switchAt.x + half, switchAt.y + half};
        if (!IsFree(path, 1.5) || !IsFree(switchBox, 1.0) || switchBox.Overlaps(path, 1.0))
            continue;
        LevelModel withPlatform = m_Model;
        withPlatform.AddMover(path);
        // A shot that came back through the switch after its first bounce would send the platform back at once.
        const double switchRoom = half + m_Rules.shotRadius + PlannedClearance(m_Rules);
        if (!withPlatform.CanReachDirectly(switchAt) || withPlatform.ComesBackTo(switchAt, switchRoom))
            continue;
        double moveTime = m_Random.Range(m_Rules.platformMoveTime.low, m_Rules.platformMoveTime.high);
        Placed platform{kind.name, Placed::Entry::Platform, moving.box, moving.travel, moveTime};
        platform.switchAt = switchAt;
        m_Objects.push_back(platform);
        m_Model = withPlatform;
        m_Reserved.push_back(switchBox);
        m_Switches.push_back(switchAt);
        return;
    }
}

bool LevelLayout::PlaceOnSupport(const LevelRules::Kind& kind, const Demand& demand)
{
    for (int tries = 0; tries < kPlacementTries; ++tries)
    {
        const size_t which =
            static_cast<size_t>(m_Random.RangeInt(demand.onBlock ? 1 : 0, static_cast<int>(m_Supports.size()) - 1));
        if (which >= m_Supports.size())
            return false;
        const LevelModel::Box& support = m_Supports[which];
        if (support.right - support.left < kind.width)
            continue;
        double low = support.left + kind.width / 2, high = support.right - kind.width / 2;
        if (demand.near)
        {
            const double reach = m_Rules.blastRadius - kBlastMargin;
            low = std::max(low, demand.near->x - reach);
            high = std::min(high, demand.near->x + reach);
            if (low > high)
                continue;
        }
        double centerX = m_Random.Range(low, high);
        LevelModel::Box box = BoxAt(centerX, support.top, kind.width, kind.height);
        LevelModel::Vec2 center = CenterOf(box);
        if (demand.near &&
            std::hypot(center.x - demand.near->x, center.y - demand.near->y) > m_Rules.blastRadius - kBlastMargin)
            continue;
        // Tested lifted by the margin, so that the support it stands on does not count as in the way.
        const double margin = 0.3;
        if (!IsFree({box.left, box.bottom + margin + 1e-3, box.right, box.top}, margin))
            continue;
        if (demand.reachable && (!m_Model.CanReach(center) || (demand.bounceOnly && m_Model.CanReachDirectly(center))))
            continue;
        // Props take the shot, targets let it through; a prop keeps the straight lines to the switches open.
        LevelModel withProp = m_Model;
        if (!demand.reachable)
            withProp.AddAbsorber(box);
        if (std::any_of(m_Switches.begin(), m_Switches.end(),
                        [&](const LevelModel::Vec2& at) { return !withProp.CanReachDirectly(at); }))
            continue;
        if (demand.inLineOfFire && !withProp.CanReachDirectly(center))
            continue;
        m_Objects.push_back({kind.name, Placed::Entry::Plain, box});
        m_Model = withProp;
        return true;
    }
    return false;
}

// A walker on the floor or a block, with room for its whole walk, where a straight line reaches it once it
// stands at the end.
bool LevelLayout::PlaceWalker()
{
    const LevelRules::Kind& kind = m_Rules.walker;
    for (int tries = 0; tries < kPlacementTries; ++tries)
    {
        const LevelModel::Box& support =
            m_Supports[static_cast<size_t>(m_Random.RangeInt(0, static_cast<int>(m_Supports.size()) - 1))];
        double travel = m_Random.Range(m_Rules.walkerTravel.low, m_Rules.walkerTravel.high);
        if (support.right - support.left < kind.width + travel)
            continue;
        double left = m_Random.Range(support.left, support.right - kind.width - travel);
        LevelModel::Box path{left, support.top, left + kind.width + travel, support.top + kind.height};
        if (!IsFree({path.left, path.bottom + 0.301, path.right, path.top}, 0.3))
            continue;
        const bool rightwards = m_Random.NextUnit() < 0.5;
        LevelModel::Box start = rightwards ? BoxAt(path.left + kind.width / 2, path.bottom, kind.width, kind.height)
                                           : BoxAt(path.right - kind.width / 2, path.bottom, kind.width, kind.height);
        LevelModel::Vec2 end = CenterOf(start);
        end.x += rightwards ? travel : -travel;
        if (!m_Model.CanReachDirectly(end))
            continue;
        m_Objects.push_back(
            {kind.name, Placed::Entry::Walker, start, rightwards ? travel : -travel, travel / m_Rules.walkerSpeed});
        return true;
    }
    return false;
}

// The plain target half of the time, else one of the kinds in play, evenly; the kind a level brings in, and the
// plain target in a level that brings in anything else.
const LevelRules::Kind& LevelLayout::ChooseTargetKind()
{
    const std::string brought = m_Rules.IntroducedAt(m_World, m_Index);
    if (const LevelRules::TargetKind* introduced = m_Rules.FindTargetKind(brought))
        return introduced->kind;
    if (!brought.empty())
        return m_Rules.target;
    std::vector<const LevelRules::Kind*> kinds;
    for (const LevelRules::TargetKind& kind : m_Rules.targetKinds)
        if (Has(kind.kind.name))
            kinds.push_back(&kind.kind);
    if (kinds.empty() || m_Random.NextUnit() < 0.5)
        return m_Rules.target;
    return *kinds[static_cast<size_t>(m_Random.RangeInt(0, static_cast<int>(kinds.size()) - 1))];
}

bool LevelLayout::Build(int targetCount, int blockCount)
{
    const LevelModel::Box& inside = m_Rules.inside;
    m_Supports.push_back({inside.left, inside.bottom - 1, inside.right, inside.bottom});
    const std::string brought = m_Rules.IntroducedAt(m_World, m_Index);
    if (Has(m_Rules.blockName))
        PlaceBlocks(brought == m_Rules.blockName ? 1 : brought == "Bounce" ? std::max(2, blockCount) : blockCount);
    PlaceStopper();
    PlaceSlider();
    PlacePlatform();
    Demand prop;
    if (Wants(m_Rules.breakable))
        PlaceOnSupport(m_Rules.breakable, prop);
    Demand target;
    target.reachable = true;
    target.onBlock = brought == m_Rules.blockName;
    target.bounceOnly = brought == "Bounce";
    LevelModel::Vec2 barrel;
    Demand explosive;
    explosive.inLineOfFire = brought == m_Rules.explosive.name; // its level is won by a shot into it
    if (Wants(m_Rules.explosive) && PlaceOnSupport(m_Rules.explosive, explosive) && brought == m_Rules.explosive.name)
    {
        barrel = CenterOf(m_Objects.back().box);
        target.near = &barrel;
    }
    int standing = targetCount;
    if (Wants(m_Rules.walker))
    {
        if (!PlaceWalker())
            return false;
        standing = brought == m_Rules.walker.name ? 0 : standing - 1;
    }
    for (int i = 0; i < standing; ++i)
    {
        if (!PlaceOnSupport(ChooseTargetKind(), target))
            return false;
    }
    return true;
}

std::vector<PlanStep> LevelLayout::Plan() const
{
    std::vector<PlanStep> steps;
    std::vector<bool> covered(m_Objects.size(), false);
    for (size_t barrel = 0; barrel < m_Objects.size(); ++barrel)
    {
        const LevelModel::Vec2 blast = CenterOf(m_Objects[barrel].box);
        if (m_Objects[barrel].name != m_Rules.explosive.name || !m_Model.CanReachDirectly(blast))
            continue;
        bool any = false;
        for (size_t i = 0; i < m_Objects.size(); ++i)
        {
            const LevelModel::Vec2 center = CenterOf(m_Objects[i].box);
            if (!covered[i] && m_Rules.FindTargetKind(m_Objects[i].name) &&
                std::hypot(center.x - blast.x, center.y - blast.y) <= m_Rules.blastRadius - kBlastMargin)
                covered[i] = any = true;
        }
        if (any)
            steps.push_back({blast, blast, true, 0, barrel});
    }
    for (size_t i = 0; i < m_Objects.size(); ++i)
        if (const LevelRules::TargetKind* kind = m_Rules.FindTargetKind(m_Objects[i].name); kind && !covered[i])
        {
            LevelModel::Vec2 point = CenterOf(m_Objects[i].box), aim;
            point.y += kind->aimAbove;
            if (!m_Model.FindAim(point, aim) && (point = CenterOf(m_Objects[i].box), !m_Model.FindAim(point, aim)))
                return {};
            for (int hit = 0; hit < kind->hits; ++hit)
                steps.push_back({point, aim, aim.x == point.x && aim.y == point.y, 0, i});
        }
    for (size_t i = 0; i < m_Objects.size(); ++i)
        if (const Placed& walker = m_Objects[i]; walker.entry == Placed::Entry::Walker)
        {
            LevelModel::Vec2 end = CenterOf(walker.box);
            end.x += walker.travel;
            steps.push_back({end, end, true, walker.moveTime + kWalkerSettleSeconds, i});
        }
    return steps;
}

LevelModel LevelLayout::BombModel(const PlanStep& step) const
{
    LevelModel model = m_Model;
    for (size_t i = 0; i < m_Objects.size(); ++i)
    {
        const Placed& object = m_Objects[i];
        if (i != step.object && (m_Rules.FindTargetKind(object.name) || object.entry == Placed::Entry::Walker))
            model.AddAbsorber(object.Path());
    }
    return model;
}

// An entry's position and rotation keys: every level object has them.
nlohmann::ordered_json BaseEntry(const GameLiterals& literals, const std::string& name, double x, double y)
{
    nlohmann::ordered_json entry;
    entry[literals.LevelKey("objectName")] = name;
    entry[literals.LevelKey("positionX")] = Round3(x);
    entry[literals.LevelKey("positionY")] = Round3(y);
    entry[literals.LevelKey("positionZ")] = 0;
    entry[literals.LevelKey("rotationX")] = 0;
    entry[literals.LevelKey("rotationY")] = 0;
    entry[literals.LevelKey("rotationZ")] = 0;
    entry[literals.LevelKey("rotationW")] = 1;
    return entry;
}

nlohmann::ordered_json BoxEntry(const GameLiterals& literals, const std::string& name, const LevelModel::Box& box,
                                double depth)
{
    nlohmann::ordered_json entry = BaseEntry(literals, name, (box.left + box.right) / 2, (box.bottom + box.top) / 2);
    entry[literals.LevelKey("sizeX")] = Round3(box.right - box.left);
    entry[literals.LevelKey("sizeY")] = Round3(box.top - box.bottom);
    entry[literals.LevelKey("sizeZ")] = Round3(depth);
    entry[literals.LevelKey("centerX")] = 0;
    entry[literals.LevelKey("centerY")] = 0;
    entry[literals.LevelKey("centerZ")] = 0;
    return entry;
}

// The four walls around the field; they overlap at the corners, so the field is closed.
void AddWalls(const LevelRules& rules, const GameLiterals& literals, nlohmann::ordered_json& entries)
{
    const LevelModel::Box& in = rules.inside;
    const double t = rules.wallThickness;
    const LevelModel::Box walls[] = {
        {in.left - t, in.bottom - t, in.left, in.top + t},
        {in.right, in.bottom - t, in.right + t, in.top + t},
        {in.left - t, in.bottom - t, in.right + t, in.bottom},
        {in.left - t, in.top, in.right + t, in.top + t},
    };
    for (const LevelModel::Box& wall : walls)
        entries.push_back(BoxEntry(literals, rules.wallName, wall, rules.depth));
}

// Whether a bomb fired from the launcher falls onto the point along a clear arc; gives the aim point that sends it
// there (the flatter of the two arcs).
bool FindBombAim(const LevelRules& rules, const LevelModel& model, const LevelModel::Vec2& point, LevelModel::Vec2& aim)
{
    const double v = rules.bombSpeed, g = rules.gravity;
    const double dx = point.x - rules.launcher.x, dy = point.y - rules.launcher.y;
    if (g <= 0)
        return model.IsClear(rules.launcher, point) && (aim = point, true);
    const double discriminant = v * v * v * v - g * (g * dx * dx + 2 * dy * v * v);
    if (discriminant < 0 || std::fabs(dx) < 1e-6)
        return false;
    const double angle = std::atan2(v * v - std::sqrt(discriminant), g * dx);
    const double vx = v * std::cos(angle), vy = v * std::sin(angle), flight = dx / vx;
    if (flight <= 0)
        return false;
    LevelModel::Vec2 from = rules.launcher;
    const int steps = 24;
    for (int i = 1; i <= steps; ++i)
    {
        const double t = flight * i / steps;
        LevelModel::Vec2 to{rules.launcher.x + vx * t, rules.launcher.y + vy * t - g * t * t / 2};
        if (!model.IsClear(from, to))
            return false;
        from = to;
    }
    aim = {rules.launcher.x + std::cos(angle) * 6, rules.launcher.y + std::sin(angle) * 6};
    return true;
}

// The shot kinds of a level: each world opens with the kind it introduces; the rest mix every kind unlocked so far.
std::vector<int> ChooseShotKinds(const GameLiterals& literals, int world, int count, SeededRandom& random)
{
    const int newest = std::min(world, static_cast<int>(literals.GetShots().size()) - 1);
    std::vector<int> kinds;
    for (int i = 0; i < count; ++i)
        kinds.push_back(i == 0 ? newest : random.RangeInt(0, newest));
    return kinds;
}

// Gives each of the plan's steps, in firing order, a shot that can carry it: a splitting shot breaks up at its
// first bounce, so it takes only straight lines; a bomb falls, so it takes only targets a clear arc reaches.
// Steps are taken in order where they fit, a later one moving up when the next shot cannot carry the next step.
bool AssignShots(const LevelRules& rules, const GameLiterals& literals, const LevelLayout& layout,
                 std::vector<PlanStep> steps, const std::vector<int>& kinds, std::vector<PlannedShot>& plan)
{
    plan.clear();
    for (size_t shot = 0; !steps.empty(); ++shot)
    {
        if (shot >= kinds.size())
            return false;
        const std::string& kind = literals.GetShots()[static_cast<size_t>(kinds[shot])];
        bool assigned = false;
        for (size_t i = 0; i < steps.size() && !assigned; ++i)
        {
            LevelModel::Vec2 aim = steps[i].aim;
            if (kind == rules.straightOnlyShot && !steps[i].direct)
                continue;
            if (kind == rules.bombShot && !FindBombAim(rules, layout.BombModel(steps[i]), steps[i].point, aim))
                continue;
            plan.push_back({Round3(aim.x), Round3(aim.y), Round3(steps[i].notBefore)});
            steps.erase(steps.begin() + static_cast<long>(i));
            assigned = true;
        }
        if (!assigned)
            return false;
    }
    return true;
}

nlohmann::ordered_json ShotListEntry(const GameLiterals& literals, const std::vector<int>& kinds)
{
    nlohmann::ordered_json entry;
    entry[literals.LevelKey("objectName")] = literals.LevelKey("shotList");
    entry[literals.LevelKey("shotCount")] = kinds.size();
    for (size_t i = 0; i < kinds.size(); ++i)
        entry[literals.LevelKey("shotPrefix") + std::to_string(i)] = literals.GetShots()[static_cast<size_t>(kinds[i])];
    return entry;
}

std::string WriteLevelFile(const LevelRules& rules, const GameLiterals& literals, const std::vector<Placed>& objects,
                           const nlohmann::ordered_json& shotList)
{
    nlohmann::ordered_json entries = nlohmann::ordered_json::array();
    entries.push_back(shotList);
    AddWalls(rules, literals, entries);
    for (const Placed& object : objects)
    {
        const LevelModel::Vec2 center = CenterOf(object.box);
        if (object.entry == Placed::Entry::Box)
            entries.push_back(BoxEntry(literals, object.name, object.box, rules.depth));
        else
        {
            nlohmann::ordered_json entry = BaseEntry(literals, object.name, center.x, center.y);
            if (object.entry != Placed::Entry::Plain)
            {
                entry[literals.LevelKey("targetX")] = Round3(center.x + object.travel);
                entry[literals.LevelKey("targetY")] = Round3(center.y);
                entry[literals.LevelKey("targetZ")] = 0;
                entry[literals.LevelKey("moveTime")] = Round3(object.moveTime);
            }
            if (object.entry == Placed::Entry::Platform)
            {
                entry[literals.LevelKey("anchorX")] = Round3(object.switchAt.x);
                entry[literals.LevelKey("anchorY")] = Round3(object.switchAt.y);
                entry[literals.LevelKey("anchorZ")] = 0;
            }
            entries.push_back(entry);
        }
    }
    return entries.dump(1) + "\n";
}

// Three stars for the plan's shots, with one to spare once the plan needs more than one; two stars for a few
// more; the shot list holds the recipe's extra shots beyond that.
void SetStarLimits(const LevelRules& rules, GeneratedLevel& level, int planned)
{
    level.threeStarLimit = planned + (planned > 1 ? 1 : 0);
    level.twoStarLimit = level.threeStarLimit + 1 + planned / 3;
    level.shots = level.twoStarLimit + rules.extraShots;
}

bool MakeLevel(const LevelRules& rules, const GameLiterals& literals, GeneratedLevel& level, std::string& error)
{
    const LevelRules::WorldRules& world = rules.worlds[static_cast<size_t>(level.world)];
    const int steps = rules.levelsPerWorld;
    level.introduces = rules.IntroducedAt(level.world, level.index);
    level.targets = level.introduces.empty()
                        ? world.minTargets + level.index * (world.maxTargets - world.minTargets + 1) / steps +
                              rules.packTargetBonus[static_cast<size_t>(level.pack)]
                        : 1;
    const int blocks = world.minBlocks + level.index * (world.maxBlocks - world.minBlocks + 1) / steps;
    uint64_t seed = SeededRandom::Combine(
        SeededRandom::Combine(SeededRandom::Combine(rules.seed, static_cast<uint64_t>(level.pack)),
                              static_cast<uint64_t>(level.world)),
        static_cast<uint64_t>(level.index));
    std::string lastProblem = "no room";
    for (int attempt = 0; attempt < kLayoutAttempts; ++attempt)
    {
        SeededRandom random(SeededRandom::Combine(seed, static_cast<uint64_t>(attempt)));
        LevelLayout layout(rules, level.world, level.index, random);
        // Later attempts drop blocks: fewer obstacles leave more room and more lines.
        if (!layout.Build(level.targets, std::max(0, blocks - attempt / 16)))
            continue;
        const std::vector<PlanStep> plan = layout.Plan();
        if (plan.empty())
            continue;
        SetStarLimits(rules, level, static_cast<int>(plan.size()));
        const std::vector<int> kinds = ChooseShotKinds(literals, level.world, level.shots, random);
        if (!AssignShots(rules, literals, layout, plan, kinds, level.plan))
        {
            lastProblem = "no shot list carries the plan";
            continue;
        }
        level.fileText = WriteLevelFile(rules, literals, layout.GetObjects(), ShotListEntry(literals, kinds));
        // The written file is read back as the game will read it; a layout that only held before rounding is
        // dropped like one that did not fit.
        LevelFileSummary summary;
        if (CheckLevelFile(rules, literals, level.world, level.fileText, summary, lastProblem))
            return true;
    }
    return error = "level " + level.name + ": no layout places " + std::to_string(level.targets) +
                   " reachable targets (" + lastProblem + "); lower its world's target counts or the block sizes",
           false;
}
} // namespace

bool GenerateLevels(const nlohmann::json& recipe, const GameLiterals& literals, std::vector<GeneratedLevel>& levels,
                    std::string& error)
{
    LevelRules rules;
    if (!rules.Read(recipe, error))
        return false;
    levels.clear();
    for (int pack = 0; pack < 2; ++pack)
        for (int world = 0; world < 4; ++world)
            for (int index = 0; index < rules.levelsPerWorld; ++index)
            {
                GeneratedLevel level;
                level.name = literals.LevelName(pack, world, index);
                level.pack = pack;
                level.world = world;
                level.index = index;
                if (!MakeLevel(rules, literals, level, error))
                    return false;
                levels.push_back(std::move(level));
            }
    return true;
}

std::string MakePlanText(const GeneratedLevel& level)
{
    nlohmann::ordered_json plan;
    plan["level"] = level.name;
    plan["threeStarLimit"] = level.threeStarLimit;
    plan["shots"] = nlohmann::ordered_json::array();
    for (const PlannedShot& shot : level.plan)
        plan["shots"].push_back({{"x", shot.aimX}, {"y", shot.aimY}, {"notBefore", shot.notBefore}});
    return plan.dump(1) + "\n";
}

std::string MakeLevelTable(const std::vector<GeneratedLevel>& levels, const GameLiterals& literals)
{
    const char separator = literals.GetLevelTableSeparator();
    std::string table;
    for (const GeneratedLevel& level : levels)
    {
        table += level.name + separator;
        table += std::to_string(level.twoStarLimit) + separator;
        table += std::to_string(level.threeStarLimit) + separator;
    }
    return table;
}
