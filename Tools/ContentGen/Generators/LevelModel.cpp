#include "Tools/ContentGen/Generators/LevelModel.h"

#include <algorithm>
#include <cmath>

namespace
{
const double kEpsilon = 1e-6;

// Whether the segment from a to b passes through the open box (touching its edge does not count).
bool SegmentEntersBox(const LevelModel::Vec2& a, const LevelModel::Vec2& b, const LevelModel::Box& box)
{
    double enter = 0, leave = 1;
    const double start[2] = {a.x, a.y}, delta[2] = {b.x - a.x, b.y - a.y};
    const double low[2] = {box.left + kEpsilon, box.bottom + kEpsilon},
                 high[2] = {box.right - kEpsilon, box.top - kEpsilon};
    for (int axis = 0; axis < 2; ++axis)
    {
        if (std::fabs(delta[axis]) < 1e-12)
        {
            if (start[axis] <= low[axis] || start[axis] >= high[axis])
                return false;
            continue;
        }
        double t0 = (low[axis] - start[axis]) / delta[axis], t1 = (high[axis] - start[axis]) / delta[axis];
        if (t0 > t1)
            std::swap(t0, t1);
        enter = std::max(enter, t0);
        leave = std::min(leave, t1);
        if (enter >= leave)
            return false;
    }
    return true;
}

// Where a ray first meets the box grown by the radius with round corners (the points within the radius of the
// box): its distance along the (unit) direction and the outward normal there; false when it misses or starts
// inside.
bool RayMeetsRoundedBox(const LevelModel::Vec2& origin, const LevelModel::Vec2& direction, const LevelModel::Box& box,
                        double radius, double& distance, LevelModel::Vec2& normal)
{
    distance = 1e300;
    // The box grown along one axis at a time: their faces are the flat part of the grown box.
    const LevelModel::Box slabs[] = {{box.left - radius, box.bottom, box.right + radius, box.top},
                                     {box.left, box.bottom - radius, box.right, box.top + radius}};
    for (const LevelModel::Box& slab : slabs)
    {
        double enter = -1e300, leave = 1e300;
        int axis = 0;
        const double start[2] = {origin.x, origin.y}, delta[2] = {direction.x, direction.y};
        const double low[2] = {slab.left, slab.bottom}, high[2] = {slab.right, slab.top};
        bool misses = false;
        for (int a = 0; a < 2 && !misses; ++a)
        {
            if (std::fabs(delta[a]) < 1e-12)
            {
                misses = start[a] <= low[a] || start[a] >= high[a];
                continue;
            }
            double t0 = (low[a] - start[a]) / delta[a], t1 = (high[a] - start[a]) / delta[a];
            if (t0 > t1)
                std::swap(t0, t1);
            if (t0 > enter)
                enter = t0, axis = a;
            leave = std::min(leave, t1);
        }
        if (!misses && enter > 0 && enter < leave && enter < distance)
        {
            distance = enter;
            normal = axis == 0 ? LevelModel::Vec2{direction.x > 0 ? -1.0 : 1.0, 0}
                               : LevelModel::Vec2{0, direction.y > 0 ? -1.0 : 1.0};
        }
    }
    for (const LevelModel::Vec2 corner :
         {LevelModel::Vec2{box.left, box.bottom}, LevelModel::Vec2{box.left, box.top},
          LevelModel::Vec2{box.right, box.bottom}, LevelModel::Vec2{box.right, box.top}})
    {
        const double fx = origin.x - corner.x, fy = origin.y - corner.y;
        const double along = fx * direction.x + fy * direction.y, rest = fx * fx + fy * fy - radius * radius;
        const double discriminant = along * along - rest;
        if (rest <= 0 || discriminant <= 0)
            continue;
        const double t = -along - std::sqrt(discriminant);
        if (t > 0 && t < distance)
        {
            distance = t;
            normal = {(fx + direction.x * t) / radius, (fy + direction.y * t) / radius};
        }
    }
    return distance < 1e300;
}

// The direction turned back off a surface with the given unit normal.
LevelModel::Vec2 Reflect(const LevelModel::Vec2& direction, const LevelModel::Vec2& normal)
{
    const double along = direction.x * normal.x + direction.y * normal.y;
    return {direction.x - 2 * along * normal.x, direction.y - 2 * along * normal.y};
}
} // namespace

