#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <numbers>
#include <set>

#include <nlohmann/json.hpp>

#include "Tools/ContentGen/Generators/AimFan.h"
#include "Tools/ContentGen/Generators/AppIcon.h"
#include "Tools/ContentGen/Generators/GameContent.h"
#include "Tools/ContentGen/Generators/LevelFileCheck.h"
#include "Tools/ContentGen/Generators/LevelModel.h"
#include "Tools/ContentGen/Generators/LevelRules.h"

namespace
{
const std::string kGameFolder = std::string(OXBEL_SOURCE_DIR) + "/Content/Game";

// The game's content, generated once for all tests of this file.
const GameContent& Content()
{
    static const GameContent content = []
    {
        GameContent made;
        std::string error;
        EXPECT_TRUE(GenerateGameContent(kGameFolder, made, error)) << error;
        return made;
    }();
    return content;
}

LevelRules ContentLevelRules()
{
    std::ifstream in(kGameFolder + "/Levels.json");
    LevelRules rules;
    std::string error;
    EXPECT_TRUE(rules.Read(nlohmann::json::parse(in, nullptr, false, true), error)) << error;
    return rules;
}
} // namespace

TEST(GameContent, TheSameRecipesGiveTheSameBytes)
{
    GameContent again;
    std::string error;
    ASSERT_TRUE(GenerateGameContent(kGameFolder, again, error)) << error;
    const GameContent& first = Content();
    ASSERT_EQ(first.atlases.size(), again.atlases.size());
    for (size_t i = 0; i < first.atlases.size(); ++i)
    {
        EXPECT_EQ(first.atlases[i].image.GetPixels(), again.atlases[i].image.GetPixels()) << first.atlases[i].name;
        EXPECT_EQ(first.atlases[i].FrameTableText(), again.atlases[i].FrameTableText()) << first.atlases[i].name;
    }
    for (size_t i = 0; i < first.backdrops.size(); ++i)
        EXPECT_EQ(first.backdrops[i].image.GetPixels(), again.backdrops[i].image.GetPixels())
            << first.backdrops[i].name;
    for (size_t i = 0; i < first.fonts.size(); ++i)
    {
        EXPECT_EQ(first.fonts[i].ToText(), again.fonts[i].ToText()) << first.fonts[i].face;
        EXPECT_EQ(first.fonts[i].texture.GetPixels(), again.fonts[i].texture.GetPixels()) << first.fonts[i].face;
    }
    for (size_t i = 0; i < first.sounds.size(); ++i)
        EXPECT_EQ(first.sounds[i].sound.ToWav(), again.sounds[i].sound.ToWav()) << first.sounds[i].name;
    for (size_t i = 0; i < first.levels.size(); ++i)
        EXPECT_EQ(first.levels[i].fileText, again.levels[i].fileText) << first.levels[i].name;
    EXPECT_EQ(first.levelTable, again.levelTable);
}

TEST(GameContent, AtlasFramesLieInsideTheTextureAndApart)
{
    const GameContent& content = Content();
    for (const char* name : {"UI", "UILow", "Game", "GameLow"})
        ASSERT_NE(content.FindAtlas(name), nullptr) << name;
    for (const Atlas& atlas : content.atlases)
    {
        std::vector<std::array<float, 4>> rects;
        for (const AtlasFrame& frame : atlas.frames)
        {
            float uvs[4];
            atlas.GetUVs(frame, uvs);
            EXPECT_TRUE(uvs[0] >= 0 && uvs[1] >= 0 && uvs[2] > 0 && uvs[3] > 0 && uvs[0] + uvs[2] <= 1 &&
                        uvs[1] + uvs[3] <= 1)
                << atlas.name << " " << frame.name;
            for (const auto& other : rects)
                EXPECT_TRUE(uvs[0] + uvs[2] <= other[0] || other[0] + other[2] <= uvs[0] ||
                            uvs[1] + uvs[3] <= other[1] || other[1] + other[3] <= uvs[1])
                    << atlas.name << " " << frame.name;
            rects.push_back({uvs[0], uvs[1], uvs[2], uvs[3]});
            int ink = 0;
            for (int y = 0; y < frame.height; ++y)
                for (int x = 0; x < frame.width; ++x)
                    ink += atlas.image.Pixel(frame.x + x, frame.y + y)[3] > 0;
            EXPECT_GT(ink, 0) << atlas.name << " " << frame.name;
        }
        for (const AtlasAnimation& animation : atlas.animations)
            for (const std::string& frame : animation.frames)
                EXPECT_NE(atlas.FindFrame(frame), nullptr) << atlas.name << " " << animation.name << " " << frame;
    }
    // The low-resolution variant holds the same frames at half the size.
    const Atlas& full = *content.FindAtlas("UI");
    const Atlas& low = *content.FindAtlas("UILow");
    ASSERT_EQ(full.frames.size(), low.frames.size());
    EXPECT_EQ(low.FindFrame("PlayButton")->width * 2, full.FindFrame("PlayButton")->width);
}

