#pragma once
#include <vector>

// The level generator's flat picture of a playing field: the shot is a point that flies in straight lines
// and bounces off boxes (the field's walls and the solid objects, grown by the shot's radius). A target
// counts as reachable when a line from the launcher reaches it directly or after one bounce, touching no box
// on the way. Lines may keep a clearance beyond the shot's radius from every box, for the real shot's small
// aim errors; a bounce still turns where the real shot's centre turns, at its radius from the surface.
class LevelModel
{
public:
    struct Vec2
    {
        double x = 0, y = 0;
    };
    struct Box
    {
        double left = 0, bottom = 0, right = 0, top = 0;
        bool Overlaps(const Box& other, double margin) const;
        bool Contains(const Vec2& point) const;
    };

    LevelModel(const Box& inside, const Vec2& launcher, double shotRadius, double clearance = 0);

    // A solid box in field units; walls outside the inside rectangle are implied.
    void AddObstacle(const Box& box) { m_Obstacles.push_back(box); }
    // A box that stops the shot instead of turning it: it blocks lines but offers no bounce.
    void AddAbsorber(const Box& box) { m_Absorbers.push_back(box); }
    // The box a slider or platform moves along: it blocks lines and may turn a shot back, but offers no bounce to
    // plan with, since what moves there is not always where the bounce needs it.
    void AddMover(const Box& box) { m_Movers.push_back(box); }

    bool CanReachDirectly(const Vec2& target) const;
    bool CanReachWithOneBounce(const Vec2& target) const;
    bool CanReach(const Vec2& target) const { return CanReachDirectly(target) || CanReachWithOneBounce(target); }
    // Where to aim to reach the target: the target itself when a straight line does, else the bounce point
    // farthest from the ends of its mirror. False when neither reaches it.
    bool FindAim(const Vec2& target, Vec2& aim) const;
    // Whether the segment from a to b keeps the shot's radius and the clearance from every obstacle and wall; an
    // absorber that holds b does not count (the segment reaches it).
    bool IsClear(const Vec2& a, const Vec2& b) const { return IsClearBy(a, b, m_ShotRadius + m_Clearance); }
    // Whether a shot fired straight through the point comes back within the distance of it after its first
    // bounce (a line that meets a wall or box head-on returns along itself); false when an absorber takes it.
    bool ComesBackTo(const Vec2& point, double distance) const;
    // Whether any straight line from the launcher touches the box with the shot (its centre comes within the
    // shot's radius of it) without touching anything else first; a line that merely grazes an obstacle counts
    // as passing, so that "hidden" errs on the safe side. Props hide what lies behind them.
    bool CanTouchDirectly(const Box& box) const;
    // The path of a shot fired from the launcher toward the point: the launcher, then each impact, up to the
    // given number of impacts or the first absorber it meets (its last point). Walls, obstacles and movers (where
    // they stand now) turn it, a box's round corner as a ball's would.
    std::vector<Vec2> TraceShot(const Vec2& toward, int impacts) const;
    // Whether a path touches the box: some leg comes within the shot's radius and the margin of it.
    bool PathTouches(const std::vector<Vec2>& path, const Box& box, double margin) const;
    // The point where a line off one side of the box reaches the target with one bounce, kept as FindAim keeps
    // its bounces; false when no side of the box does.
    bool FindBounceOff(const Box& mirrorBox, const Vec2& target, Vec2& aim) const;

private:
    // A flat mirror: the line x = position (vertical) or y = position, over [from, to] along it; outward is the
    // side of the surface that turns the shot (-1 or +1 along the mirror's axis).
    struct Mirror
    {
        bool vertical;
        double position, from, to, outward;
    };
    // Where a shot's centre moving from a point along a unit direction first meets a wall or a box: how far it
    // goes, the surface's normal there (a box's corner is round: the shot meets it where its centre comes within its
    // radius of the corner) and whether an absorber takes it there.
    struct Impact
    {
        double distance;
        Vec2 normal;
        bool absorbed;
    };
    Impact FirstImpact(const Vec2& from, const Vec2& direction) const;
    bool IsClearBy(const Vec2& a, const Vec2& b, double room) const;
    std::vector<Mirror> GetMirrors() const;
    std::vector<Mirror> MirrorsOf(const Box& box) const;
    // The bounce point on the mirror whose line reaches the target; false when there is none.
    bool BouncesTo(const Mirror& mirror, const Vec2& target, Vec2& bounce) const;

    Box m_Inside;
    Vec2 m_Launcher;
    double m_ShotRadius;
    double m_Clearance;
    std::vector<Box> m_Obstacles;
    std::vector<Box> m_Absorbers;
    std::vector<Box> m_Movers;
};