bool LevelModel::Box::Overlaps(const Box& other, double margin) const
{
    return left - margin < other.right && other.left < right + margin && bottom - margin < other.top &&
           other.bottom < top + margin;
}

bool LevelModel::Box::Contains(const Vec2& point) const
{
    return point.x > left && point.x < right && point.y > bottom && point.y < top;
}

LevelModel::LevelModel(const Box& inside, const Vec2& launcher, double shotRadius, double clearance)
    : m_Inside(inside), m_Launcher(launcher), m_ShotRadius(shotRadius), m_Clearance(clearance)
{
}

bool LevelModel::IsClearBy(const Vec2& a, const Vec2& b, double room) const
{
    Box reachable{m_Inside.left + room - kEpsilon, m_Inside.bottom + room - kEpsilon, m_Inside.right - room + kEpsilon,
                  m_Inside.top - room + kEpsilon};
    if (!reachable.Contains(a) || !reachable.Contains(b))
        return false;
    for (const std::vector<Box>* boxes : {&m_Obstacles, &m_Absorbers, &m_Movers})
        for (const Box& obstacle : *boxes)
        {
            Box grown{obstacle.left - room, obstacle.bottom - room, obstacle.right + room, obstacle.top + room};
            // A line that ends inside an absorber reaches it: that is where the shot is meant to be taken.
            const bool reachedAbsorber = boxes == &m_Absorbers && obstacle.Contains(b);
            if (!reachedAbsorber && SegmentEntersBox(a, b, grown))
                return false;
        }
    return true;
}

bool LevelModel::ComesBackTo(const Vec2& point, double distance) const
{
    const double length = std::hypot(point.x - m_Launcher.x, point.y - m_Launcher.y);
    if (length < kEpsilon)
        return false;
    const Vec2 direction{(point.x - m_Launcher.x) / length, (point.y - m_Launcher.y) / length};
    const Impact impact = FirstImpact(m_Launcher, direction);
    if (impact.absorbed)
        return false;
    const Vec2 bounce{m_Launcher.x + direction.x * impact.distance, m_Launcher.y + direction.y * impact.distance};
    const Vec2 away = Reflect(direction, impact.normal);
    const double along = std::max(0.0, (point.x - bounce.x) * away.x + (point.y - bounce.y) * away.y);
    return std::hypot(bounce.x + away.x * along - point.x, bounce.y + away.y * along - point.y) < distance;
}

bool LevelModel::CanReachDirectly(const Vec2& target) const
{
    return IsClear(m_Launcher, target);
}

// The walls' inner faces and every side of every obstacle, moved out by the shot's radius: where the shot's
// centre turns when it bounces. An obstacle's side keeps the radius and the clearance from its ends too: a shot
// that meets the corner instead of the flat side flies off in no planned direction.
std::vector<LevelModel::Mirror> LevelModel::GetMirrors() const
{
    const double r = m_ShotRadius, room = m_ShotRadius + m_Clearance;
    std::vector<Mirror> mirrors = {
        {true, m_Inside.left + r, m_Inside.bottom + room, m_Inside.top - room, 1},
        {true, m_Inside.right - r, m_Inside.bottom + room, m_Inside.top - room, -1},
        {false, m_Inside.bottom + r, m_Inside.left + room, m_Inside.right - room, 1},
        {false, m_Inside.top - r, m_Inside.left + room, m_Inside.right - room, -1},
    };
    for (const Box& box : m_Obstacles)
    {
        const std::vector<Mirror> sides = MirrorsOf(box);
        mirrors.insert(mirrors.end(), sides.begin(), sides.end());
    }
    return mirrors;
}

