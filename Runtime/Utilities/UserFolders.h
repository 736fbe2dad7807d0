#pragma once
#include <string>

// The application's documents and caches folders, as the device services give them (not created here).
std::string GetDocumentsFolder();
std::string GetCachesFolder();
