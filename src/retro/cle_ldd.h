#pragma once
// One PRIMARY KEY constraint read from a script.
#include <QList>
#include <QString>
#include <QStringList>

#include "retro/quoted_flags_ldd.h"

struct CCleLDD {
    QString strColonnes;         // the text between the parentheses of PRIMARY KEY( ... )
    QStringList lstColonnes;     // the column names cut out of it, quotes removed
    QList<bool> lstColonnesProtegees; // per name: it was written quoted (then compared exactly)
    bool bAutoIncrement = false; // SQLite's "PRIMARY KEY(id AUTOINCREMENT)": the column counts

    void AddColonne(const QString& name, bool quoted)
    {
        lstColonnes.append(name);
        AppendQuotedFlag(lstColonnesProtegees, quoted);
    }
};
