#pragma once
// The flags that tell, for each column name of a key, whether it was written quoted.
#include <QList>

// Appends one flag. Most keys name one bare column: their flags share one list rather than
// each making its own (a later append copies it first, as any shared list).
inline void AppendQuotedFlag(QList<bool>& flags, bool quoted)
{
    static const QList<bool> oneBareName = {false};
    if (flags.isEmpty() && !quoted)
        flags = oneBareName;
    else
        flags.append(quoted);
}
