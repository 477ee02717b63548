#pragma once
#include <QByteArray>

#include <algorithm>

// Where two byte strings first differ (the shorter length when one is a prefix of the
// other); -1 when they are equal. Keeps failure messages about saved models short.
inline qsizetype FirstDifference(const QByteArray& a, const QByteArray& b)
{
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i)
        if (a[i] != b[i])
            return i;
    return a.size() == b.size() ? -1 : n;
}