TEST(GameContent, FontsBackdropsAndSoundsAreComplete)
{
    const GameContent& content = Content();
    std::map<std::string, const BitmapFont*> fonts;
    for (const BitmapFont& font : content.fonts)
        fonts[font.face] = &font;
    ASSERT_EQ(fonts.size(), 4u);
    EXPECT_EQ(fonts.at("UI")->size, 48);
    EXPECT_EQ(fonts.at("UILow")->size, 24);
    EXPECT_EQ(fonts.at("UI")->glyphs.size(), 95u);
    for (char digit = '0'; digit <= '9'; ++digit)
        EXPECT_TRUE(std::any_of(fonts.at("ScoreLow")->glyphs.begin(), fonts.at("ScoreLow")->glyphs.end(),
                                [&](const BitmapFont::Glyph& glyph) { return glyph.id == digit; }))
            << digit;
    for (const std::string& world : content.literals.GetWorlds())
    {
        auto find = [&](const std::string& name)
        {
            return std::find_if(content.backdrops.begin(), content.backdrops.end(),
                                [&](const GameContent::NamedImage& image) { return image.name == name; });
        };
        ASSERT_NE(find(world), content.backdrops.end()) << world;
        EXPECT_EQ(find(world)->image.GetWidth(), 1024);
        EXPECT_EQ(find(world + "Low")->image.GetHeight(), 256);
    }
    // Valid and unclipped: every sound lasts, is heard, and stays under full scale.
    for (const GameContent::NamedSound& named : content.sounds)
    {
        const SynthSound& sound = named.sound;
        EXPECT_GT(sound.Seconds(), 0.02F) << named.name;
        EXPECT_LT(sound.Seconds(), 30.0F) << named.name;
        int peak = 0;
        for (int16_t sample : sound.samples)
            peak = std::max(peak, std::abs(static_cast<int>(sample)));
        EXPECT_GT(peak, 3000) << named.name;
        EXPECT_LT(peak, 32767) << named.name;
        EXPECT_EQ(sound.ToWav().size(), 44 + sound.samples.size() * 2) << named.name;
    }
}

// The icon: a rounded square drawn with the game atlas's sprites (the target's purple body in it), clear in the
// corners; a bad recipe names its fault.
TEST(GameContent, TheIconIsARoundedSquareOfTheGamesArt)
{
    const RgbaImage& icon = Content().icon;
    ASSERT_EQ(icon.GetWidth(), 128);
    ASSERT_EQ(icon.GetHeight(), 128);
    EXPECT_EQ(icon.Pixel(0, 0)[3], 0);
    EXPECT_EQ(icon.Pixel(127, 127)[3], 0);
    int purple = 0;
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x)
        {
            const uint8_t* pixel = icon.Pixel(x, y);
            EXPECT_TRUE(x < 4 || x > 123 || y < 30 || y > 97 || pixel[3] == 255) << x << " " << y;
            purple += pixel[0] > 80 && pixel[2] > 150 && pixel[1] < pixel[0];
        }
    EXPECT_GT(purple, 1500);

    std::ifstream in(kGameFolder + "/Atlases/Game.json");
    const std::vector<nlohmann::json> atlases = {nlohmann::json::parse(in, nullptr, false, true)};
    struct Case
    {
        const char* recipe;
        const char* message;
    };
    const Case kCases[] = {
        {R"({"size": 8})", "\"size\" must be a whole number of pixels from 16 to 512"},
        {R"({"size": 64, "atlas": "Nowhere"})", "\"atlas\" \"Nowhere\" is no atlas recipe of the game"},
        {R"({"size": 64, "atlas": "Game", "draw": [{"sprite": "Nobody"}]})",
         "operation 0: \"sprite\" \"Nobody\" is no sprite of the recipe"},
        {R"({"size": 64, "draw": {}})", "\"draw\" must be a list of operations"},
    };
    for (const Case& c : kCases)
    {
        RgbaImage made;
        std::string error;
        EXPECT_FALSE(GenerateAppIcon(nlohmann::json::parse(c.recipe), atlases, made, error)) << c.recipe;
        EXPECT_EQ(error, c.message);
    }
}

