// The layouts of the levels that bring in an element, each made for the level solver's proof (ElementSweep.h in
// the solver): the element is on the planned way to win, and with the element inert no course of at most one
// bounce reaches the target, in the flat model with room to spare. Most put the target in a garage against the
// right wall, between a block it stands on (or the floor) and a block over its head. Where the element is a door
// (a crate, a barrel, a platform lying over a hole in the roof) the garage is closed all round, its parts meeting
// or overlapping, so that with the element inert no shot gets in whatever its course; where it is a mirror (the
// blocks, the slider) or the target walks out (the walker), the target stands deeper in than any line flying
// straight in reaches.
#include <algorithm>
#include <cmath>

#include "Tools/ContentGen/Generators/AimFan.h"
#include "Tools/ContentGen/Generators/LevelLayout.h"
#include "Tools/ContentGen/Generators/SeededRandom.h"

namespace
{
// A level that brings in an element is laid out for it: most random layouts do not teach it, so it tries more.
const int kIntroductionTries = 400;
// The proof's lines round the launcher in the flat model: far denser than the game's fan, so that a target the
// model's lines all keep the miss margin off is missed by the real shots too.
const double kModelFanStepDegrees = 0.05;
const double kProofMissMargin = 0.2;
// A straight line that only just touches a block in the model may just pass it in the game: a proof of straight
// courses takes the shot this much thinner against the blocks (and as much wider against the target).
const double kProofSlack = 0.08;
// The game spends a shot at the end of the frame it met its end in: it may fly on for one more physics step.
const double kPhysicsStepSeconds = 0.02;
// The pieces of a broken shell fly about the target and may turn the shot that broke it back: an aim at a target
// that takes two hits keeps this far off it on one of its legs.
const double kShellMissMargin = 1.0;
// The real shot leaves a little off the aimed line: an aim at a target that takes two hits is tried turned either
// way by up to this many steps of this angle.
const int kAimSpreadSteps = 4;
const double kAimSpreadRadians = 0.0025;
// A garage's floor or roof may be wider than the recipe's blocks.
const double kWideBlock = 8;
// What a garage's roof leaves over it: room for a shot to pass under the ceiling.
const double kRoofClearance = 0.7;
// Room over a walker's head in its garage.
const LevelRules::Range kHeadroom{0.05, 0.1};
// What a garage leaves between the parts that close it: a shot, pressed on at its speed, squeezes through a gap
// somewhat narrower than itself.
const double kTightGap = 0.05;
// How far blocks that close a garage together reach into each other and into the walls.
const double kSeamOverlap = 0.2;
// How far an introducing slider travels: less than its width, so that most of its underside is always there to
// bounce off; the block over it leaves it this little room.
const double kIntroSliderCover = 2.4;
const double kSliderRoofGap = 0.05;
// The seconds a shot takes to cross the field, and what a plan waits beyond a platform's move.
const double kCrossingSeconds = 1.0;
const double kPlatformSettleSeconds = 0.5;

double RangeOf(SeededRandom& random, const LevelRules::Range& range)
{
    return random.Range(range.low, range.high);
}

// A block against the right wall, its top at the given height.
LevelModel::Box BlockAtRightWall(const LevelRules& rules, double width, double top, double height)
{
    return {rules.inside.right - width, top - height, rules.inside.right, top};
}

// Whether a block's width keeps the recipe's range.
bool FitsBlockWidth(const LevelRules& rules, const LevelModel::Box& box)
{
    const double width = box.right - box.left;
    return width >= rules.blockWidth.low - 1e-9 && width <= rules.blockWidth.high + 1e-9;
}

// How far into a garage against the right wall, whose mouth's lower corner is at mouthX and floor at floorY, every
// line that flies straight from the launcher, or comes off the left wall or the floor, has risen by rise. The
// shallowest of them comes from the launcher's mirror image in the left wall and passes the corner a shot's radius
// over it.
double ReachOfSlot(const LevelRules& rules, double mouthX, double floorY, double rise)
{
    const double imageX = 2 * (rules.inside.left + rules.shotRadius) - rules.launcher.x;
    return rise * (mouthX - imageX) / (floorY + rules.shotRadius - rules.launcher.y);
}

// How far into a garage against the right wall, whose mouth's lower corner is at mouthX and floor at floorY, a
// line from the launcher may meet the mirror line at mirrorY (where a shot's centre turns off the roof's underside)
// and still pass the corner with the planned lines' room: the line rises about as steeply as to a point two units
// in, and the room is across it.
double FarthestBounceInSlot(const LevelRules& rules, double mouthX, double floorY, double mirrorY)
{
    const double rise = mirrorY - rules.launcher.y, slope = rise / (mouthX + 2 - rules.launcher.x);
    const double room = rules.shotRadius + 2 * kLineClearance;
    const double underCorner = mirrorY - floorY - room * std::sqrt(1 + slope * slope);
    return (rise * mouthX - underCorner * rules.launcher.x) / (rise - underCorner);
}

// Where a line from the launcher that turns at bounceX on the mirror line at mirrorY comes down to the height y.
double TargetUnderBounce(const LevelRules& rules, double bounceX, double mirrorY, double y)
{
    return bounceX + (mirrorY - y) * (bounceX - rules.launcher.x) / (mirrorY - rules.launcher.y);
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
} // namespace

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
        m_Proof = Proof();
        m_Model = ModelOf();
        if (TryIntroduction(element) && ProofHolds())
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
    if (kind && kind->weakSpotWidth > 0 && kind->hits == 1)
        return TryWeakSpot(*kind);
    if (kind && kind->hits > 1)
        return TryTwoHits(*kind);
    return false; // an element no design teaches
}

