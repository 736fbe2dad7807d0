// Serves local file requests by reading the whole file in the constructor. A file URL or an
// absolute path gives the path, and percent escapes are decoded only for file URLs.
#define OXBEL_LOG_FILE "Runtime/Network/LocalFileWWW"
#include "Runtime/Network/LocalFileWWW.h"

#include <cctype>
#include <cstdlib>

#include "Runtime/Utilities/FileUtilities.h"

namespace
{
const char kFileScheme[] = "file://";

std::string DecodePercentEscapes(const std::string& text)
{
    std::string decoded;
    for (size_t i = 0; i < text.size(); ++i)
    {
        // A '%' without two hex digits after it is kept as it is, so "%zz" stays literal while
        // "%20" becomes a space.
        if (text[i] == '%' && i + 2 < text.size() && isxdigit(static_cast<unsigned char>(text[i + 1])) &&
            isxdigit(static_cast<unsigned char>(text[i + 2])))
        {
            decoded += static_cast<char>(strtol(text.substr(i + 1, 2).c_str(), nullptr, 16));
            i += 2;
        }
        else
            decoded += text[i];
    }
    return decoded;
}
} // namespace

std::string LocalFileWWW::LocalPathOfURL(const std::string& url)
{
    if (url.compare(0, sizeof(kFileScheme) - 1, kFileScheme) == 0)
    {
        // "file://localhost/path" and "file:///path" name the same file.
        std::string rest = url.substr(sizeof(kFileScheme) - 1);
        if (rest.compare(0, 9, "localhost") == 0)
            rest = rest.substr(9);
        return rest.empty() || rest[0] != '/' ? std::string() : DecodePercentEscapes(rest);
    }
    return IsAbsolutePath(url) ? url : std::string();
}

LocalFileWWW::LocalFileWWW(const std::string& url) : WWW(url)
{
    std::string path = LocalPathOfURL(url);
    std::string contents;
    // An unreadable path, including an empty one, sets the error, yet the request still reports
    // itself as done.
    if (!ReadFileToString(contents, path))
        m_Error = "Couldn't open file " + path;
    m_Data.assign(contents.begin(), contents.end());
    StartWebStream(true);
}