TEST(GameContent, EveryLevelDecodesAndKeepsTheLevelRules)
{
    const GameContent& content = Content();
    const LevelRules rules = ContentLevelRules();
    ASSERT_EQ(content.levels.size(), 480u);
    std::set<std::string> names;
    std::set<std::string> kindsSeen[2];
    for (size_t i = 0; i < content.levels.size(); ++i)
    {
        const GeneratedLevel& level = content.levels[i];
        EXPECT_EQ(level.name, content.literals.LevelName(level.pack, level.world, level.index));
        EXPECT_TRUE(names.insert(level.name).second) << level.name;
        LevelFileSummary summary;
        std::string error;
        ASSERT_TRUE(CheckLevelFile(rules, content.literals, level.world, level.fileText, summary, error))
            << level.name << ": " << error;
        EXPECT_EQ(summary.targets, level.targets) << level.name;
        EXPECT_EQ(static_cast<int>(summary.shots.size()), level.shots) << level.name;
        // Every object name is one of the rules' prefabs, the shot list or a wall or block.
        for (const std::string& name : summary.objectNames)
        {
            LevelRules::Kind kind;
            EXPECT_TRUE(rules.FindKind(name, kind) || name == rules.wallName || name == rules.blockName ||
                        name == content.literals.LevelKey("shotList"))
                << level.name << ": " << name;
        }
        // Three stars ask for the plan's shots, two for a little more (at most a third more, and one); the
        // shot list holds the two-star limit.
        ASSERT_FALSE(level.plan.empty()) << level.name;
        const int planned = static_cast<int>(level.plan.size());
        EXPECT_EQ(level.threeStarLimit, planned) << level.name;
        EXPECT_GT(level.twoStarLimit, level.threeStarLimit) << level.name;
        EXPECT_LE(level.twoStarLimit, planned + 1 + planned / 3) << level.name;
        EXPECT_LE(level.twoStarLimit, level.shots) << level.name;
        // A level that brings in an element holds one target and the element.
        if (!level.introduces.empty())
        {
            EXPECT_EQ(level.targets, 1) << level.name;
            const std::string& kinds = level.introduces == "Bomb" ? summary.shots.front() : level.introduces;
            const bool named =
                level.introduces == "Bounce" ||
                std::find(summary.objectNames.begin(), summary.objectNames.end(), kinds) != summary.objectNames.end() ||
                kinds == rules.bombShot;
            EXPECT_TRUE(named) << level.name << " brings in " << level.introduces;
        }
        for (size_t before = i;
             before-- > 0 && content.levels[before].world == level.world && level.introduces.empty();)
            if (content.levels[before].introduces.empty())
            {
                EXPECT_GE(level.targets, content.levels[before].targets) << level.name;
                break;
            }
        for (const std::string& name : summary.objectNames)
            kindsSeen[level.pack].insert(name);
    }
    // By the last world of each pack every kind has appeared; the first world already has blocks and a barrel.
    for (const std::set<std::string>& seen : kindsSeen)
        for (const std::string& kind :
             {rules.blockName, rules.target.name, rules.walker.name, rules.stopper.name, rules.slider.name,
              rules.platform.name, rules.explosive.name, rules.breakable.name})
            EXPECT_TRUE(seen.count(kind)) << kind;
    for (const LevelRules::TargetKind& kind : rules.targetKinds)
        EXPECT_TRUE(kindsSeen[0].count(kind.kind.name) && kindsSeen[1].count(kind.kind.name)) << kind.kind.name;
    for (const std::string& element : {rules.blockName, std::string("Bounce"), rules.explosive.name})
        EXPECT_TRUE(rules.IsIntroduced(element, 0, rules.levelsPerWorld - 1)) << element;
    // Every world brings in one element at a time: each introduction has a level of its own.
    for (const LevelRules::WorldRules& world : rules.worlds)
        for (size_t i = 1; i < world.introductions.size(); ++i)
            EXPECT_LT(world.introductions[i - 1].index, world.introductions[i].index);
    // The first world of each pack uses plain shots only; the last one opens with the last kind.
    EXPECT_NE(content.levels[0].fileText.find("Shots/Plain"), std::string::npos);
    EXPECT_EQ(content.levels[0].fileText.find("Shots/Spread"), std::string::npos);
    EXPECT_NE(content.levels[3 * 60].fileText.find("Shots/Split"), std::string::npos);
}

