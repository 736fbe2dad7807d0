#pragma once
#include <string>

// The folders the platform gives the application: its bundle (the executable's folder, holding "Data"), and
// the user's documents and caches folders inside the application's home folder. Set once at start-up on the
// main thread (the shell, or a test), read afterwards.
class AppPaths
{
public:
    // The bundle defaults to the executable's folder.
    static void SetBundlePath(const std::string& path);
    static std::string GetBundlePath();

    // The home folder defaults to "$XDG_DATA_HOME/oxbel/<application name>" (or "~/.local/share/...").
    static void SetHomePath(const std::string& path);
    static void SetApplicationName(const std::string& name);
    static std::string GetHomePath();
    // "<home>/Documents" and "<home>/Library/Caches"; the folders are not created here.
    static std::string GetDocumentsPath();
    static std::string GetCachesPath();

    // Creates the folder and its missing parents (mode 0700); true when it exists afterwards.
    static bool CreateFolders(const std::string& path);
};