std::vector<LevelModel::Mirror> LevelModel::MirrorsOf(const Box& box) const
{
    const double r = m_ShotRadius, room = m_ShotRadius + m_Clearance;
    return {
        {true, box.left - r, box.bottom + room, box.top - room, -1},
        {true, box.right + r, box.bottom + room, box.top - room, 1},
        {false, box.bottom - r, box.left + room, box.right - room, -1},
        {false, box.top + r, box.left + room, box.right - room, 1},
    };
}

// The shot's centre turns on the mirror itself, but only the clearance's width away from it must the lines keep
// their full room from everything: between there and the bounce they pass the surface they bounce off.
bool LevelModel::BouncesTo(const Mirror& mirror, const Vec2& target, Vec2& bounce) const
{
    // The launcher and the target must lie on the side of the mirror line that turns the shot.
    double launcherSide = (mirror.vertical ? m_Launcher.x : m_Launcher.y) - mirror.position;
    double targetSide = (mirror.vertical ? target.x : target.y) - mirror.position;
    if (launcherSide * targetSide <= 0 || launcherSide * mirror.outward <= 0)
        return false;
    // The bounce point is where the line to the target's mirror image crosses the mirror.
    double t = launcherSide / (launcherSide + targetSide);
    if (mirror.vertical)
        bounce = {mirror.position, m_Launcher.y + (target.y - m_Launcher.y) * t};
    else
        bounce = {m_Launcher.x + (target.x - m_Launcher.x) * t, mirror.position};
    double along = mirror.vertical ? bounce.y : bounce.x;
    if (along <= mirror.from || along >= mirror.to)
        return false;
    // Where each leg crosses the line the clearance's width off the mirror.
    const double offMirror = mirror.outward * m_Clearance;
    const double inLaunch = offMirror / launcherSide, inTarget = offMirror / targetSide;
    const Vec2 launchLegEnd{bounce.x + (m_Launcher.x - bounce.x) * inLaunch,
                            bounce.y + (m_Launcher.y - bounce.y) * inLaunch};
    const Vec2 targetLegStart{bounce.x + (target.x - bounce.x) * inTarget, bounce.y + (target.y - bounce.y) * inTarget};
    return IsClear(m_Launcher, launchLegEnd) && IsClear(targetLegStart, target) &&
           IsClearBy(launchLegEnd, bounce, m_ShotRadius) && IsClearBy(bounce, targetLegStart, m_ShotRadius);
}

bool LevelModel::CanReachWithOneBounce(const Vec2& target) const
{
    Vec2 ignored;
    for (const Mirror& mirror : GetMirrors())
        if (BouncesTo(mirror, target, ignored))
            return true;
    return false;
}

bool LevelModel::FindAim(const Vec2& target, Vec2& aim) const
{
    if (CanReachDirectly(target))
        return aim = target, true;
    double bestRoom = -1;
    Vec2 bounce;
    for (const Mirror& mirror : GetMirrors())
        if (BouncesTo(mirror, target, bounce))
        {
            double along = mirror.vertical ? bounce.y : bounce.x;
            double room = std::min(along - mirror.from, mirror.to - along);
            if (room > bestRoom)
                bestRoom = room, aim = bounce;
        }
    return bestRoom >= 0;
}

bool LevelModel::FindBounceOff(const Box& mirrorBox, const Vec2& target, Vec2& aim) const
{
    double bestRoom = -1;
    Vec2 bounce;
    for (const Mirror& mirror : MirrorsOf(mirrorBox))
        if (BouncesTo(mirror, target, bounce))
        {
            double along = mirror.vertical ? bounce.y : bounce.x;
            double room = std::min(along - mirror.from, mirror.to - along);
            if (room > bestRoom)
                bestRoom = room, aim = bounce;
        }
    return bestRoom >= 0;
}

