#include "Tools/ContentGen/Generators/LevelGenerator.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>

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
// A level that brings in an element is laid out for it: most random layouts do not teach it, so it tries more.
const int kIntroductionTries = 400;
// Extra room the generator keeps around the shot's lines, so that rounding the written positions cannot turn a
// line that just passes into one that just touches.
const double kLineClearance = 0.05;
// How far inside a barrel's blast a target must stand to count as blown up, and how long after a walker stops
// the plan waits before firing at it.
const double kBlastMargin = 0.6;
const double kWalkerSettleSeconds = 1.0;
// A plain shot is spent at its tenth impact; a counter-play's shots must keep this far off what they must miss
// along all of them, since the real shot strays from the flat model's path a little at each bounce.
const int kShotImpacts = 10;
const double kMissMargin = 0.2;
// The real shot leaves a little off the aimed line, and a line that grazes a corner may go either way: a
// counter-play's shot must miss along lines turned either way from its aim, up to this many steps of this angle.
const int kAimSpreadSteps = 4;
const double kAimSpreadRadians = 0.0025;
// A shot that bounces on about the target it missed (off a platform, or after a shell's first hit) keeps more.
const double kWideMissMargin = 0.5;
// The pieces of a broken shell fly about the target and may send the shot that broke it back: it keeps off wider.
const double kShellMissMargin = 1.0;
// How long after a shot passes a target a hit that brought it down would show as a win.
const double kHitShowsSeconds = 0.3;
// How far an introducing slider travels: less than its width, so that part of its underside is always there to
// bounce off.
const double kIntroSliderCover = 1.8;
// The seconds a shot takes to cross the field, and what a plan waits beyond a platform's move.
const double kCrossingSeconds = 1.0;
const double kPlatformSettleSeconds = 0.5;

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

// The plan without the element a level brings in, as the layout knows it.
struct Counter
{
    std::string what;
    std::vector<PlanStep> steps; // the shots fired; empty: the plan's
    std::vector<size_t> leftOut; // objects missing from the level played
    bool plainShots = false;     // plain shots in place of the level's bombs
    double watchSeconds = 0;     // CounterPlay::watchSeconds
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
    // Lays out a level that brings in the element: the element, the blocks the world has by then and one target,
    // placed so that the element is on the planned way to win and the counter-play misses in the flat model.
    bool BuildIntroduction(const std::string& element, int blockCount);
    const std::vector<Placed>& GetObjects() const { return m_Objects; }
    // The plan's steps: barrels that blow up targets, then each other target once a hit, walkers last; in a level
    // that brings in an element, the steps its layout was made for.
    std::vector<PlanStep> Plan() const;
    const Counter& GetCounter() const { return m_Counter; }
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
    bool Has(const std::string& element) const { return m_Rules.IsIntroduced(element, m_World, m_Index); }
    // Whether an optional element is in this level, by its chance once brought in.
    bool Wants(const LevelRules::Kind& kind);
    bool IsFree(const LevelModel::Box& box, double margin) const;
    TravellingBox RandomTravellingBox(const LevelRules::Kind& kind, const LevelRules::Range& travelRange);
    void PlaceBlocks(int count);
    void PlaceStopper();
    void PlaceSlider();
    void PlacePlatform();
    // A target (a planned line reaches it) or a prop (it takes the shot) standing on the floor or a block.
    bool PlaceOnSupport(const LevelRules::Kind& kind, bool isTarget);
    bool PlaceWalker();
    const LevelRules::Kind& ChooseTargetKind();

    // The flat model of the objects placed so far, but those left out; sliders and platforms over their paths.
    LevelModel ModelOf(const std::vector<size_t>& leftOut = {}, double clearance = -1) const;
    // A point of the standing object that a straight line from the launcher reaches in the level without those
    // left out.
    bool FindStandingAim(size_t object, const std::vector<size_t>& leftOut, LevelModel::Vec2& aim) const;
    LevelModel::Box RandomFloatingBox(double width, double height);
    // A random point of the line from the launcher to the point, at a part of its length between the two given,
    // moved up or down by at most the given height.
    LevelModel::Vec2 RandomPointOnTheWayTo(const LevelModel::Vec2& point, double from, double to, double wobble);
    // Stands an object of the kind on a random support (a block when asked) at a random place within the given
    // part of its width (0 left end, 1 right end), and within the blast around near when given. Its index in the
    // objects, or false when there is no room.
    bool StandOnSupport(const LevelRules::Kind& kind, bool onBlock, double from, double to, size_t& placed,
                        const LevelModel::Vec2* near = nullptr);
    // The same on the given support.
    bool StandOn(const LevelModel::Box& support, const LevelRules::Kind& kind, double from, double to, size_t& placed,
                 const LevelModel::Vec2* near = nullptr);
    // Whether a shot fired from the launcher toward the point in the model, or along any line of the spread about
    // it, keeps off the box along all its impacts.
    bool Misses(const LevelModel& model, const LevelModel::Vec2& toward, const LevelModel::Box& box,
                double margin = kMissMargin) const;
    bool TryIntroduction(const std::string& element);
    bool TryBounceOff(size_t mirrorObject, const LevelModel::Box& mirror, const std::string& what);
    bool TryBlock();
    bool TrySlider();
    bool TryHiddenTarget();
    bool TryBarrel();
    bool TryWeakSpot(const LevelRules::TargetKind& kind);
    bool TryCrate();
    bool TryPlatform();
    bool TryTwoHits(const LevelRules::TargetKind& kind);
    bool TryStopper();
    bool TryBomb();
    bool TryWalker();