// The first world grows from one target to several before its tenth level; no two levels of a world look alike.
TEST(GameContent, TheFirstWorldGrowsAndNoTwoLevelsOfAWorldShareALayout)
{
    const GameContent& content = Content();
    const LevelRules rules = ContentLevelRules();
    EXPECT_EQ(content.levels[0].targets, 1);
    int most = 0;
    for (int index = 0; index < 9; ++index)
    {
        const GeneratedLevel& level = content.levels[static_cast<size_t>(index)];
        if (level.introduces.empty())
        {
            EXPECT_GE(level.targets, most) << level.name;
            most = level.targets;
        }
    }
    EXPECT_GE(most, 3) << "Meadow 1 to 9";
    std::map<std::pair<int, int>, std::set<std::string>> layouts;
    for (const GeneratedLevel& level : content.levels)
    {
        EXPECT_EQ(level.layoutDigest, LayoutDigest(rules, content.literals, level.fileText)) << level.name;
        std::set<std::string>& world = layouts[std::make_pair(level.pack, level.world)];
        EXPECT_TRUE(world.insert(level.layoutDigest).second)
            << level.name << " looks like an earlier level of its world";
    }
    // The digest sees a moved or added object, not the order of the file.
    const nlohmann::json level = nlohmann::json::parse(content.levels[20].fileText);
    nlohmann::json reversed = level, moved = level;
    std::reverse(reversed.begin(), reversed.end());
    moved.back()["x"] = moved.back()["x"].get<double>() + 2.5;
    const std::string digest = LayoutDigest(rules, content.literals, level.dump());
    EXPECT_EQ(LayoutDigest(rules, content.literals, reversed.dump()), digest);
    EXPECT_NE(LayoutDigest(rules, content.literals, moved.dump()), digest);
}

TEST(GameContent, TheLevelTableListsEveryLevelOneFieldALine)
{
    const GameContent& content = Content();
    EXPECT_EQ(content.levelTable.find('\r'), std::string::npos);
    std::vector<std::string> fields;
    size_t start = 0;
    for (size_t end; (end = content.levelTable.find('\n', start)) != std::string::npos; start = end + 1)
        fields.push_back(content.levelTable.substr(start, end - start));
    EXPECT_EQ(start, content.levelTable.size());
    ASSERT_EQ(fields.size(), 3 * content.levels.size());
    for (size_t i = 0; i < content.levels.size(); ++i)
    {
        EXPECT_EQ(fields[3 * i], content.levels[i].name);
        EXPECT_EQ(fields[3 * i + 1], std::to_string(content.levels[i].twoStarLimit));
        EXPECT_EQ(fields[3 * i + 2], std::to_string(content.levels[i].threeStarLimit));
    }
}

