#pragma once
#include <string>
#include <vector>

// Small path-string helpers; '/' is the separator everywhere in the engine.

// Joins a and b with exactly one separator at the seam; an empty side gives the other side.
void JoinPathWithSeparator(const std::string& a, const std::string& b, char separator, std::string& out);
std::string JoinPath(const std::string& a, const std::string& b);
// path + '.' + extension; the path unchanged for an empty extension.
std::string AddPathExtension(const std::string& path, const std::string& extension);
// The text before the last '.' of the last component; the path unchanged when that has no '.'.
std::string StripPathExtension(const std::string& path);
// The text after the last '/'; the whole path when there is none.
std::string GetPathLastComponent(const std::string& path);
// The text before the last '/'; empty when there is none.
std::string GetPathParent(const std::string& path);
void ConvertBackslashesToSlashes(std::string& path);
// The non-empty parts between separators, in order.
std::vector<std::string> SplitString(const std::string& text, char separator);
std::string ConvertPathToPlatform(const std::string& path);
