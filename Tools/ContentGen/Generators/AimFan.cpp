#include "Tools/ContentGen/Generators/AimFan.h"

#include <cmath>
#include <numbers>

#include "Tools/ContentGen/Generators/LevelRules.h"

namespace
{
// How far inside a target's edges the aims at it stay: a line at the very edge may graze it or not.
const double kAimInset = 0.1;
} // namespace

std::vector<LevelModel::Vec2> AimsAt(const LevelRules& rules, const LevelModel::Box& target)
{
    const LevelModel::Box& in = rules.inside;
    const double r = rules.shotRadius;
    // The lines the shot's centre turns on: the walls' inner faces moved in by its radius.
    const double left = in.left + r, right = in.right - r, bottom = in.bottom + r, top = in.top - r;
    std::vector<LevelModel::Vec2> aims;
    for (double x : {target.left + kAimInset, (target.left + target.right) / 2, target.right - kAimInset})
        for (double y : {target.bottom + kAimInset, (target.bottom + target.top) / 2, target.top - kAimInset})
        {
            // A line toward the point's mirror image bounces off that wall onto the point.
            aims.push_back({x, y});
            aims.push_back({2 * left - x, y});
            aims.push_back({2 * right - x, y});
            aims.push_back({x, 2 * bottom - y});
            aims.push_back({x, 2 * top - y});
        }
    return aims;
}

std::vector<LevelModel::Vec2> AimFan(const LevelRules& rules, const std::vector<LevelModel::Box>& targets,
                                     double stepDegrees)
{
    std::vector<LevelModel::Vec2> aims;
    const int steps = static_cast<int>(std::lround(360.0 / stepDegrees));
    for (int i = 0; i < steps; ++i)
    {
        const double angle = i * 2 * std::numbers::pi / steps;
        aims.push_back({rules.launcher.x + std::cos(angle), rules.launcher.y + std::sin(angle)});
    }
    for (const LevelModel::Box& target : targets)
    {
        const std::vector<LevelModel::Vec2> at = AimsAt(rules, target);
        aims.insert(aims.end(), at.begin(), at.end());
    }
    return aims;
}
