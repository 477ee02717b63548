/*
 * Prints Qt and geometry values as readable text when an assertion fails. GoogleTest finds each
 * PrintTo by argument-dependent lookup, so the overloads stay in the global namespace with their
 * types.
 */
#pragma once
// Readable failure messages for Qt values in GoogleTest assertions. Force-included into
// every test through the precompiled header.
#include <ostream>

#include <QByteArray>
#include <QRect>
#include <QString>
#include <QStringList>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

inline void PrintTo(const QStringList& list, std::ostream* os)
{
    *os << '{';
    // The separator precedes each item but the first, so an empty list prints as {}.
    for (qsizetype i = 0; i < list.size(); ++i)
        *os << (i ? ", " : "") << '"' << list.at(i).toStdString() << '"';
    *os << '}';
}

inline void PrintTo(const QByteArray& bytes, std::ostream* os)
{
    *os << bytes.toHex(' ').toStdString();
}

// Shows width and height, where the CRect printer shows the right and bottom edges.
inline void PrintTo(const QRect& r, std::ostream* os)
{
    *os << "QRect(" << r.x() << ", " << r.y() << ", " << r.width() << " x " << r.height() << ")";
}

#include "platform/geometry.h"

inline void PrintTo(const CRect& r, std::ostream* os)
{
    *os << "CRect(" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << ")";
}

inline void PrintTo(const CPoint& p, std::ostream* os) { *os << "CPoint(" << p.x << ", " << p.y << ")"; }

inline void PrintTo(const CSize& s, std::ostream* os) { *os << "CSize(" << s.cx << ", " << s.cy << ")"; }
