// Backs the player preferences with the standard user-defaults store. PlayerPrefsOpen binds the
// store to a file in the documents folder, the setters put values into it, and PlayerPrefsSync
// writes them out. The getters read every value back as text, so an integer read of a string key
// parses that string.
#define OXBEL_LOG_FILE "Runtime/Misc/PlayerPrefs"
#include "Runtime/Misc/PlayerPrefs.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "Platform/AppKit/AppPaths.h"
#include "Platform/AppKit/UserDefaults.h"
#include "Runtime/Utilities/LogAssert.h"

bool PlayerPrefsOpen()
{
    std::string folder = AppPaths::GetDocumentsPath();
    // When the folder cannot be made, the function returns false before the store is opened.
    RETURN_IF(!AppPaths::CreateFolders(folder), false,
              "The documents folder '%s' could not be created; player preferences will not be saved", folder.c_str());
    return UserDefaults::Standard().Open(folder + "/PlayerPrefs");
}

bool PlayerPrefsSetInt(const std::string& key, int value)
{
    UserDefaults::Standard().SetInteger(key, value);
    return true;
}

bool PlayerPrefsSetString(const std::string& key, const std::string& value)
{
    UserDefaults::Standard().SetString(key, value);
    return true;
}

// Leading white space, an optional sign and the digits that follow; anything else ends the number. Values
// beyond the 32-bit range saturate.
static int IntegerValueOfText(const std::string& text)
{
    errno = 0;
    // strtoll takes leading blanks, a sign and digits: "42abc" reads 42, "abc" reads 0. A 64-bit
    // result wider than int saturates, so "9999999999" gives INT_MAX.
    long long value = strtoll(text.c_str(), nullptr, 10);
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return static_cast<int>(value);
}

int PlayerPrefsGetInt(const std::string& key, int defaultValue)
{
    std::string text;
    if (!UserDefaults::Standard().TryGetString(key, text))
        return defaultValue;
    // Integers stored with SetInteger are read back through their text like any string.
    return IntegerValueOfText(text);
}

std::string PlayerPrefsGetString(const std::string& key, const std::string& defaultValue)
{
    std::string text;
    if (!UserDefaults::Standard().TryGetString(key, text))
        return defaultValue;
    return text;
}

bool PlayerPrefsHasKey(const std::string& key)
{
    return UserDefaults::Standard().HasKey(key);
}

bool PlayerPrefsSync()
{
    return UserDefaults::Standard().Synchronize();
}
