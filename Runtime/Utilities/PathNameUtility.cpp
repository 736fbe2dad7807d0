/*
 * String helpers for '/'-separated paths: joining, adding or stripping an extension, taking the
 * last component or the parent, and splitting text on a separator. Each works on bytes and returns
 * a new string, except ConvertBackslashesToSlashes, which edits in place, and
 * JoinPathWithSeparator, which writes to out.
 */
#include "Runtime/Utilities/PathNameUtility.h"

void JoinPathWithSeparator(const std::string& a, const std::string& b, char separator, std::string& out)
{
    if (a.empty())
    {
        out = b;
        return;
    }
    if (b.empty())
    {
        out = a;
        return;
    }
    std::string result;
    result.reserve(a.size() + b.size() + 1);
    bool aEnds = a.back() == separator;
    bool bStarts = b.front() == separator;
    result = a;
    // Separators on both sides of the seam lose only b's first character: "a/" + "/b" gives "a/b",
    // but "a/" + "//b" gives "a//b".
    if (aEnds && bStarts)
        result.append(b, 1, std::string::npos);
    else if (aEnds || bStarts)
        result += b;
    else
    {
        result += separator;
        result += b;
    }
    // The result is built in a local and swapped in at the end, so out may be the same string as a
    // or b.
    out.swap(result);
}

std::string JoinPath(const std::string& a, const std::string& b)
{
    std::string out;
    JoinPathWithSeparator(a, b, '/', out);
    return out;
}

std::string AddPathExtension(const std::string& path, const std::string& extension)
{
    if (extension.empty())
        return path;
    return path + "." + extension;
}

std::string StripPathExtension(const std::string& path)
{
    size_t dot = path.rfind('.');
    if (dot == std::string::npos)
        return path;
    size_t slash = path.rfind('/');
    // A dot before the last slash belongs to a directory, so "dir.d/file" comes back unchanged.
    if (slash != std::string::npos && dot < slash)
        return path;
    // A name that starts with a dot loses all of it: "a/.cfg" gives "a/".
    return path.substr(0, dot);
}

std::string GetPathLastComponent(const std::string& path)
{
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string GetPathParent(const std::string& path)
{
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

void ConvertBackslashesToSlashes(std::string& path)
{
    for (char& c : path)
        if (c == '\\')
            c = '/';
}

std::vector<std::string> SplitString(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    size_t start = 0;
    // The test uses <= so that the text after the last separator is reached; empty parts are
    // skipped, so "a//b/" gives "a" and "b".
    while (start <= text.size())
    {
        size_t end = text.find(separator, start);
        if (end == std::string::npos)
            end = text.size();
        if (end > start)
            parts.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

std::string ConvertPathToPlatform(const std::string& path)
{
    return path;
}
