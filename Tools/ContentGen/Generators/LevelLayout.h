#pragma once
#include <string>
#include <utility>
#include <vector>

#include "Tools/ContentGen/Generators/LevelModel.h"
#include "Tools/ContentGen/Generators/LevelRules.h"

class SeededRandom;

// How often a placement is tried before the layout gives up on it.
inline constexpr int kPlacementTries = 80;
// Extra room the generator keeps around the shot's lines, so that rounding the written positions cannot turn a
// line that just passes into one that just touches.
inline constexpr double kLineClearance = 0.05;
// How far inside a barrel's blast a target must stand to count as blown up, and how long after a walker stops
// the plan waits before firing at it.
inline constexpr double kBlastMargin = 0.6;
inline constexpr double kWalkerSettleSeconds = 1.0;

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

// The room a planned line keeps beyond the shot's radius: the line clearance and the recipe's aim clearance.
double PlannedClearance(const LevelRules& rules);
LevelModel::Box BoxAt(double centerX, double bottom, double width, double height);
LevelModel::Vec2 CenterOf(const LevelModel::Box& box);
// Whether a bomb fired from the launcher falls onto the point along a clear arc; gives the aim point that sends it
// there (the flatter of the two arcs).
bool FindBombAim(const LevelRules& rules, const LevelModel& model, const LevelModel::Vec2& point,
                 LevelModel::Vec2& aim);
// An object standing on a block shows the low launcher little more than its top: the point of it a straight line
// reaches, tried from its centre up, keeping only a little room beyond the shot's radius (the block it stands on
// is never far from the line).
bool FindAimInto(const LevelModel& model, const LevelModel::Box& box, LevelModel::Vec2& aim);

// Lays out one level; false when this attempt's random choices leave no room. The general layouts are in
// LevelLayout.cpp, those of the levels that bring in an element in IntroductionLayout.cpp.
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
    // placed so that the element is on the planned way to win and, in the flat model, the proof holds: with the
    // element inert no line of a fan round the launcher, flying straight or bouncing once, touches the target (a
    // target that takes two hits: no aim at it touches it on both legs).
    bool BuildIntroduction(const std::string& element, int blockCount);
    const std::vector<Placed>& GetObjects() const { return m_Objects; }
    // The plan's steps: barrels that blow up targets, then each other target once a hit, walkers last; in a level
    // that brings in an element, the steps its layout was made for.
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
    // What the proof of a level that brings in an element plays in the flat model: the level without the objects
    // left out and with the element's inert stand-ins, the box a shot must not touch, the impact at which the
    // proof's shots are spent (1: straight courses only) and the aims fired: lines all round the launcher; or the
    // aims at the target (AimsAt) and the plan's, each alone, of which none may touch it on both legs (a target
    // that takes two hits); or only the plan's (plain shots for bombs).
    struct Proof
    {
        enum class Fan
        {
            Round,
            AtTargetAlone,
            PlanAims
        };
        std::vector<size_t> leftOut;
        std::vector<LevelModel::Box> absorbers, obstacles;
        LevelModel::Box target;
        int impacts = 2;
        Fan fan = Fan::Round;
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

    // The flat model of the objects placed so far, but those left out; sliders and platforms over their paths. The
    // clearance and the shot's radius are the planned ones unless given.
    LevelModel ModelOf(const std::vector<size_t>& leftOut = {}, double clearance = -1, double shotRadius = -1) const;
    // A point of the standing object that a straight line from the launcher reaches in the level without those
    // left out.
    bool FindStandingAim(size_t object, const std::vector<size_t>& leftOut, LevelModel::Vec2& aim) const;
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

    // IntroductionLayout.cpp
    bool TryIntroduction(const std::string& element);
    bool ProofHolds() const;
    size_t AddObject(const Placed& object);
    // A garage against the right wall whose door is a prop of the kind, on the floor or on a block of its own, with
    // the target inside; gives the door's and the target's indices.
    bool BuildGarage(const LevelRules::Kind& door, bool onBlock, size_t& doorIndex, size_t& targetIndex);
    // A block of the given box; its index.
    size_t AddBlock(const LevelModel::Box& box);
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
    Proof m_Proof;
};