// Every leaderboard the game reports to has a title: each world's board in each pack, and the overall one.
TEST(GameContent, EveryLeaderboardIsTitledWithItsWorldAndPack)
{
    const std::map<std::string, std::string> titles = Content().literals.LeaderboardTitles();
    ASSERT_EQ(titles.size(), 9u);
    struct Case
    {
        const char* id;
        const char* title;
    };
    const Case kCases[] = {
        {"grimbly.meadow", "Meadow"}, {"grimbly.harbor.b", "Harbor 2"}, {"grimbly.total", "All worlds"}};
    for (const Case& c : kCases)
        EXPECT_EQ(titles.count(c.id) ? titles.at(c.id) : "(none)", c.title) << c.id;
}

TEST(GameContent, AnotherSeedGivesOtherLevelsAndABadRecipeNamesItsFile)
{
    std::ifstream in(kGameFolder + "/Levels.json");
    nlohmann::json recipe = nlohmann::json::parse(in, nullptr, false, true);
    recipe["seed"] = 99;
    std::vector<GeneratedLevel> levels;
    std::string error;
    ASSERT_TRUE(GenerateLevels(recipe, Content().literals, levels, error)) << error;
    EXPECT_NE(levels[10].fileText, Content().levels[10].fileText);
    EXPECT_EQ(levels[10].targets, Content().levels[10].targets);

    recipe["target"]["size"] = nlohmann::json::array({1, 20}); // taller than the field
    EXPECT_FALSE(GenerateLevels(recipe, Content().literals, levels, error));
    EXPECT_NE(error.find("level p1w1l"), std::string::npos) << error;

    GameContent content;
    EXPECT_FALSE(GenerateGameContent(kGameFolder + "/Missing", content, error));
    EXPECT_NE(error.find("Literals.json"), std::string::npos) << error;
}

namespace
{
// An object of a generated level that a bomb goes off at (a target, a walker anywhere on its walk) or is taken by
// (a barrel, a crate, a stopper), and the points a plan may aim at on it.
struct BombStop
{
    std::string name;
    LevelModel::Box box;
    std::vector<LevelModel::Vec2> aims;
};

std::vector<BombStop> BombStops(const LevelRules& rules, const GameLiterals& literals, const nlohmann::json& entries)
{
    std::vector<BombStop> stops;
    for (const nlohmann::json& entry : entries)
    {
        const std::string name = entry[literals.LevelKey("objectName")].get<std::string>();
        LevelRules::Kind kind;
        const LevelRules::TargetKind* target = rules.FindTargetKind(name);
        if (!rules.FindKind(name, kind) || name == rules.slider.name || name == rules.platform.name)
            continue;
        const double x = entry[literals.LevelKey("positionX")], y = entry[literals.LevelKey("positionY")];
        const double endX = entry.value(literals.LevelKey("targetX"), x);
        BombStop stop{name,
                      {std::min(x, endX) - kind.width / 2, y - kind.height / 2, std::max(x, endX) + kind.width / 2,
                       y + kind.height / 2},
                      {{endX, y}}};
        if (target && target->aimAbove != 0)
            stop.aims.push_back({x, y + target->aimAbove});
        stops.push_back(stop);
    }
    return stops;
}
} // namespace