bool LevelLayout::ProofHolds() const
{
    // A shot's course strays a little from the model's: a proof of straight courses lets it pass closer to what it
    // might just miss, and counts it as touching the target from farther off.
    const double slack = m_Proof.impacts == 1 ? kProofSlack : 0;
    LevelModel model = ModelOf(m_Proof.leftOut, 0, m_Rules.shotRadius - slack);
    for (const LevelModel::Box& box : m_Proof.absorbers)
        model.AddAbsorber(box);
    for (const LevelModel::Box& box : m_Proof.obstacles)
        model.AddObstacle(box);
    // A spent shot is removed at the end of its frame: it may fly on, turned, for one more physics step.
    const double margin = kProofMissMargin + slack;
    const double spentMargin = m_Rules.shotSpeed * kPhysicsStepSeconds + margin;
    auto touches = [&](const std::vector<LevelModel::Vec2>& path)
    {
        return model.PathTouches(path, m_Proof.target, margin) ||
               model.PathTouches({path.back(), path.back()}, m_Proof.target, spentMargin);
    };
    if (m_Proof.fan == Proof::Fan::Round)
    {
        for (const LevelModel::Vec2& aim : AimFan(m_Rules, {}, kModelFanStepDegrees))
            if (touches(model.TraceShot(aim, m_Proof.impacts)))
                return false;
        return true;
    }
    std::vector<LevelModel::Vec2> aims;
    if (m_Proof.fan == Proof::Fan::AtTargetAlone)
        aims = AimsAt(m_Rules, m_Proof.target);
    for (const PlanStep& step : m_IntroSteps)
        aims.push_back(step.aim);
    for (const LevelModel::Vec2& aim : aims)
        for (const LevelModel::Vec2& turned : SpreadAims(m_Rules.launcher, aim))
        {
            const std::vector<LevelModel::Vec2> path = model.TraceShot(turned, m_Proof.impacts);
            if (m_Proof.fan == Proof::Fan::PlanAims && touches(path))
                return false;
            // One shot brings a target that takes two hits down only when both its legs touch it.
            int legs = 0;
            for (size_t i = 1; i < path.size(); ++i)
                legs += model.PathTouches({path[i - 1], path[i]}, m_Proof.target, kShellMissMargin) ? 1 : 0;
            if (legs > 1)
                return false;
        }
    return true;
}

size_t LevelLayout::AddObject(const Placed& object)
{
    m_Objects.push_back(object);
    return m_Objects.size() - 1;
}

