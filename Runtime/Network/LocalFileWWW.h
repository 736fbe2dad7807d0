#pragma once
#include <string>
#include <vector>

#include "Runtime/Network/WWW.h"

// The request kind of local files ("file:" URL, percent escapes decoded, or an absolute path): reads the file
// whole when created, so it is done at once. Main thread.
class LocalFileWWW : public WWW
{
public:
    explicit LocalFileWWW(const std::string& url);

    const unsigned char* GetData() const override { return m_Data.data(); }
    size_t GetSize() const override { return m_Data.size(); }
    bool IsDone() const override { return true; }
    float GetProgress() const override { return 1.0F; }
    float GetUploadProgress() const override { return 1.0F; }
    double GetTimeLeft() const override { return 0.0; }
    const char* GetError() const override { return m_Error.empty() ? nullptr : m_Error.c_str(); }
    void Cancel() override {}

    // The file a URL names; empty when it names no local file.
    static std::string LocalPathOfURL(const std::string& url);

private:
    std::vector<unsigned char> m_Data;
    std::string m_Error;
};
