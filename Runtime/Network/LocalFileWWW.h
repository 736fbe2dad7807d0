#pragma once
#include <string>
#include <vector>

#include "Runtime/Network/WWW.h"

// The request kind of this build: reads a local file ("file:" URL, percent escapes decoded, or an absolute
// path) whole when created, so it is done at once. Any other URL ends at once with an error, since requests
// over the network are not made yet. Main thread.
class LocalFileWWW : public WWW
{
public:
    explicit LocalFileWWW(const std::string& url);

    const unsigned char* GetData() const override { return m_Data.data(); }
    int GetSize() const override { return static_cast<int>(m_Data.size()); }
    bool IsDone() const override { return true; }
    float GetProgress() const override { return 1.0F; }
    const char* GetError() const override { return m_Error.empty() ? nullptr : m_Error.c_str(); }
    void Cancel() override {}

    // The file a URL names; empty when it names no local file.
    static std::string LocalPathOfURL(const std::string& url);

private:
    std::vector<unsigned char> m_Data;
    std::string m_Error;
};