// Two blocks against the right wall, one over the other, and the target deep between them: the lines that fly
// straight in meet the upper block before they reach the target, and a bounce off its underside comes down onto
// the target. Both blocks are the element.
bool LevelLayout::TryBlock()
{
    const LevelModel::Box& in = m_Rules.inside;
    const LevelRules::Kind& target = m_Rules.target;
    const double r = m_Rules.shotRadius;
    const double floorHeight = RangeOf(m_Random, m_Rules.blockHeight),
                 roofHeight = RangeOf(m_Random, m_Rules.blockHeight);
    const double room = target.height + m_Random.Range(0.5, 0.9);
    const double floor = m_Random.Range(in.bottom + 2.5 + floorHeight, in.top - kRoofClearance - room - roofHeight);
    const LevelModel::Box support = BlockAtRightWall(m_Rules, m_Random.Range(6, kWideBlock), floor, floorHeight);
    // The target stands where a line off the upper block's underside that passes the lower one's corner comes
    // down, beyond where every line flying straight in meets the upper block.
    const double mirrorY = floor + room - r;
    const double bounceX =
        m_Random.Range(support.left + 1, FarthestBounceInSlot(m_Rules, support.left, floor, mirrorY));
    const double centerX = TargetUnderBounce(m_Rules, bounceX, mirrorY, floor + target.height / 2);
    const LevelModel::Box targetBox = BoxAt(centerX, floor, target.width, target.height);
    const LevelModel::Box roof =
        BlockAtRightWall(m_Rules, in.right - bounceX + m_Random.Range(0.6, 1.5), floor + room + roofHeight, roofHeight);
    if (targetBox.right > in.right - 0.02 ||
        targetBox.left - r - kProofMissMargin <
            support.left + ReachOfSlot(m_Rules, support.left, floor, room - 2 * r) ||
        !FitsBlockWidth(m_Rules, roof) || !IsFree({support.left, support.bottom, in.right, roof.top}, 1.5))
        return false;
    const size_t supportIndex = AddBlock(support);
    const size_t roofIndex = AddBlock(roof);
    const size_t targetIndex = AddObject({target.name, Placed::Entry::Plain, targetBox});
    const LevelModel::Vec2 center = CenterOf(targetBox);
    LevelModel::Vec2 aim;
    if (!ModelOf({}, kLineClearance).FindBounceOff(roof, center, aim))
        return false;
    m_IntroSteps = {{center, aim, false, 0, targetIndex}};
    m_Proof.leftOut = {supportIndex, roofIndex};
    m_Proof.absorbers = {support, roof};
    m_Proof.target = targetBox;
    return true;
}

