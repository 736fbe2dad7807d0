/*
 * Lays out one level's objects inside the field and derives a plan of shots that wins it. Build
 * places them in a fixed order: blocks, stopper, slider, platform with its switch, the breakable
 * and explosive kinds, the walker, then standing targets. Each placement draws from m_Random and
 * must pass IsFree against the field bounds, the launcher square, the paths of earlier objects and
 * the reserved switch boxes. m_Model gathers obstacles, absorbers and mover paths as objects are
 * placed, so each later reachability test sees everything placed before it. m_Supports holds the
 * floor strip and each block, the tops things stand on. Plan turns the objects into ordered steps,
 * while ModelOf and BombModel build models for other checks.
 */
#include "Tools/ContentGen/Generators/LevelLayout.h"

#include <algorithm>
#include <cmath>

#include "Tools/ContentGen/Generators/SeededRandom.h"

double PlannedClearance(const LevelRules& rules)
{
    // The planned lines add the recipe's aimClearance on top of kLineClearance, so they keep more
    // room than checks made with kLineClearance alone, such as FindStandingAim.
    return kLineClearance + rules.aimClearance;
}

LevelModel::Box BoxAt(double centerX, double bottom, double width, double height)
{
    // Builds a box from its bottom centre: centre x 5, bottom 2, width 2, height 1 gives {4, 2, 6,
    // 3}.
    return {centerX - width / 2, bottom, centerX + width / 2, bottom + height};
}

LevelModel::Vec2 CenterOf(const LevelModel::Box& box)
{
    return {(box.left + box.right) / 2, (box.bottom + box.top) / 2};
}

bool FindBombAim(const LevelRules& rules, const LevelModel& model, const LevelModel::Vec2& point, LevelModel::Vec2& aim)
{
    const double v = rules.bombSpeed, g = rules.gravity;
    const double dx = point.x - rules.launcher.x, dy = point.y - rules.launcher.y;
    // With no gravity the bomb flies straight, so the aim is the point itself if the line to it is
    // clear.
    if (g <= 0)
        return model.IsClear(rules.launcher, point) && (aim = point, true);
    // This is the projectile launch-angle formula, tan θ = (v² ± √disc) / (g·dx). A negative
    // discriminant means speed v cannot reach the point, and dx near zero would put the point
    // straight above the launcher.
    const double discriminant = v * v * v * v - g * (g * dx * dx + 2 * dy * v * v);
    if (discriminant < 0 || std::fabs(dx) < 1e-6)
        return false;
    // The minus root picks the lower, flatter of the two arcs. Example: v 10, g 10, dx 5, dy 0
    // gives disc 7500, √ ≈ 86.6, atan2(13.4, 50) ≈ 15°, and 100·sin 30° / 10 = 5 matches dx.
    const double angle = std::atan2(v * v - std::sqrt(discriminant), g * dx);
    // For a negative dx the angle lies past 90°, so vx is negative too and the flight time stays
    // positive.
    const double vx = v * std::cos(angle), vy = v * std::sin(angle), flight = dx / vx;
    if (flight <= 0)
        return false;
    LevelModel::Vec2 from = rules.launcher;
    // The arc is checked as 24 straight chords from the launcher; the last chord ends at the point
    // itself.
    const int steps = 24;
    for (int i = 1; i <= steps; ++i)
    {
        const double t = flight * i / steps;
        LevelModel::Vec2 to{rules.launcher.x + vx * t, rules.launcher.y + vy * t - g * t * t / 2};
        if (!model.IsClear(from, to))
            return false;
        from = to;
    }
    // The returned aim is a direction: a point 6 units from the launcher along the launch angle,
    // not the target.
    aim = {rules.launcher.x + std::cos(angle) * 6, rules.launcher.y + std::sin(angle) * 6};
    return true;
}

bool LevelLayout::Wants(const LevelRules::Kind& kind)
{
    // A kind not in play returns early without a draw, so whether a kind is in play changes which
    // numbers later draws get.
    if (!Has(kind.name))
        return false;
    return m_Random.NextUnit() < kind.chance;
}

LevelModel::Vec2 LevelLayout::RandomPointOnTheWayTo(const LevelModel::Vec2& point, double from, double to,
                                                    double wobble)
{
    // Picks a point at fraction along on the line from the launcher to point, then moves it up or
    // down by up to wobble. From (0,0) to (10,4) at 0.5 this gives (5, 2 ± wobble).
    const double along = m_Random.Range(from, to);
    const LevelModel::Vec2 launcher = m_Rules.launcher;
    return {launcher.x + (point.x - launcher.x) * along,
            launcher.y + (point.y - launcher.y) * along + m_Random.Range(-wobble, wobble)};
}