// A bomb goes off at the first target or walker it touches and is taken by a barrel, crate or stopper: each planned
// bomb's arc meets first the object it is aimed at, through the point the plan aims at on it.
TEST(GameContent, APlannedBombMeetsTheObjectItIsForFirst)
{
    const GameContent& content = Content();
    const LevelRules rules = ContentLevelRules();
    int bombs = 0;
    for (const GeneratedLevel& level : content.levels)
    {
        const nlohmann::json entries = nlohmann::json::parse(level.fileText);
        const std::vector<BombStop> stops = BombStops(rules, content.literals, entries);
        nlohmann::json shotList;
        for (const nlohmann::json& entry : entries)
            if (entry[content.literals.LevelKey("objectName")] == content.literals.LevelKey("shotList"))
                shotList = entry;
        for (size_t shot = 0; shot < level.plan.size(); ++shot)
        {
            if (shotList[content.literals.LevelKey("shotPrefix") + std::to_string(shot)] != rules.bombShot)
                continue;
            ++bombs;
            const double dx = level.plan[shot].aimX - rules.launcher.x, dy = level.plan[shot].aimY - rules.launcher.y;
            const double vx = rules.bombSpeed * dx / std::hypot(dx, dy), vy = rules.bombSpeed * dy / std::hypot(dx, dy);
            auto at = [&](double t) {
                return LevelModel::Vec2{rules.launcher.x + vx * t,
                                        rules.launcher.y + vy * t - rules.gravity * t * t / 2};
            };
            const double r = rules.shotRadius;
            const BombStop* met = nullptr;
            double metAt = 0;
            for (double t = 0; t < 5 && !met; t += 0.001)
                for (const BombStop& stop : stops)
                    if (LevelModel::Box{stop.box.left - r, stop.box.bottom - r, stop.box.right + r, stop.box.top + r}
                            .Contains(at(t)))
                        met = &stop, metAt = t;
            ASSERT_NE(met, nullptr) << level.name << " bomb " << shot;
            double nearest = 1e9;
            for (double t = metAt; t < metAt + 1; t += 0.001)
                for (const LevelModel::Vec2& aim : met->aims)
                    nearest = std::min(nearest, std::hypot(at(t).x - aim.x, at(t).y - aim.y));
            EXPECT_LT(nearest, 0.05) << level.name << " bomb " << shot << " meets the " << met->name << " at "
                                     << met->box.left << ".." << met->box.right << " first";
        }
    }
    EXPECT_GT(bombs, 100);
}

// A level that brings in the barrel is won by one shot into the barrel, which blows up the target beside it; both
// stand on a block, the barrel nearer the launcher than the target.
TEST(GameContent, TheLevelThatBringsInTheBarrelIsWonByAShotIntoIt)
{
    const GameContent& content = Content();
    const LevelRules rules = ContentLevelRules();
    int levels = 0;
    for (const GeneratedLevel& level : content.levels)
    {
        if (level.introduces != rules.explosive.name)
            continue;
        ++levels;
        ASSERT_EQ(level.plan.size(), 1u) << level.name;
        const std::vector<BombStop> stops = BombStops(rules, content.literals, nlohmann::json::parse(level.fileText));
        auto barrel = std::find_if(stops.begin(), stops.end(),
                                   [&](const BombStop& stop) { return stop.name == rules.explosive.name; });
        auto target = std::find_if(stops.begin(), stops.end(),
                                   [&](const BombStop& stop) { return stop.name == rules.target.name; });
        ASSERT_TRUE(barrel != stops.end() && target != stops.end()) << level.name;
        // The plan aims into the barrel: at the part of it a straight line reaches.
        EXPECT_NEAR(level.plan[0].aimX, barrel->aims[0].x, rules.explosive.width / 2) << level.name;
        EXPECT_NEAR(level.plan[0].aimY, barrel->aims[0].y, rules.explosive.height / 2) << level.name;
        EXPECT_GT(barrel->box.bottom, rules.inside.bottom + 1) << level.name;
        EXPECT_NEAR(target->box.bottom, barrel->box.bottom, 1e-3) << level.name;
        EXPECT_GT(std::fabs(target->aims[0].x - rules.launcher.x), std::fabs(barrel->aims[0].x - rules.launcher.x))
            << level.name;
    }
    EXPECT_EQ(levels, 2);
}

namespace
{
// A level file's objects as boxes, by name; a mover's box is where it starts, and it ends its travel away.
struct LevelBox
{
    std::string name;
    LevelModel::Box box;
    double travel;
};

std::vector<LevelBox> LevelBoxes(const LevelRules& rules, const GameLiterals& literals, const std::string& fileText)
{
    std::vector<LevelBox> boxes;
    for (const nlohmann::json& entry : nlohmann::json::parse(fileText))
    {
        const std::string name = entry[literals.LevelKey("objectName")].get<std::string>();
        LevelRules::Kind kind;
        if (name == rules.wallName || !entry.contains(literals.LevelKey("positionX")))
            continue;
        const double x = entry[literals.LevelKey("positionX")], y = entry[literals.LevelKey("positionY")];
        if (name == rules.blockName)
            kind.width = entry[literals.LevelKey("sizeX")], kind.height = entry[literals.LevelKey("sizeY")];
        else if (!rules.FindKind(name, kind))
            continue;
        const double travel = entry.value(literals.LevelKey("targetX"), x) - x;
        boxes.push_back(
            {name, {x - kind.width / 2, y - kind.height / 2, x + kind.width / 2, y + kind.height / 2}, travel});
    }
    return boxes;
}
} // namespace