// A block against the right wall, the slider over it at the height of a garage's roof and a block over the
// slider's whole path, which it slides under: the target stands deep in the garage, and a bounce off the part of
// the slider's underside that is always there comes down onto it.
bool LevelLayout::TrySlider()
{
    const LevelModel::Box& in = m_Rules.inside;
    const LevelRules::Kind &kind = m_Rules.slider, &target = m_Rules.target;
    const double r = m_Rules.shotRadius, travel = kind.width - kIntroSliderCover;
    const double floorHeight = RangeOf(m_Random, m_Rules.blockHeight),
                 roofHeight = RangeOf(m_Random, m_Rules.blockHeight);
    const double room = target.height + m_Random.Range(1.0, 1.4);
    const double mouth = in.right - m_Random.Range(5, kWideBlock);
    const double floor = m_Random.Range(in.bottom + 2.5 + floorHeight,
                                        in.top - kRoofClearance - roofHeight - kSliderRoofGap - kind.height - room);
    // The slider ends just beyond where the lines flying straight in over the mouth's corner meet its underside;
    // the target stands beyond that.
    const double reach = ReachOfSlot(m_Rules, mouth, floor, room - 2 * r);
    const double left = mouth + reach + kProofMissMargin - kind.width;
    // The target stands where a line off the part of the slider that is always there comes down.
    const double mirrorY = floor + room - r;
    const double farthest = FarthestBounceInSlot(m_Rules, mouth, floor, mirrorY);
    const double bounceX = m_Random.Range(left + travel + 0.4, std::min(left + kind.width - 0.4, farthest));
    const double targetRight =
        TargetUnderBounce(m_Rules, bounceX, mirrorY, floor + target.height / 2) + target.width / 2;
    const Placed slider{kind.name,
                        Placed::Entry::Slide,
                        {left, floor + room, left + kind.width, floor + room + kind.height},
                        travel,
                        RangeOf(m_Random, m_Rules.sliderMoveTime)};
    const LevelModel::Box support{mouth, floor - floorHeight, in.right, floor};
    const LevelModel::Box roof{left - m_Random.Range(0, 0.2), slider.box.top + kSliderRoofGap, in.right,
                               slider.box.top + kSliderRoofGap + roofHeight};
    if (travel <= 0 || farthest < left + travel + 0.4 ||
        targetRight - target.width - r - kProofMissMargin < mouth + reach || targetRight > in.right - 0.05 ||
        slider.Path().right > in.right - 0.05 || roof.right - roof.left > kWideBlock ||
        !IsFree({std::min(support.left, roof.left), support.bottom, in.right, roof.top}, 1.5))
        return false;
    AddBlock(support);
    AddBlock(roof);
    const size_t sliderIndex = AddObject(slider);
    const LevelModel::Box targetBox{targetRight - target.width, floor, targetRight, floor + target.height};
    const size_t targetIndex = AddObject({target.name, Placed::Entry::Plain, targetBox});
    const LevelModel::Box always{left + travel, slider.box.bottom, slider.box.right, slider.box.top};
    const LevelModel::Vec2 center = CenterOf(targetBox);
    LevelModel::Vec2 aim;
    if (!ModelOf({}, kLineClearance).FindBounceOff(always, center, aim))
        return false;
    m_IntroSteps = {{center, aim, false, 0, targetIndex}};
    m_Proof.leftOut = {sliderIndex};
    m_Proof.absorbers = {always};
    m_Proof.target = targetBox;
    return true;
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
    if (model.CanTouchDirectly(box) || !model.FindAim(center, aim))
        return false;
    m_IntroSteps = {{center, aim, false, 0, target}};
    m_Proof.target = box;
    m_Proof.impacts = 1;
    return true;
}

// The garage: a block to stand on (or the floor), the target inside, the door in its mouth, a block just over the
// door and a higher one over the target that rests on it.
bool LevelLayout::BuildGarage(const LevelRules::Kind& door, bool onBlock, size_t& doorIndex, size_t& targetIndex)
{
    const LevelModel::Box& in = m_Rules.inside;
    const LevelRules::Kind& target = m_Rules.target;
    const double floorHeight = RangeOf(m_Random, m_Rules.blockHeight);
    // The low roof reaches as high as the target's head.
    const double lowHeight = std::max(target.height - door.height + kSeamOverlap, m_Rules.blockHeight.low);
    const double highHeight = RangeOf(m_Random, m_Rules.blockHeight);
    const double top = door.height + kTightGap + lowHeight - kSeamOverlap + highHeight;
    const double floor = onBlock ? m_Random.Range(in.bottom + 2.5 + floorHeight, in.top - 1.5 - top) : in.bottom;
    const double right = in.right - m_Random.Range(0, 0.2);
    const LevelModel::Box targetBox{right - target.width, floor, right, floor + target.height};
    const double doorRight = targetBox.left - m_Random.Range(0.35, 0.8);
    const LevelModel::Box doorBox{doorRight - door.width, floor, doorRight, floor + door.height};
    const LevelModel::Box low{doorBox.left - m_Random.Range(0.2, 1.0), doorBox.top + kTightGap,
                              doorRight + m_Random.Range(0.1, 0.3), doorBox.top + kTightGap + lowHeight};
    const LevelModel::Box high{low.right - m_Random.Range(0.3, 0.6), low.top - kSeamOverlap, in.right,
                               low.top - kSeamOverlap + highHeight};
    // The block under a garage reaches as far out as its roof, or a little farther.
    const LevelModel::Box support{low.left - m_Random.Range(0, 0.6), floor - floorHeight, in.right, floor};
    if (high.bottom < targetBox.top + kTightGap || !FitsBlockWidth(m_Rules, high) ||
        (onBlock && support.right - support.left > kWideBlock) ||
        !IsFree({onBlock ? support.left : low.left, onBlock ? support.bottom : floor, in.right, high.top}, 1.0))
        return false;
    if (onBlock)
        AddBlock(support);
    AddBlock(low);
    AddBlock(high);
    doorIndex = AddObject({door.name, Placed::Entry::Plain, doorBox});
    targetIndex = AddObject({target.name, Placed::Entry::Plain, targetBox});
    m_Proof.target = targetBox;
    return true;
}

