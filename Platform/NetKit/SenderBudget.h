#pragma once
#include <cstddef>
#include <map>

// Counts what each sender (or any key) does in windows of time, so that what one sender can do as fast as its
// link carries is bounded or reported rarely. A key's window starts at its first event and lasts the window's
// length; the caller gives the time, in seconds of any clock. At most maxKeys keys are remembered: beyond, those
// whose window ended are forgotten, and all of them when none has (so memory stays bounded whoever sends).
template <class Key> class SenderBudget
{
public:
    SenderBudget(int allowed, double windowSeconds, size_t maxKeys = 1024)
        : m_Allowed(allowed), m_WindowSeconds(windowSeconds), m_MaxKeys(maxKeys)
    {
    }

    // Counts one event of the key; true while the events of its window are within the allowance. When this event
    // starts a new window, previousExcess (when given) receives how many events went beyond the allowance in the
    // window before; otherwise 0.
    bool Spend(const Key& key, double now, int* previousExcess = nullptr)
    {
        if (previousExcess)
            *previousExcess = 0;
        auto found = m_Windows.find(key);
        if (found != m_Windows.end() && now < found->second.end)
            return ++found->second.count <= m_Allowed;
        if (found != m_Windows.end())
        {
            if (previousExcess && found->second.count > m_Allowed)
                *previousExcess = found->second.count - m_Allowed;
            found->second = Window{now + m_WindowSeconds, 1};
            return 1 <= m_Allowed;
        }
        MakeRoom(now);
        m_Windows[key] = Window{now + m_WindowSeconds, 1};
        return 1 <= m_Allowed;
    }

    // Whether the key has used its whole allowance in its current window (counts nothing).
    bool IsExhausted(const Key& key, double now) const
    {
        auto found = m_Windows.find(key);
        return found != m_Windows.end() && now < found->second.end && found->second.count >= m_Allowed;
    }

    void Clear() { m_Windows.clear(); }
    size_t GetKeyCount() const { return m_Windows.size(); }

private:
    struct Window
    {
        double end = 0;
        int count = 0;
    };

    void MakeRoom(double now)
    {
        if (m_Windows.size() < m_MaxKeys)
            return;
        std::erase_if(m_Windows, [now](const auto& entry) { return entry.second.end <= now; });
        if (m_Windows.size() >= m_MaxKeys)
            m_Windows.clear();
    }

    int m_Allowed;
    double m_WindowSeconds;
    size_t m_MaxKeys;
    std::map<Key, Window> m_Windows;
};