    const LevelRules& m_Rules;
    int m_World, m_Index;
    SeededRandom& m_Random;
    LevelModel m_Model;
    std::vector<Placed> m_Objects;
    std::vector<LevelModel::Box> m_Supports; // surfaces objects can stand on: the floor and the blocks
    std::vector<LevelModel::Box> m_Reserved; // kept free though nothing solid stands there: switches
    std::vector<LevelModel::Vec2> m_Switches;
    std::vector<PlanStep> m_IntroSteps; // the plan of a level that brings in an element
    Counter m_Counter;
};

bool LevelLayout::Wants(const LevelRules::Kind& kind)
{
    if (!Has(kind.name))
        return false;
    return m_Random.NextUnit() < kind.chance;
}

LevelModel::Vec2 LevelLayout::RandomPointOnTheWayTo(const LevelModel::Vec2& point, double from, double to,
                                                    double wobble)
{
    const double along = m_Random.Range(from, to);
    const LevelModel::Vec2 launcher = m_Rules.launcher;
    return {launcher.x + (point.x - launcher.x) * along,
            launcher.y + (point.y - launcher.y) * along + m_Random.Range(-wobble, wobble)};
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

bool LevelLayout::PlaceOnSupport(const LevelRules::Kind& kind, bool isTarget)
{
    for (int tries = 0; tries < kPlacementTries; ++tries)
    {
        const LevelModel::Box& support =
            m_Supports[static_cast<size_t>(m_Random.RangeInt(0, static_cast<int>(m_Supports.size()) - 1))];
        if (support.right - support.left < kind.width)
            continue;
        double centerX = m_Random.Range(support.left + kind.width / 2, support.right - kind.width / 2);
        LevelModel::Box box = BoxAt(centerX, support.top, kind.width, kind.height);
        LevelModel::Vec2 center = CenterOf(box);
        // Tested lifted by the margin, so that the support it stands on does not count as in the way.
        const double margin = 0.3;
        if (!IsFree({box.left, box.bottom + margin + 1e-3, box.right, box.top}, margin))
            continue;
        if (isTarget && !m_Model.CanReach(center))
            continue;
        // Props take the shot, targets let it through; a prop keeps the straight lines to the switches open.
        LevelModel withProp = m_Model;
        if (!isTarget)
            withProp.AddAbsorber(box);
        if (std::any_of(m_Switches.begin(), m_Switches.end(),
                        [&](const LevelModel::Vec2& at) { return !withProp.CanReachDirectly(at); }))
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

// The plain target half of the time, else one of the kinds in play, evenly.
const LevelRules::Kind& LevelLayout::ChooseTargetKind()
{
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
    if (Has(m_Rules.blockName))
        PlaceBlocks(blockCount);
    PlaceStopper();
    PlaceSlider();
    PlacePlatform();
    if (Wants(m_Rules.breakable))
        PlaceOnSupport(m_Rules.breakable, false);
    if (Wants(m_Rules.explosive))
        PlaceOnSupport(m_Rules.explosive, false);
    int standing = targetCount;
    if (Wants(m_Rules.walker))
    {
        if (!PlaceWalker())
            return false;
        --standing;
    }
    for (int i = 0; i < standing; ++i)
    {
        if (!PlaceOnSupport(ChooseTargetKind(), true))
            return false;
    }
    return true;
}

LevelModel LevelLayout::ModelOf(const std::vector<size_t>& leftOut, double clearance) const
{
    LevelModel model(m_Rules.inside, m_Rules.launcher, m_Rules.shotRadius,
                     clearance < 0 ? PlannedClearance(m_Rules) : clearance);
    for (size_t i = 0; i < m_Objects.size(); ++i)
    {
        const Placed& object = m_Objects[i];
        if (std::find(leftOut.begin(), leftOut.end(), i) != leftOut.end())
            continue;
        if (object.entry == Placed::Entry::Box)
            model.AddObstacle(object.box);
        else if (object.entry == Placed::Entry::Slide || object.entry == Placed::Entry::Platform)
            model.AddMover(object.Path());
        else if (object.entry == Placed::Entry::Plain && !m_Rules.FindTargetKind(object.name))
            model.AddAbsorber(object.box); // stoppers, crates and barrels take the shot
    }
    return model;
}

LevelModel::Box LevelLayout::RandomFloatingBox(double width, double height)
{
    const LevelModel::Box& inside = m_Rules.inside;
    double centerX = m_Random.Range(inside.left + width / 2 + 1, inside.right - width / 2 - 1);
    // Room below for a shot and above for a standing target.
    double bottom = m_Random.Range(inside.bottom + 2.5, inside.top - height - m_Rules.target.height - 1.5);
    return BoxAt(centerX, bottom, width, height);
}

bool LevelLayout::StandOnSupport(const LevelRules::Kind& kind, bool onBlock, double from, double to, size_t& placed,
                                 const LevelModel::Vec2* near)
{
    if (onBlock && m_Supports.size() < 2)
        return false;
    const LevelModel::Box& support =
        m_Supports[static_cast<size_t>(m_Random.RangeInt(onBlock ? 1 : 0, static_cast<int>(m_Supports.size()) - 1))];
    return StandOn(support, kind, from, to, placed, near);
}

bool LevelLayout::StandOn(const LevelModel::Box& support, const LevelRules::Kind& kind, double from, double to,
                          size_t& placed, const LevelModel::Vec2* near)
{
    double low = support.left + kind.width / 2, high = support.right - kind.width / 2;
    if (near)
    {
        const double reach = m_Rules.blastRadius - kBlastMargin;
        low = std::max(low, near->x - reach);
        high = std::min(high, near->x + reach);
    }
    if (low > high)
        return false;
    const double centerX = low + (high - low) * m_Random.Range(from, to);
    const LevelModel::Box box = BoxAt(centerX, support.top, kind.width, kind.height);
    const LevelModel::Vec2 center = CenterOf(box);
    if (near && std::hypot(center.x - near->x, center.y - near->y) > m_Rules.blastRadius - kBlastMargin)
        return false;
    // Tested lifted by the margin, so that the support it stands on does not count as in the way.
    const double margin = 0.3;
    if (!IsFree({box.left, box.bottom + margin + 1e-3, box.right, box.top}, margin))
        return false;
    m_Objects.push_back({kind.name, Placed::Entry::Plain, box});
    placed = m_Objects.size() - 1;
    return true;
}

// An object standing on a block shows the low launcher little more than its top: the point of it a straight line
// reaches, tried from its centre up, keeping only a little room beyond the shot's radius (the block it stands on
// is never far from the line).
bool FindAimInto(const LevelModel& model, const LevelModel::Box& box, LevelModel::Vec2& aim)
{
    for (double y = (box.bottom + box.top) / 2; y < box.top - 0.1; y += 0.1)
        for (double x : {(box.left + box.right) / 2, box.left + 0.2, box.right - 0.2})
            if (model.CanReachDirectly({x, y}))
                return aim = {x, y}, true;
    return false;
}

bool LevelLayout::FindStandingAim(size_t object, const std::vector<size_t>& leftOut, LevelModel::Vec2& aim) const
{
    return FindAimInto(ModelOf(leftOut, kLineClearance), m_Objects[object].box, aim);
}

// How far a shot flies along the path until it has passed the box: to the point of the first leg that touches it
// nearest the box's centre, then half the diagonal of the box grown by the shot's radius; the whole path's length
// when no leg touches it.
double DistancePast(const LevelModel& model, const std::vector<LevelModel::Vec2>& path, const LevelModel::Box& box,
                    double shotRadius)
{
    const LevelModel::Vec2 center = CenterOf(box);
    double flown = 0;
    for (size_t i = 1; i < path.size(); ++i)
    {
        const LevelModel::Vec2 &from = path[i - 1], &to = path[i];
        const double length = std::hypot(to.x - from.x, to.y - from.y);
        if (model.PathTouches({from, to}, box, 0) && length > 0)
        {
            const double along =
                ((center.x - from.x) * (to.x - from.x) + (center.y - from.y) * (to.y - from.y)) / length;
            const double halfDiagonal =
                std::hypot(box.right - box.left + 2 * shotRadius, box.top - box.bottom + 2 * shotRadius) / 2;
            return flown + std::clamp(along, 0.0, length) + halfDiagonal;
        }
        flown += length;
    }
    return flown;
}

// The aim and the aims turned from it by the spread's steps either way about the launcher.
std::vector<LevelModel::Vec2> SpreadAims(const LevelModel::Vec2& launcher, const LevelModel::Vec2& toward)
{
    std::vector<LevelModel::Vec2> aims;
    const double dx = toward.x - launcher.x, dy = toward.y - launcher.y;
    for (int step = -kAimSpreadSteps; step <= kAimSpreadSteps; ++step)
    {
        const double angle = step * kAimSpreadRadians, c = std::cos(angle), s = std::sin(angle);
        aims.push_back({launcher.x + dx * c - dy * s, launcher.y + dx * s + dy * c});
    }
    return aims;
}

bool LevelLayout::Misses(const LevelModel& model, const LevelModel::Vec2& toward, const LevelModel::Box& box,
                         double margin) const
{
    for (const LevelModel::Vec2& aim : SpreadAims(m_Rules.launcher, toward))
        if (model.PathTouches(model.TraceShot(aim, kShotImpacts), box, margin))
            return false;
    return true;
}

bool LevelLayout::BuildIntroduction(const std::string& element, int blockCount)
{
    const LevelModel::Box& inside = m_Rules.inside;
    m_Supports.push_back({inside.left, inside.bottom - 1, inside.right, inside.bottom});
    // The block a level brings in is its own design's; a hidden target wants blocks to hide behind.
    if (Has(m_Rules.blockName) && element != m_Rules.blockName)
        PlaceBlocks(element == "Bounce" ? std::max(2, blockCount) : blockCount);
    const size_t blocks = m_Objects.size();
    for (int tries = 0; tries < kIntroductionTries; ++tries)
    {
        m_Objects.erase(m_Objects.begin() + static_cast<long>(blocks), m_Objects.end());
        m_Reserved.clear();
        m_IntroSteps.clear();
        m_Counter = Counter();
        m_Model = ModelOf();
        if (TryIntroduction(element))
        {
            m_Model = ModelOf();
            return true;
        }
    }
    return false;
}

bool LevelLayout::TryIntroduction(const std::string& element)
{
    if (element == m_Rules.blockName)
        return TryBlock();
    if (element == m_Rules.slider.name)
        return TrySlider();
    if (element == "Bounce")
        return TryHiddenTarget();
    if (element == "Bomb")
        return TryBomb();
    if (element == m_Rules.explosive.name)
        return TryBarrel();
    if (element == m_Rules.breakable.name)
        return TryCrate();
    if (element == m_Rules.platform.name)
        return TryPlatform();
    if (element == m_Rules.stopper.name)
        return TryStopper();
    if (element == m_Rules.walker.name)
        return TryWalker();
    const LevelRules::TargetKind* kind = m_Rules.FindTargetKind(element);
    if (kind && kind->weakSpotWidth > 0)
        return TryWeakSpot(*kind);
    if (kind && kind->hits > 1)
        return TryTwoHits(*kind);
    return false; // an element no design teaches
}

// A target on the floor that a bounce off the element reaches; without the element the same shot flies on past it.
bool LevelLayout::TryBounceOff(size_t mirrorObject, const LevelModel::Box& mirror, const std::string& what)
{
    size_t target = 0;
    if (!StandOnSupport(m_Rules.target, false, 0, 1, target))
        return false;
    const LevelModel::Vec2 center = CenterOf(m_Objects[target].box);
    LevelModel::Vec2 aim;
    if (!ModelOf().FindBounceOff(mirror, center, aim) || !Misses(ModelOf({mirrorObject}), aim, m_Objects[target].box))
        return false;
    m_IntroSteps = {{center, aim, false, 0, target}};
    m_Counter.what = what;
    m_Counter.leftOut = {mirrorObject};
    return true;
}

bool LevelLayout::TryBlock()
{
    const LevelModel::Box block = RandomFloatingBox(m_Random.Range(m_Rules.blockWidth.low, m_Rules.blockWidth.high),
                                                    m_Random.Range(m_Rules.blockHeight.low, m_Rules.blockHeight.high));
    if (!IsFree(block, 1.5))
        return false;
    m_Objects.push_back({m_Rules.blockName, Placed::Entry::Box, block});
    return TryBounceOff(m_Objects.size() - 1, block, "the block");
}

// The slider travels less than its width: the part of it that never moves away is what the shot bounces off.
bool LevelLayout::TrySlider()
{
    const LevelRules::Kind& kind = m_Rules.slider;
    const double travel = kind.width - kIntroSliderCover;
    const LevelModel::Box start = RandomFloatingBox(kind.width, kind.height);
    const double moveTime = m_Random.Range(m_Rules.sliderMoveTime.low, m_Rules.sliderMoveTime.high);
    Placed slider{kind.name, Placed::Entry::Slide, start, travel, moveTime};
    if (travel <= 0 || !IsFree(slider.Path(), 1.5))
        return false;
    m_Objects.push_back(slider);
    return TryBounceOff(m_Objects.size() - 1, {start.left + travel, start.bottom, start.right, start.top},
                        "the slider");
}

// A target no straight line touches, which a bounce reaches.
bool LevelLayout::TryHiddenTarget()
{
    size_t target = 0;
    if (!StandOnSupport(m_Rules.target, m_Random.NextUnit() < 0.7, 0, 1, target))
        return false;
    const LevelModel model = ModelOf();
    const LevelModel::Box& box = m_Objects[target].box;
    const LevelModel::Vec2 center = CenterOf(box);
    LevelModel::Vec2 aim;
    if (model.CanTouchDirectly(box) || !model.FindAim(center, aim) || !Misses(model, center, box))
        return false;
    m_IntroSteps = {{center, aim, false, 0, target}};
    m_Counter.what = "the bounce (a shot straight at the target)";
    m_Counter.steps = {{center, center, true, 0, target}};
    return true;
}

// A barrel at the near end of a block of its own, in the line of fire, and the target beyond it on the block, in
// its blast: without the barrel the line that rises into it flies on over the target (a line along the floor
// would run on through a target beside the barrel).
bool LevelLayout::TryBarrel()
{
    const LevelModel::Box block = RandomFloatingBox(m_Random.Range(m_Rules.blockWidth.low, m_Rules.blockWidth.high),
                                                    m_Random.Range(m_Rules.blockHeight.low, m_Rules.blockHeight.high));
    if (!IsFree(block, 1.5))
        return false;
    m_Objects.push_back({m_Rules.blockName, Placed::Entry::Box, block});
    const bool nearIsLeft = CenterOf(block).x > m_Rules.launcher.x;
    size_t barrel = 0, target = 0;
    if (!StandOn(block, m_Rules.explosive, nearIsLeft ? 0 : 0.7, nearIsLeft ? 0.3 : 1, barrel))
        return false;
    const LevelModel::Vec2 blast = CenterOf(m_Objects[barrel].box);
    LevelModel::Vec2 aim;
    if (!FindStandingAim(barrel, {}, aim) ||
        !StandOn(block, m_Rules.target, nearIsLeft ? 0.5 : 0, nearIsLeft ? 1 : 0.5, target, &blast) ||
        !Misses(ModelOf({barrel}), aim, m_Objects[target].box))
        return false;
    m_IntroSteps = {{aim, aim, true, 0, barrel}};
    m_Counter.what = "the barrel";
    m_Counter.leftOut = {barrel};
    return true;
}

// The target is hidden from every straight line; a bounce comes down onto it, where the weak spot above its head
// meets the shot first.
bool LevelLayout::TryWeakSpot(const LevelRules::TargetKind& kind)
{
    size_t target = 0;
    if (!StandOnSupport(kind.kind, m_Random.NextUnit() < 0.7, 0, 1, target))
        return false;
    const LevelModel::Box& body = m_Objects[target].box;
    const LevelModel::Vec2 center = CenterOf(body);
    const LevelModel::Vec2 spot{center.x, center.y + kind.weakSpotAbove};
    const LevelModel::Box spotBox =
        BoxAt(spot.x, spot.y - kind.weakSpotHeight / 2, kind.weakSpotWidth, kind.weakSpotHeight);
    const LevelModel model = ModelOf();
    LevelModel::Vec2 aim;
    if (model.CanTouchDirectly(body) || !model.FindAim(spot, aim) || aim.y <= spot.y || !Misses(model, center, body) ||
        !Misses(model, center, spotBox))
        return false;
    m_IntroSteps = {{spot, aim, false, 0, target}};
    m_Counter.what = "the bounce onto the weak spot (a shot straight at the body)";
    m_Counter.steps = {{center, center, true, 0, target}};
    return true;
}

// The target stands on a block behind a crate that hides it from every straight line; once the crate is broken a
// straight line reaches it.
bool LevelLayout::TryCrate()
{
    size_t target = 0;
    if (!StandOnSupport(m_Rules.target, true, 0.5, 1, target))
        return false;
    const LevelModel::Box targetBox = m_Objects[target].box;
    const LevelRules::Kind& kind = m_Rules.breakable;
    const double gap = m_Random.Range(0.35, 0.8);
    const LevelModel::Box crate{targetBox.left - gap - kind.width, targetBox.bottom, targetBox.left - gap,
                                targetBox.bottom + kind.height};
    const bool onSupport = std::any_of(m_Supports.begin() + 1, m_Supports.end(),
                                       [&](const LevelModel::Box& support) {
                                           return std::fabs(support.top - crate.bottom) < 1e-9 &&
                                                  support.left <= crate.left && support.right >= crate.right;
                                       });
    if (!onSupport || !IsFree({crate.left, crate.bottom + 0.301, crate.right, crate.top}, 0.3))
        return false;
    m_Objects.push_back({kind.name, Placed::Entry::Plain, crate});
    const size_t crateIndex = m_Objects.size() - 1;
    const LevelModel model = ModelOf();
    LevelModel::Vec2 crateAim, targetAim;
    if (model.CanTouchDirectly(targetBox) || !FindStandingAim(crateIndex, {}, crateAim) ||
        !FindStandingAim(target, {crateIndex}, targetAim) || !Misses(model, targetAim, targetBox))
        return false;
    const PlanStep intoTarget{targetAim, targetAim, true, 0, target};
    m_IntroSteps = {{crateAim, crateAim, true, 0, crateIndex}, intoTarget};
    m_Counter.what = "the shot into the crate";
    m_Counter.steps = {intoTarget};
    return true;
}

// A platform hides the target until a shot through its switch sends it to its other end.
bool LevelLayout::TryPlatform()
{
    const LevelRules::Kind& kind = m_Rules.platform;
    size_t target = 0;
    if (!StandOnSupport(m_Rules.target, m_Random.NextUnit() < 0.7, 0, 1, target))
        return false;
    const LevelModel::Box targetBox = m_Objects[target].box;
    const LevelModel::Vec2 center = CenterOf(targetBox);
    // The platform starts across the line to the target.
    const LevelModel::Vec2 middle = RandomPointOnTheWayTo(center, 0.2, 0.7, 0.3);
    const LevelModel::Box start = BoxAt(middle.x, middle.y - kind.height / 2, kind.width, kind.height);
    const double travel = m_Random.Range(m_Rules.platformTravel.low, m_Rules.platformTravel.high);
    Placed platform{kind.name, Placed::Entry::Platform, start, travel,
                    m_Random.Range(m_Rules.platformMoveTime.low, m_Rules.platformMoveTime.high)};
    if (!IsFree(platform.Path(), 1.0))
        return false;
    const LevelModel::Box& inside = m_Rules.inside;
    const double half = m_Rules.switchSize / 2;
    platform.switchAt = {m_Random.Range(inside.left + 1 + half, inside.right - 1 - half),
                         m_Random.Range(inside.bottom + 1 + half, inside.top - 1 - half)};
    const LevelModel::Box switchBox{platform.switchAt.x - half, platform.switchAt.y - half, platform.switchAt.x + half,
                                    platform.switchAt.y + half};
    if (!IsFree(switchBox, 1.0) || switchBox.Overlaps(platform.Path(), 1.0))
        return false;
    m_Objects.push_back(platform);
    const size_t platformIndex = m_Objects.size() - 1;
    LevelModel atStart = ModelOf({platformIndex}), atEnd = ModelOf({platformIndex}, kLineClearance);
    atStart.AddObstacle(start);
    atEnd.AddObstacle({start.left + travel, start.bottom, start.right + travel, start.top});
    LevelModel::Vec2 targetAim;
    // A shot that came back through the switch would send the platform back.
    const double switchRoom = half + m_Rules.shotRadius + PlannedClearance(m_Rules);
    std::vector<LevelModel::Vec2> switchShot = atStart.TraceShot(platform.switchAt, kShotImpacts);
    switchShot.erase(switchShot.begin());
    if (atStart.CanTouchDirectly(targetBox) || !FindAimInto(atEnd, targetBox, targetAim) ||
        !atStart.CanReachDirectly(platform.switchAt) || atStart.ComesBackTo(platform.switchAt, switchRoom) ||
        atStart.PathTouches(switchShot, switchBox, 0.2) || !Misses(atStart, targetAim, targetBox, kWideMissMargin))
        return false;
    m_Reserved.push_back(switchBox);
    const PlanStep intoTarget{targetAim, targetAim, true, kCrossingSeconds + platform.moveTime + kPlatformSettleSeconds,
                              target};
    m_IntroSteps = {{platform.switchAt, platform.switchAt, true, 0, platformIndex}, intoTarget};
    m_Counter.what = "the shot through the switch";
    m_Counter.steps = {intoTarget};
    return true;
}

// A target that takes two hits, which one shot does not bring down: its path touches the target once, and so does
// no line of the spread about it more than once.
bool LevelLayout::TryTwoHits(const LevelRules::TargetKind& kind)
{
    size_t target = 0;
    if (!StandOnSupport(kind.kind, m_Random.NextUnit() < 0.5, 0, 1, target))
        return false;
    const LevelModel model = ModelOf();
    const LevelModel::Box& box = m_Objects[target].box;
    const LevelModel::Vec2 center = CenterOf(box);
    LevelModel::Vec2 aim;
    if (!model.FindAim(center, aim))
        return false;
    auto touches = [&](const LevelModel::Vec2& toward)
    {
        const std::vector<LevelModel::Vec2> path = model.TraceShot(toward, kShotImpacts);
        int legs = 0;
        for (size_t i = 1; i < path.size(); ++i)
            legs += model.PathTouches({path[i - 1], path[i]}, box, kShellMissMargin) ? 1 : 0;
        return legs;
    };
    if (touches(aim) != 1)
        return false;
    for (const LevelModel::Vec2& turned : SpreadAims(m_Rules.launcher, aim))
        if (touches(turned) > 1)
            return false;
    const PlanStep hit{center, aim, aim.x == center.x && aim.y == center.y, 0, target};
    m_IntroSteps.assign(static_cast<size_t>(kind.hits), hit);
    m_Counter.what = "the last hit";
    m_Counter.steps.assign(static_cast<size_t>(kind.hits - 1), hit);
    m_Counter.watchSeconds =
        DistancePast(model, model.TraceShot(aim, kShotImpacts), box, m_Rules.shotRadius) / m_Rules.shotSpeed +
        kHitShowsSeconds;
    return true;
}

// A stopper bars every straight line to the target; a bounce goes round it.
bool LevelLayout::TryStopper()
{
    const LevelRules::Kind& kind = m_Rules.stopper;
    size_t target = 0;
    if (!StandOnSupport(m_Rules.target, m_Random.NextUnit() < 0.7, 0, 1, target))
        return false;
    const LevelModel::Box targetBox = m_Objects[target].box;
    const LevelModel::Vec2 center = CenterOf(targetBox);
    const LevelModel::Vec2 middle = RandomPointOnTheWayTo(center, 0.15, 0.6, 0.4);
    const LevelModel::Box stopper = BoxAt(middle.x, middle.y - kind.height / 2, kind.width, kind.height);
    if (!IsFree(stopper, 1.0))
        return false;
    m_Objects.push_back({kind.name, Placed::Entry::Plain, stopper});
    const LevelModel model = ModelOf();
    LevelModel::Vec2 aim;
    if (model.CanTouchDirectly(targetBox) || !ModelOf({m_Objects.size() - 1}).CanTouchDirectly(targetBox) ||
        !model.FindAim(center, aim) || !Misses(model, center, targetBox))
        return false;
    m_IntroSteps = {{center, aim, false, 0, target}};
    m_Counter.what = "the bounce round the stopper (a shot straight at the target)";
    m_Counter.steps = {{center, center, true, 0, target}};
    return true;
}

// A target that a bomb's arc falls onto; a plain shot fired the same way flies over it and misses.
bool LevelLayout::TryBomb()
{
    size_t target = 0;
    if (!StandOnSupport(m_Rules.target, m_Random.NextUnit() < 0.7, 0, 1, target))
        return false;
    const LevelModel model = ModelOf();
    const LevelModel::Box& box = m_Objects[target].box;
    const LevelModel::Vec2 center = CenterOf(box);
    LevelModel::Vec2 aim;
    if (!FindBombAim(m_Rules, model, center, aim) || !Misses(model, aim, box))
        return false;
    m_IntroSteps = {{center, aim, false, 0, target}};
    m_Counter.what = "the bomb (plain shots)";
    m_Counter.plainShots = true;
    return true;
}

// A walker on a block of its own, hit where it stops; a shot where it started, fired at the same time, misses it.
// The floor is no place for it: the shot at the start would fly on along the floor, through where it stops.
bool LevelLayout::TryWalker()
{
    const LevelRules::Kind& kind = m_Rules.walker;
    const double travel = m_Random.Range(m_Rules.walkerTravel.low, m_Rules.walkerTravel.high);
    const double narrowest = std::max(m_Rules.blockWidth.low, kind.width + travel);
    if (narrowest > m_Rules.blockWidth.high)
        return false;
    const LevelModel::Box block = RandomFloatingBox(m_Random.Range(narrowest, m_Rules.blockWidth.high),
                                                    m_Random.Range(m_Rules.blockHeight.low, m_Rules.blockHeight.high));
    if (!IsFree(block, 1.5))
        return false;
    m_Objects.push_back({m_Rules.blockName, Placed::Entry::Box, block});
    const bool rightwards = m_Random.NextUnit() < 0.5;
    const double left = m_Random.Range(block.left, block.right - kind.width - travel);
    const LevelModel::Box start =
        BoxAt(left + kind.width / 2 + (rightwards ? 0 : travel), block.top, kind.width, kind.height);
    const LevelModel::Vec2 from = CenterOf(start), to{from.x + (rightwards ? travel : -travel), from.y};
    const LevelModel::Box endBox = BoxAt(to.x, block.top, kind.width, kind.height);
    if (!IsFree({std::min(start.left, endBox.left), block.top + 0.301, std::max(start.right, endBox.right), start.top},
                0.3))
        return false;
    // Where it stops, a straight line reaches part of it, or else a bounce its centre.
    const LevelModel model = ModelOf();
    LevelModel::Vec2 aim;
    const bool direct = FindAimInto(ModelOf({}, kLineClearance), endBox, aim);
    if ((!direct && !model.FindAim(to, aim)) || !Misses(model, from, endBox))
        return false;
    m_Objects.push_back(
        {kind.name, Placed::Entry::Walker, start, rightwards ? travel : -travel, travel / m_Rules.walkerSpeed});
    const size_t walker = m_Objects.size() - 1;
    const double wait = travel / m_Rules.walkerSpeed + kWalkerSettleSeconds;
    m_IntroSteps = {{to, aim, direct, wait, walker}};
    m_Counter.what = "waiting for the walker (a shot where it started)";
    m_Counter.steps = {{from, from, true, wait, walker}};
    return true;
}

std::vector<PlanStep> LevelLayout::Plan() const
{
    if (!m_IntroSteps.empty())
        return m_IntroSteps;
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

// The shot kinds of a level: a level that brings in an element has plain shots only, or bombs only when the bomb is
// what it brings in; the others open with their world's newest kind and mix every kind unlocked so far.
std::vector<int> ChooseShotKinds(const LevelRules& rules, const GameLiterals& literals, const GeneratedLevel& level,
                                 SeededRandom& random)
{
    const std::vector<std::string>& shots = literals.GetShots();
    if (!level.introduces.empty())
    {
        const long bomb = std::find(shots.begin(), shots.end(), rules.bombShot) - shots.begin();
        return std::vector<int>(static_cast<size_t>(level.shots),
                                level.introduces == "Bomb" ? static_cast<int>(bomb) : 0);
    }
    const int newest = std::min(level.world, static_cast<int>(shots.size()) - 1);
    std::vector<int> kinds;
    for (int i = 0; i < level.shots; ++i)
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

// Three stars for the plan's shots, two for a little more; the shot list holds the recipe's extra shots beyond
// that.
void SetStarLimits(const LevelRules& rules, GeneratedLevel& level, int planned)
{
    level.threeStarLimit = planned;
    level.twoStarLimit = planned + 1 + planned / 4;
    level.shots = level.twoStarLimit + rules.extraShots;
}

// The counter-play of a level that brings in an element, from what its layout left out.
CounterPlay MakeCounterPlay(const LevelRules& rules, const GameLiterals& literals, const LevelLayout& layout,
                            const GeneratedLevel& level, std::vector<int> kinds)
{
    const Counter& counter = layout.GetCounter();
    CounterPlay play;
    play.what = counter.what;
    play.watchSeconds = Round3(counter.watchSeconds);
    play.shots = level.plan;
    if (!counter.steps.empty())
    {
        play.shots.clear();
        for (const PlanStep& step : counter.steps)
            play.shots.push_back({Round3(step.aim.x), Round3(step.aim.y), Round3(step.notBefore)});
    }
    if (counter.leftOut.empty() && !counter.plainShots)
        return play;
    std::vector<Placed> objects;
    for (size_t i = 0; i < layout.GetObjects().size(); ++i)
        if (std::find(counter.leftOut.begin(), counter.leftOut.end(), i) == counter.leftOut.end())
            objects.push_back(layout.GetObjects()[i]);
    if (counter.plainShots)
        kinds.assign(kinds.size(), 0);
    play.fileText = WriteLevelFile(rules, literals, objects, ShotListEntry(literals, kinds));
    return play;
}

bool MakeLevel(const LevelRules& rules, const GameLiterals& literals, std::set<std::string>& worldLayouts,
               GeneratedLevel& level, std::string& error)
{
    const LevelRules::WorldRules& world = rules.worlds[static_cast<size_t>(level.world)];
    const int steps = rules.levelsPerWorld;
    level.introduces = rules.IntroducedAt(level.world, level.index);
    level.targets = level.introduces.empty()
                        ? world.TargetsAt(level.index) + rules.packTargetBonus[static_cast<size_t>(level.pack)]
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
        const int blockCount = std::max(0, blocks - attempt / 16);
        if (!(level.introduces.empty() ? layout.Build(level.targets, blockCount)
                                       : layout.BuildIntroduction(level.introduces, blockCount)))
            continue;
        const std::vector<PlanStep> plan = layout.Plan();
        if (plan.empty())
            continue;
        SetStarLimits(rules, level, static_cast<int>(plan.size()));
        const std::vector<int> kinds = ChooseShotKinds(rules, literals, level, random);
        if (!AssignShots(rules, literals, layout, plan, kinds, level.plan))
        {
            lastProblem = "no shot list carries the plan";
            continue;
        }
        level.fileText = WriteLevelFile(rules, literals, layout.GetObjects(), ShotListEntry(literals, kinds));
        level.layoutDigest = LayoutDigest(rules, literals, level.fileText);
        if (worldLayouts.count(level.layoutDigest))
        {
            lastProblem = "every layout looks like an earlier level's";
            continue;
        }
        // The written file is read back as the game will read it; a layout that only held before rounding is
        // dropped like one that did not fit.
        LevelFileSummary summary;
        if (!CheckLevelFile(rules, literals, level.world, level.fileText, summary, lastProblem))
            continue;
        if (!level.introduces.empty())
            level.withoutElement = MakeCounterPlay(rules, literals, layout, level, kinds);
        worldLayouts.insert(level.layoutDigest);
        return true;
    }
    if (!level.introduces.empty())
        return error = "level " + level.name + ": no layout brings in " + level.introduces + " (" + lastProblem + ")",
               false;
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
        {
            std::set<std::string> worldLayouts;
            for (int index = 0; index < rules.levelsPerWorld; ++index)
            {
                GeneratedLevel level;
                level.name = literals.LevelName(pack, world, index);
                level.pack = pack;
                level.world = world;
                level.index = index;
                if (!MakeLevel(rules, literals, worldLayouts, level, error))
                    return false;
                levels.push_back(std::move(level));
            }
        }
    return true;
}

std::string MakePlanText(const GeneratedLevel& level)
{
    nlohmann::ordered_json plan;
    plan["level"] = level.name;
    plan["threeStarLimit"] = level.threeStarLimit;
    auto shots = [](const std::vector<PlannedShot>& list)
    {
        nlohmann::ordered_json array = nlohmann::ordered_json::array();
        for (const PlannedShot& shot : list)
            array.push_back({{"x", shot.aimX}, {"y", shot.aimY}, {"notBefore", shot.notBefore}});
        return array;
    };
    plan["shots"] = shots(level.plan);
    const CounterPlay& without = level.withoutElement;
    if (!without.shots.empty())
        plan["without"] = {{"what", without.what}, {"shots", shots(without.shots)}};
    if (without.watchSeconds > 0)
        plan["without"]["watchSeconds"] = without.watchSeconds;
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

std::string LayoutDigest(const LevelRules& rules, const GameLiterals& literals, const std::string& fileText)
{
    const nlohmann::json entries = nlohmann::json::parse(fileText, nullptr, false);
    const std::string nameKey = literals.LevelKey("objectName");
    auto number = [&](const nlohmann::json& entry, const char* role)
    {
        const std::string key = literals.LevelKey(role);
        return entry.contains(key) && entry[key].is_number() ? entry[key].get<double>() : 0.0;
    };
    std::vector<std::string> objects;
    for (const nlohmann::json& entry : entries.is_array() ? entries : nlohmann::json::array())
    {
        const std::string name = entry.is_object() ? entry.value(nameKey, std::string()) : std::string();
        if (name.empty() || name == rules.wallName || name == literals.LevelKey("shotList"))
            continue;
        std::string object = name + "@" + std::to_string(static_cast<int>(std::floor(number(entry, "positionX") / 2))) +
                             "," + std::to_string(static_cast<int>(std::floor(number(entry, "positionY") / 2)));
        if (entry.contains(literals.LevelKey("sizeX")))
            object += "[" + std::to_string(std::lround(number(entry, "sizeX"))) + "x" +
                      std::to_string(std::lround(number(entry, "sizeY"))) + "]";
        objects.push_back(object);
    }
    std::sort(objects.begin(), objects.end());
    // FNV-1a over the sorted objects: the same layout gives the same digest whatever the file's order.
    uint64_t hash = 14695981039346656037ull;
    for (const std::string& object : objects)
        for (char c : object + ";")
            hash = (hash ^ static_cast<uint8_t>(c)) * 1099511628211ull;
    char text[17];
    std::snprintf(text, sizeof(text), "%016llx", static_cast<unsigned long long>(hash));
    return text;
}