size_t LevelLayout::AddBlock(const LevelModel::Box& box)
{
    // A shot pressed into the seam between two boxes that only touch may slip through it: a block that reaches a
    // wall reaches into it.
    const LevelModel::Box& in = m_Rules.inside;
    LevelModel::Box block = box;
    if (block.left <= in.left + 1e-9)
        block.left -= kSeamOverlap;
    if (block.right >= in.right - 1e-9)
        block.right += kSeamOverlap;
    if (block.bottom <= in.bottom + 1e-9)
        block.bottom -= kSeamOverlap;
    return AddObject({m_Rules.blockName, Placed::Entry::Box, block});
}

// The barrel is the door of a garage on a block: a shot into it blows up the target inside.
bool LevelLayout::TryBarrel()
{
    size_t barrel = 0, target = 0;
    if (!BuildGarage(m_Rules.explosive, true, barrel, target))
        return false;
    const LevelModel::Vec2 blast = CenterOf(m_Objects[barrel].box), center = CenterOf(m_Objects[target].box);
    LevelModel::Vec2 aim;
    if (std::hypot(center.x - blast.x, center.y - blast.y) > m_Rules.blastRadius - kBlastMargin ||
        !FindStandingAim(barrel, {}, aim))
        return false;
    m_IntroSteps = {{aim, aim, true, 0, barrel}};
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
    if (model.CanTouchDirectly(body) || model.CanTouchDirectly(spotBox) || !model.FindAim(spot, aim) || aim.y <= spot.y)
        return false;
    m_IntroSteps = {{spot, aim, false, 0, target}};
    m_Proof.target = {body.left, body.bottom, body.right, spotBox.top};
    m_Proof.impacts = 1;
    return true;
}

// The crate is the door of a garage on the floor or on a block: the first shot breaks it, the second flies in.
bool LevelLayout::TryCrate()
{
    size_t crate = 0, target = 0;
    if (!BuildGarage(m_Rules.breakable, m_Random.NextUnit() < 0.5, crate, target))
        return false;
    LevelModel::Vec2 crateAim, targetAim;
    const LevelModel::Vec2 center = CenterOf(m_Objects[target].box);
    if (!FindStandingAim(crate, {}, crateAim))
        return false;
    const bool direct = FindStandingAim(target, {crate}, targetAim);
    if (!direct && !ModelOf({crate}).FindAim(center, targetAim))
        return false;
    m_IntroSteps = {{crateAim, crateAim, true, 0, crate}, {center, targetAim, direct, 0, target}};
    return true;
}

