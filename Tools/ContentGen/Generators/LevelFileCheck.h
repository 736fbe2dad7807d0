#pragma once
#include <string>
#include <vector>

class GameLiterals;
struct LevelRules;

// What a level file holds, as the checker read it.
struct LevelFileSummary
{
    std::vector<std::string> objectNames; // every entry's object name, in file order
    std::vector<std::string> shots;       // the shot list's prefab names, in firing order
    int targets = 0;
};

// Reads a level file as the game's level loader does (a JSON array of objects, every value a number or a
// text that parses as one) and checks the level rules on it: every object name is a kind of the rules or the
// shot list; there is one shot list, whose count matches its shots, all of kinds world (0-based) may use; four
// walls close the field; every target, every switch and every walker's end can be hit by a straight or one-bounce
// line in the generator's model (blocks, sliders and platforms turn the shot, stoppers and barrels take it,
// crates break); a walker walks level on the floor or on one block. False with a message naming the entry, its
// object and the key.
bool CheckLevelFile(const LevelRules& rules, const GameLiterals& literals, int world, const std::string& text,
                    LevelFileSummary& summary, std::string& error);