bool LevelModel::CanTouchDirectly(const Box& box) const
{
    // Obstacles are shrunk a little below the shot's radius, so that a line that would only just scrape past one
    // is taken as passing it.
    const double room = std::max(0.0, m_ShotRadius - 0.05);
    const Box field{m_Inside.left + room, m_Inside.bottom + room, m_Inside.right - room, m_Inside.top - room};
    auto clear = [&](const Vec2& point)
    {
        if (!field.Contains(point))
            return false;
        for (const std::vector<Box>* boxes : {&m_Obstacles, &m_Absorbers, &m_Movers})
            for (const Box& obstacle : *boxes)
                if (SegmentEntersBox(
                        m_Launcher, point,
                        {obstacle.left - room, obstacle.bottom - room, obstacle.right + room, obstacle.top + room}))
                    return false;
        return true;
    };
    // Every line that touches the box reaches the edge of the box grown by the shot's radius: try that edge's
    // points, a tenth of a unit apart.
    const double r = m_ShotRadius, step = 0.1;
    const Box grown{box.left - r, box.bottom - r, box.right + r, box.top + r};
    const int across = static_cast<int>(std::ceil((grown.right - grown.left) / step));
    const int up = static_cast<int>(std::ceil((grown.top - grown.bottom) / step));
    for (int i = 0; i <= across; ++i)
    {
        const double x = grown.left + (grown.right - grown.left) * i / across;
        if (clear({x, grown.bottom}) || clear({x, grown.top}))
            return true;
    }
    for (int i = 0; i <= up; ++i)
    {
        const double y = grown.bottom + (grown.top - grown.bottom) * i / up;
        if (clear({grown.left, y}) || clear({grown.right, y}))
            return true;
    }
    return false;
}

LevelModel::Impact LevelModel::FirstImpact(const Vec2& from, const Vec2& direction) const
{
    // The walls: where the shot's centre meets the field shrunk by its radius.
    const double r = m_ShotRadius;
    Impact impact{1e300, {0, 0}, false};
    if (std::fabs(direction.x) > 1e-12)
        impact = {((direction.x > 0 ? m_Inside.right - r : m_Inside.left + r) - from.x) / direction.x,
                  {direction.x > 0 ? -1.0 : 1.0, 0},
                  false};
    if (std::fabs(direction.y) > 1e-12)
    {
        const double t = ((direction.y > 0 ? m_Inside.top - r : m_Inside.bottom + r) - from.y) / direction.y;
        if (t < impact.distance)
            impact = {t, {0, direction.y > 0 ? -1.0 : 1.0}, false};
    }
    for (const std::vector<Box>* boxes : {&m_Obstacles, &m_Absorbers, &m_Movers})
        for (const Box& box : *boxes)
        {
            double t = 0;
            Vec2 normal;
            if (RayMeetsRoundedBox(from, direction, box, r, t, normal) && t < impact.distance)
                impact = {t, normal, boxes == &m_Absorbers};
        }
    return impact;
}

std::vector<LevelModel::Vec2> LevelModel::TraceShot(const Vec2& toward, int impacts) const
{
    std::vector<Vec2> path = {m_Launcher};
    const double length = std::hypot(toward.x - m_Launcher.x, toward.y - m_Launcher.y);
    if (length < kEpsilon)
        return path;
    Vec2 at = m_Launcher, direction{(toward.x - m_Launcher.x) / length, (toward.y - m_Launcher.y) / length};
    for (int count = 0; count < impacts; ++count)
    {
        const Impact impact = FirstImpact(at, direction);
        const double distance = std::max(0.0, impact.distance);
        at = {at.x + direction.x * distance, at.y + direction.y * distance};
        path.push_back(at);
        if (impact.absorbed)
            break;
        direction = Reflect(direction, impact.normal);
    }
    return path;
}

bool LevelModel::PathTouches(const std::vector<Vec2>& path, const Box& box, double margin) const
{
    const double grow = m_ShotRadius + margin;
    const Box grown{box.left - grow, box.bottom - grow, box.right + grow, box.top + grow};
    for (size_t i = 1; i < path.size(); ++i)
        if (SegmentEntersBox(path[i - 1], path[i], grown) || grown.Contains(path[i]))
            return true;
    return false;
}