bool LevelLayout::IsFree(const LevelModel::Box& box, double margin) const
{
    const LevelModel::Box& inside = m_Rules.inside;
    // The field bound is strict with no margin, unlike the object checks below.
    if (box.left < inside.left || box.right > inside.right || box.bottom < inside.bottom || box.top > inside.top)
        return false;
    const double clearance = m_Rules.launcherClearance;
    LevelModel::Box launcher{m_Rules.launcher.x - clearance, m_Rules.launcher.y - clearance,
                             m_Rules.launcher.x + clearance, m_Rules.launcher.y + clearance};
    // The launcher square is tested with margin 0; earlier objects and reserved boxes use the
    // caller's margin.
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
    // The try budget is shared by all blocks, so fewer than count may be placed, and that is not a
    // failure.
    for (int placed = 0, tries = 0; placed < count && tries < kPlacementTries; ++tries)
    {
        double width = m_Random.Range(m_Rules.blockWidth.low, m_Rules.blockWidth.high);
        double height = m_Random.Range(m_Rules.blockHeight.low, m_Rules.blockHeight.high);
        // Keeps each block one unit clear of the side walls.
        double centerX = m_Random.Range(inside.left + width / 2 + 1, inside.right - width / 2 - 1);
        // Room below for a shot and above for a standing target.
        double bottom = m_Random.Range(inside.bottom + 2.5, inside.top - height - m_Rules.target.height - 1.5);
        LevelModel::Box box = BoxAt(centerX, bottom, width, height);
        // Blocks keep 1.5 units from each other and from everything placed earlier.
        if (!IsFree(box, 1.5))
            continue;
        m_Objects.push_back({m_Rules.blockName, Placed::Entry::Box, box});
        m_Model.AddObstacle(box);
        // Each block becomes a support that targets, props and walkers can stand on.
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
    // If no spot is found in kPlacementTries tries, the level simply has no stopper.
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
    // The path spans the box plus its travel to the right and ends at least one unit inside the
    // right wall. With inside 0..20, width 2 and travel 5, left lies in [1, 12].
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
        // The switch keeps one unit from other objects and from the platform's own path.
        if (!IsFree(path, 1.5) || !IsFree(switchBox, 1.0) || switchBox.Overlaps(path, 1.0))
            continue;
        // A candidate model is tested on a copy and committed to m_Model only after every check
        // passes.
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
        // Reserving the box keeps later objects off the switch, since the model does not treat the
        // switch as an obstacle.
        m_Reserved.push_back(switchBox);
        // Later props are refused if they cut a straight line to any switch in this list.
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
        // The box is tested with its bottom raised by the margin plus 0.001. With margin 0.3 and a
        // support top of 3, the box bottom is tested at 3.301 and reaches down only to 3.001, so
        // the support itself does not count.
        if (!IsFree({box.left, box.bottom + margin + 1e-3, box.right, box.top}, margin))
            continue;
        // A target must be reachable in the current model, which CanReach checks without requiring
        // a direct line.
        if (isTarget && !m_Model.CanReach(center))
            continue;
        // Props take the shot, targets let it through; a prop keeps the straight lines to the switches open.
        LevelModel withProp = m_Model;
        // A target is not added to the model, so it never blocks a later line; a prop is added as
        // an absorber.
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
        // The support must fit the walker's width plus its whole walk.
        if (support.right - support.left < kind.width + travel)
            continue;
        double left = m_Random.Range(support.left, support.right - kind.width - travel);
        LevelModel::Box path{left, support.top, left + kind.width + travel, support.top + kind.height};
        // The walk strip is raised by 0.301 and tested with margin 0.3, for the same reason as the
        // raised test in PlaceOnSupport.
        if (!IsFree({path.left, path.bottom + 0.301, path.right, path.top}, 0.3))
            continue;
        const bool rightwards = m_Random.NextUnit() < 0.5;
        // A rightward walker starts at the left end of its strip and a leftward one at the right
        // end.
        LevelModel::Box start = rightwards ? BoxAt(path.left + kind.width / 2, path.bottom, kind.width, kind.height)
                                           : BoxAt(path.right - kind.width / 2, path.bottom, kind.width, kind.height);
        LevelModel::Vec2 end = CenterOf(start);
        end.x += rightwards ? travel : -travel;
        // Only the end of the walk needs a direct line, since the plan fires at the walker after
        // it arrives.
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
    // The coin is drawn only when some target kind is in play, because of the short-circuit.
    if (kinds.empty() || m_Random.NextUnit() < 0.5)
        return m_Rules.target;
    return *kinds[static_cast<size_t>(m_Random.RangeInt(0, static_cast<int>(kinds.size()) - 1))];
}

bool LevelLayout::Build(int targetCount, int blockCount)
{
    const LevelModel::Box& inside = m_Rules.inside;
    // The floor support is a one-unit strip just below the field, so its top is the floor. It is
    // m_Supports[0], which StandOnSupport relies on when it skips the floor.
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

LevelModel LevelLayout::ModelOf(const std::vector<size_t>& leftOut, double clearance, double shotRadius) const
{
    // A negative clearance or shot radius selects the default: the planned clearance or the rules'
    // shot radius.
    LevelModel model(m_Rules.inside, m_Rules.launcher, shotRadius < 0 ? m_Rules.shotRadius : shotRadius,
                     clearance < 0 ? PlannedClearance(m_Rules) : clearance);
    for (size_t i = 0; i < m_Objects.size(); ++i)
    {
        const Placed& object = m_Objects[i];
        // Objects whose indices are in leftOut are skipped, as if absent.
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

bool LevelLayout::StandOnSupport(const LevelRules::Kind& kind, bool onBlock, double from, double to, size_t& placed,
                                 const LevelModel::Vec2* near)
{
    // Standing on a block needs at least one block beyond the floor strip.
    if (onBlock && m_Supports.size() < 2)
        return false;
    const LevelModel::Box& support =
        m_Supports[static_cast<size_t>(m_Random.RangeInt(onBlock ? 1 : 0, static_cast<int>(m_Supports.size()) - 1))];
    return StandOn(support, kind, from, to, placed, near);
}

bool LevelLayout::StandOn(const LevelModel::Box& support, const LevelRules::Kind& kind, double from, double to,
                          size_t& placed, const LevelModel::Vec2* near)
{
    // The centre range keeps the object on its support. near narrows that range to within blast
    // reach of near, sideways.
    double low = support.left + kind.width / 2, high = support.right - kind.width / 2;
    if (near)
    {
        const double reach = m_Rules.blastRadius - kBlastMargin;
        low = std::max(low, near->x - reach);
        high = std::min(high, near->x + reach);
    }
    if (low > high)
        return false;
    // from and to are fractions of the range: with low 2, high 6 and a draw of 0.25, the centre
    // lands at 3.
    const double centerX = low + (high - low) * m_Random.Range(from, to);
    const LevelModel::Box box = BoxAt(centerX, support.top, kind.width, kind.height);
    const LevelModel::Vec2 center = CenterOf(box);
    // The sideways clamp does not bound height, so the full distance to near is checked again.
    if (near && std::hypot(center.x - near->x, center.y - near->y) > m_Rules.blastRadius - kBlastMargin)
        return false;
    // Tested lifted by the margin, so that the support it stands on does not count as in the way.
    const double margin = 0.3;
    if (!IsFree({box.left, box.bottom + margin + 1e-3, box.right, box.top}, margin))
        return false;
    // Only m_Objects is updated here; m_Model is left unchanged.
    m_Objects.push_back({kind.name, Placed::Entry::Plain, box});
    placed = m_Objects.size() - 1;
    return true;
}

bool FindAimInto(const LevelModel& model, const LevelModel::Box& box, LevelModel::Vec2& aim)
{
    // Scans upward from the box's middle height in 0.1 steps, at the centre and then 0.2 inside
    // each side, and returns the first point with a direct line. The scan stops 0.1 below the top.
    for (double y = (box.bottom + box.top) / 2; y < box.top - 0.1; y += 0.1)
        for (double x : {(box.left + box.right) / 2, box.left + 0.2, box.right - 0.2})
            if (model.CanReachDirectly({x, y}))
                return aim = {x, y}, true;
    return false;
}

bool LevelLayout::FindStandingAim(size_t object, const std::vector<size_t>& leftOut, LevelModel::Vec2& aim) const
{
    // Uses a model with kLineClearance only, without aimClearance, and leaves out the given
    // objects.
    return FindAimInto(ModelOf(leftOut, kLineClearance), m_Objects[object].box, aim);
}

std::vector<PlanStep> LevelLayout::Plan() const
{
    // When introduction steps were set, they are the plan as they stand.
    if (!m_IntroSteps.empty())
        return m_IntroSteps;
    std::vector<PlanStep> steps;
    std::vector<bool> covered(m_Objects.size(), false);
    for (size_t barrel = 0; barrel < m_Objects.size(); ++barrel)
    {
        // A barrel gives a step only if it has a direct line and covers at least one target not
        // already covered by an earlier barrel, within blastRadius - kBlastMargin of its centre.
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
            // The first try aims aimAbove over the target's centre and falls back to the centre
            // itself. If neither has an aim, the whole plan is empty and the attempt fails.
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
            // Walkers come last, aimed at the end of their walk, and may not be fired at before
            // their walk time plus the settle time.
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
        // Every other target and every walker stops the falling bomb; the step's own object is
        // left out so it can be hit.
        if (i != step.object && (m_Rules.FindTargetKind(object.name) || object.entry == Placed::Entry::Walker))
            model.AddAbsorber(object.Path());
    }
    return model;
}