// A garage on the floor against the right wall, closed on its left by a block on end, its roof two blocks with a
// hole between them, and the platform lying on the roof over the hole: a shot through the switch sends the platform
// away, and a bounce off the ceiling comes down through the hole onto the target.
bool LevelLayout::TryPlatform()
{
    const LevelModel::Box& in = m_Rules.inside;
    const LevelRules::Kind &kind = m_Rules.platform, &target = m_Rules.target;
    const double travel = RangeOf(m_Random, m_Rules.platformTravel);
    const double room = target.height + m_Random.Range(0.2, 0.6), roofHeight = RangeOf(m_Random, m_Rules.blockHeight);
    const double floor = in.bottom;
    // The platform's way ends near the right wall; the hole lies under its near end.
    const double lidLeft = in.right - 0.05 - kind.width - travel - m_Random.Range(0, 1);
    const double hole = m_Random.Range(1.2, 1.6), holeLeft = lidLeft + m_Random.Range(0.5, 0.8);
    const LevelModel::Box start{lidLeft, floor + room + roofHeight + kTightGap, 0,
                                floor + room + roofHeight + kTightGap + kind.height};
    Placed platform{kind.name,
                    Placed::Entry::Platform,
                    {start.left, start.bottom, start.left + kind.width, start.top},
                    travel,
                    RangeOf(m_Random, m_Rules.platformMoveTime)};
    const LevelModel::Box wall{holeLeft - m_Random.Range(0.6, 1.2) - m_Random.Range(0.6, 1.0), floor,
                               holeLeft - m_Random.Range(0.6, 1.2), floor + room + kSeamOverlap};
    const LevelModel::Box leftRoof{wall.left, floor + room, holeLeft, floor + room + roofHeight};
    const LevelModel::Box rightRoof{holeLeft + hole, floor + room, in.right, floor + room + roofHeight};
    const LevelModel::Box targetBox =
        BoxAt(holeLeft + hole / 2 + m_Random.Range(0, 1.5), floor, target.width, target.height);
    const double half = m_Rules.switchSize / 2;
    platform.switchAt = {m_Random.Range(in.left + 1 + half, in.right - 1 - half),
                         m_Random.Range(in.bottom + 1 + half, in.top - 1 - half)};
    const LevelModel::Box switchBox{platform.switchAt.x - half, platform.switchAt.y - half, platform.switchAt.x + half,
                                    platform.switchAt.y + half};
    const LevelModel::Box path = platform.Path(), garage{wall.left, floor, in.right, path.top};
    if (platform.box.right < holeLeft + hole + 0.5 || path.left + travel < holeLeft + hole ||
        path.right > in.right - 0.05 || targetBox.left < wall.right + 0.3 ||
        rightRoof.right - rightRoof.left > kWideBlock || !IsFree(garage, 1.0) || !IsFree(switchBox, 1.0) ||
        switchBox.Overlaps(garage, 1.0))
        return false;
    AddBlock(wall);
    AddBlock(leftRoof);
    AddBlock(rightRoof);
    const size_t platformIndex = AddObject(platform);
    const size_t targetIndex = AddObject({target.name, Placed::Entry::Plain, targetBox});
    const LevelModel::Box& lid = platform.box;
    LevelModel atStart = ModelOf({platformIndex}), atEnd = ModelOf({platformIndex}, kLineClearance);
    atStart.AddObstacle(lid);
    atEnd.AddMover({lid.left + travel, lid.bottom, lid.right + travel, lid.top});
    // A shot that came back through the switch would send the platform back.
    const double switchRoom = half + m_Rules.shotRadius + PlannedClearance(m_Rules);
    std::vector<LevelModel::Vec2> switchShot = atStart.TraceShot(platform.switchAt, 10);
    switchShot.erase(switchShot.begin());
    const LevelModel::Vec2 center = CenterOf(targetBox);
    LevelModel::Vec2 targetAim;
    if (!atStart.CanReachDirectly(platform.switchAt) || atStart.ComesBackTo(platform.switchAt, switchRoom) ||
        atStart.PathTouches(switchShot, switchBox, 0.2) || !atEnd.FindAim(center, targetAim) ||
        atEnd.PathTouches(atEnd.TraceShot(targetAim, 2), switchBox, 0.2))
        return false;
    m_Reserved.push_back(switchBox);
    m_IntroSteps = {
        {platform.switchAt, platform.switchAt, true, 0, platformIndex},
        {center, targetAim, false, kCrossingSeconds + platform.moveTime + kPlatformSettleSeconds, targetIndex}};
    m_Proof.leftOut = {platformIndex};
    m_Proof.obstacles = {lid};
    m_Proof.target = targetBox;
    return true;
}

