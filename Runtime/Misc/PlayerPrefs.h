#pragma once
#include <string>

// The player preferences: the game's persistent integers and strings under text keys (progress, settings) and
// a few engine values ("Screenmanager Resolution Width", "OxbelGraphicsQuality" ...). They live in the
// platform's user defaults, one file per player in the documents folder, flushed by PlayerPrefsSync when the
// player loses or regains focus and at clean-up. Main thread.

// Opens the store file "PlayerPrefs" in the documents folder, creating the folder when missing. A corrupt file
// is reported and replaced by empty preferences. False when the folder cannot be made (values then stay in
// memory only).
bool PlayerPrefsOpen();

// Both setters always succeed: the value is stored at once and written out at the next sync.
bool PlayerPrefsSetInt(const std::string& key, int value);
bool PlayerPrefsSetString(const std::string& key, const std::string& value);
// The integer value of the stored text (an integer stored with PlayerPrefsSetInt, or a string such as "42";
// text that does not start with a number reads as 0), or defaultValue when the key is absent.
int PlayerPrefsGetInt(const std::string& key, int defaultValue = 0);
// The stored text (an integer in decimal), or defaultValue when the key is absent.
std::string PlayerPrefsGetString(const std::string& key, const std::string& defaultValue = std::string());
bool PlayerPrefsHasKey(const std::string& key);
// Writes the preferences to storage, replacing the file whole; false when the write failed (reported): the file
// keeps its previous contents and the values stay for the next try.
bool PlayerPrefsSync();