// A level that brings in the crate, the barrel or the platform puts its target in a garage the element closes: a
// crate or a barrel in its mouth, a platform over the hole in its roof. With the element there (a crate that does not
// break, a barrel that does not go off, a platform at its start) no line all round the launcher reaches the target
// over any number of bounces; with the crate gone, or the platform at its end, the plan's last shot does, and the
// barrel's blast holds the target.
TEST(GameContent, CratesBarrelsAndPlatformsThatALevelBringsInCloseTheGarageOfItsTarget)
{
    const GameContent& content = Content();
    const LevelRules rules = ContentLevelRules();
    int garages = 0;
    for (const GeneratedLevel& level : content.levels)
    {
        const std::string& door = level.introduces;
        if (door != rules.breakable.name && door != rules.explosive.name && door != rules.platform.name)
            continue;
        ++garages;
        LevelModel closed(rules.inside, rules.launcher, rules.shotRadius),
            open(rules.inside, rules.launcher, rules.shotRadius);
        LevelModel::Box target{}, doorBox{};
        for (const LevelBox& object : LevelBoxes(rules, content.literals, level.fileText))
        {
            if (object.name == rules.target.name)
                target = object.box;
            else if (object.name == rules.blockName)
                closed.AddObstacle(object.box), open.AddObstacle(object.box);
            else if (object.name == rules.platform.name)
            {
                closed.AddObstacle(object.box);
                open.AddObstacle({object.box.left + object.travel, object.box.bottom, object.box.right + object.travel,
                                  object.box.top});
            }
            else if (object.name == door)
                closed.AddAbsorber(doorBox = object.box);
        }
        for (int step = 0; step < 3600; ++step)
        {
            const double angle = step * 2 * std::numbers::pi / 3600;
            const LevelModel::Vec2 toward{rules.launcher.x + std::cos(angle), rules.launcher.y + std::sin(angle)};
            ASSERT_FALSE(closed.PathTouches(closed.TraceShot(toward, 10), target, 0))
                << level.name << ": a line at " << angle * 180 / std::numbers::pi << " degrees reaches the target";
        }
        if (door == rules.explosive.name)
        {
            EXPECT_LT(std::hypot((target.left + target.right - doorBox.left - doorBox.right) / 2,
                                 (target.bottom + target.top - doorBox.bottom - doorBox.top) / 2),
                      rules.blastRadius)
                << level.name;
            continue;
        }
        const PlannedShot& last = level.plan.back();
        const std::vector<LevelModel::Vec2> path = open.TraceShot({last.aimX, last.aimY}, 2);
        EXPECT_TRUE(open.PathTouches(path, target, 0)) << level.name << ": the plan's last shot misses";
    }
    EXPECT_EQ(garages, 6);
}

// A level that brings in the walker stands it on a block, where it starts under another block close over its head,
// and walks out from under it to where the plan hits it.
TEST(GameContent, IntroducedWalkersStandOnABlockAndWalkOutFromUnderAnother)
{
    const GameContent& content = Content();
    const LevelRules rules = ContentLevelRules();
    int walkers = 0;
    for (const GeneratedLevel& level : content.levels)
    {
        if (level.introduces != rules.walker.name)
            continue;
        const std::vector<LevelBox> boxes = LevelBoxes(rules, content.literals, level.fileText);
        for (const LevelBox& walker : boxes)
        {
            if (walker.name != rules.walker.name)
                continue;
            ++walkers;
            EXPECT_GT(walker.box.bottom, rules.inside.bottom + 1) << level.name;
            const LevelModel::Box end{walker.box.left + walker.travel, walker.box.bottom,
                                      walker.box.right + walker.travel, walker.box.top};
            auto under = [&](const LevelModel::Box& box)
            {
                return std::any_of(boxes.begin(), boxes.end(),
                                   [&](const LevelBox& block)
                                   {
                                       return block.name == rules.blockName && block.box.bottom > box.top &&
                                              block.box.bottom < box.top + 0.5 && block.box.left < box.right &&
                                              block.box.right > box.left;
                                   });
            };
            EXPECT_TRUE(under(walker.box)) << level.name << ": the walker starts in the open";
            EXPECT_FALSE(under(end)) << level.name << ": the walker ends under a block";
            ASSERT_EQ(level.plan.size(), 1u) << level.name;
            EXPECT_NEAR(level.plan[0].notBefore, std::fabs(walker.travel) / rules.walkerSpeed + 1.0, 1e-3)
                << level.name;
        }
    }
    EXPECT_EQ(walkers, 2);
}