// A target that takes two hits, where no aim at it, straight or by way of a wall, nor the plan's, touches it on
// both of its first two legs.
bool LevelLayout::TryTwoHits(const LevelRules::TargetKind& kind)
{
    size_t target = 0;
    if (!StandOnSupport(kind.kind, m_Random.NextUnit() < 0.5, 0, 1, target))
        return false;
    const LevelModel::Box& box = m_Objects[target].box;
    const LevelModel::Vec2 center = CenterOf(box);
    LevelModel::Vec2 aim;
    if (!ModelOf().FindAim(center, aim))
        return false;
    const PlanStep hit{center, aim, aim.x == center.x && aim.y == center.y, 0, target};
    m_IntroSteps.assign(static_cast<size_t>(kind.hits), hit);
    m_Proof.target = box;
    m_Proof.fan = Proof::Fan::AtTargetAlone;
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
    const size_t stopperIndex = AddObject({kind.name, Placed::Entry::Plain, stopper});
    const LevelModel model = ModelOf();
    LevelModel::Vec2 aim;
    // Without the stopper a straight line reaches the target's centre.
    if (model.CanTouchDirectly(targetBox) || !ModelOf({stopperIndex}).CanReachDirectly(center) ||
        !model.FindAim(center, aim))
        return false;
    m_IntroSteps = {{center, aim, false, 0, target}};
    m_Proof.target = targetBox;
    m_Proof.impacts = 1;
    return true;
}

// A target that a bomb's arc falls onto; a plain shot fired the same way flies past it.
bool LevelLayout::TryBomb()
{
    size_t target = 0;
    if (!StandOnSupport(m_Rules.target, m_Random.NextUnit() < 0.7, 0, 1, target))
        return false;
    const LevelModel::Box& box = m_Objects[target].box;
    const LevelModel::Vec2 center = CenterOf(box);
    LevelModel::Vec2 aim;
    if (!FindBombAim(m_Rules, ModelOf(), center, aim))
        return false;
    m_IntroSteps = {{center, aim, false, 0, target}};
    m_Proof.target = box;
    m_Proof.fan = Proof::Fan::PlanAims;
    return true;
}

// Two blocks against the right wall, one over the other, and the walker deep between them, where no line flying
// straight or bouncing once reaches it; it walks out toward the mouth and is hit where it stops.
bool LevelLayout::TryWalker()
{
    const LevelModel::Box& in = m_Rules.inside;
    const LevelRules::Kind& kind = m_Rules.walker;
    const double travel = RangeOf(m_Random, m_Rules.walkerTravel);
    const double floorWidth =
        m_Random.Range(std::max(m_Rules.blockWidth.low, kind.width + travel + 0.3), m_Rules.blockWidth.high);
    const double floorHeight = RangeOf(m_Random, m_Rules.blockHeight),
                 roofHeight = RangeOf(m_Random, m_Rules.blockHeight);
    const double room = kind.height + RangeOf(m_Random, kHeadroom);
    const double floor = m_Random.Range(in.bottom + 2.5 + floorHeight, in.top - 1.5 - room - roofHeight);
    const LevelModel::Box support = BlockAtRightWall(m_Rules, floorWidth, floor, floorHeight);
    const double startRight = in.right - m_Random.Range(0.05, 0.3);
    const LevelModel::Box start{startRight - kind.width, floor, startRight, floor + kind.height};
    const LevelModel::Box endBox{start.left - travel, floor, start.right - travel, floor + kind.height};
    const LevelModel::Box roof{endBox.right + m_Random.Range(0.1, 0.6), floor + room, in.right,
                               floor + room + roofHeight};
    if (endBox.left < support.left || !FitsBlockWidth(m_Rules, support) || !FitsBlockWidth(m_Rules, roof) ||
        !IsFree({support.left, support.bottom, in.right, roof.top}, 1.5))
        return false;
    AddBlock(support);
    AddBlock(roof);
    const size_t walker = AddObject({kind.name, Placed::Entry::Walker, start, -travel, travel / m_Rules.walkerSpeed});
    const LevelModel::Vec2 to = CenterOf(endBox);
    LevelModel::Vec2 aim;
    const bool direct = FindAimInto(ModelOf({}, kLineClearance), endBox, aim);
    if (!direct && !ModelOf().FindAim(to, aim))
        return false;
    m_IntroSteps = {{to, aim, direct, travel / m_Rules.walkerSpeed + kWalkerSettleSeconds, walker}};
    m_Proof.target = start;
    return true;
}
