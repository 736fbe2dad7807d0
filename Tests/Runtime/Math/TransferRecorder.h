#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Stands in for a transfer kind in the math tests: records each field's name, meta flags and value, the
// meta flags added to the enclosing node and the version, and can feed values back in (as a reader would).
struct TransferRecorder
{
    struct Field
    {
        std::string name;
        int metaFlags;
        double value;
    };

    std::vector<Field> fields;
    int nodeMetaFlags = 0;
    int version = 1;
    std::vector<double> feed;

    void AddMetaFlag(int flags) { nodeMetaFlags |= flags; }
    void SetVersion(int inVersion) { version = inVersion; }

    void Transfer(float& value, const char* name, int metaFlags = 0) { Visit(value, name, metaFlags); }
    void Transfer(uint32_t& value, const char* name, int metaFlags = 0) { Visit(value, name, metaFlags); }

    template <class T> void Transfer(T& value, const char* name, int metaFlags = 0)
    {
        fields.push_back({std::string(name) + ":" + T::GetTypeString(), metaFlags, 0.0});
        value.Transfer(*this);
    }

private:
    template <class T> void Visit(T& value, const char* name, int metaFlags)
    {
        fields.push_back({name, metaFlags, static_cast<double>(value)});
        size_t index = fields.size() - 1;
        if (index < feed.size())
            value = static_cast<T>(feed[index]);
    }
};