// Every level that brings in an element, played in the flat model as the level solver sweeps it in the game: with
// the element inert (blocks, a crate, a barrel, a stopper or the slider's part that is always there taking the shot,
// a platform where it starts, a walker standing where it starts), no aim of the fan (lines round the launcher half a
// degree apart, the aims at the target and the plan's) touches the target, each shot flying straight or bouncing
// once; straight only where the bounce is what the level brings in or gets round the element. Bombs are plain shots
// along the plan's aims; a target that takes two hits is touched by no aim at it, nor the plan's, on both legs.
TEST(GameContent, NoAimOfTheSweepReachesTheTargetOfALevelWithItsElementInert)
{
    const GameContent& content = Content();
    const LevelRules rules = ContentLevelRules();
    int levels = 0;
    for (const GeneratedLevel& level : content.levels)
    {
        const std::string& element = level.introduces;
        if (element.empty())
            continue;
        ++levels;
        const LevelRules::TargetKind* elementTarget = rules.FindTargetKind(element);
        LevelModel model(rules.inside, rules.launcher, rules.shotRadius);
        LevelModel::Box target{};
        for (const LevelBox& object : LevelBoxes(rules, content.literals, level.fileText))
        {
            if (const LevelRules::TargetKind* kind = rules.FindTargetKind(object.name))
            {
                const double spotTop =
                                 (object.box.bottom + object.box.top + kind->weakSpotHeight) / 2 + kind->weakSpotAbove,
                             spotHalf = kind->weakSpotWidth / 2, center = (object.box.left + object.box.right) / 2;
                target = object.box;
                if (kind->weakSpotWidth > 0)
                    target = {std::min(target.left, center - spotHalf), target.bottom,
                              std::max(target.right, center + spotHalf), std::max(target.top, spotTop)};
            }
            else if (object.name == rules.walker.name)
                target = object.box;
            else if (object.name == rules.slider.name)
                model.AddAbsorber(
                    {object.box.left + object.travel, object.box.bottom, object.box.right, object.box.top});
            else if (object.name == rules.platform.name || (object.name == rules.blockName && element != object.name))
                model.AddObstacle(object.box);
            else
                model.AddAbsorber(object.box);
        }
        const bool straight =
            element == "Bounce" || element == rules.stopper.name || (elementTarget && elementTarget->hits == 1);
        const bool twoHits = elementTarget && elementTarget->hits > 1;
        std::vector<LevelModel::Vec2> aims;
        if (twoHits)
            aims = AimsAt(rules, target);
        else if (element != "Bomb")
            aims = AimFan(rules, {target}, 0.5);
        for (const PlannedShot& shot : level.plan)
            aims.push_back({shot.aimX, shot.aimY});
        for (const LevelModel::Vec2& aim : aims)
        {
            const std::vector<LevelModel::Vec2> path = model.TraceShot(aim, straight ? 1 : 2);
            int legs = 0;
            for (size_t i = 1; i < path.size(); ++i)
                legs += model.PathTouches({path[i - 1], path[i]}, target, 0) ? 1 : 0;
            EXPECT_LT(legs, twoHits ? 2 : 1) << level.name << " without its " << element << ": the aim at (" << aim.x
                                             << ", " << aim.y << ") reaches the target";
        }
    }
    EXPECT_EQ(levels, 24);
}
