#pragma once
// Membership of a column (or of a foreign key's columns) in an index of its table.
#include <QString>

struct CRefIndexLDD {
    QString strIndex;   // "Index_" + table number + "_" + unique number
    int nPosition = 0;  // position of the column in that index, from 1

    bool operator==(const CRefIndexLDD&) const = default;
};
