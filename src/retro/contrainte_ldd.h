#pragma once
// One FOREIGN KEY constraint read from a script; also the ON part of a CREATE UNIQUE INDEX
// (the indexed table as referenced table, the indexed columns as referenced columns).
#include <QList>
#include <QString>
#include <QStringList>

#include <vector>

#include "retro/quoted_flags_ldd.h"
#include "retro/ref_index_ldd.h"
#include "mcd/complement_cle_etrangere.h"

class CInstructionLDD;

class CContrainteLDD
{
public:
    QString strColonnes;          // the text between the parentheses of FOREIGN KEY( ... )
    QStringList lstColonnes;      // the foreign-key column names
    QList<bool> lstColonnesProtegees;
    QString strColonnesRef;       // the text between the parentheses after REFERENCES table
    QString strTableRef;          // the referenced table, quotes removed
    bool bTableRefProtegee = false; // the referenced table was written quoted
    QStringList lstColonnesRef;   // the referenced column names
    QList<bool> lstColonnesRefProtegees;
    int nCardinaliteSource = 0;   // set by the model generation
    int nCardinaliteCible = 0;    // set by the model generation
    int bIdentifiant = 0;         // set by the model generation
    int bCibleCif = 0;            // set by the model generation
    int bCibleCifUnique = 0;      // the leg of this key is the target of a CIF found through a UNIQUE
    CComplementCleEtrangere complement; // ON DELETE / ON UPDATE CASCADE and the other words
    std::vector<CRefIndexLDD> lstIndex; // the indexes the key's columns belong to
    int nPlaceCle = 1;            // primary-key position carried over from the key's columns
    bool bVersCleReferencee = false; // "REFERENCES t" without columns: t's primary key

    void AddColonne(const QString& name, bool quoted)
    {
        lstColonnes.append(name);
        AppendQuotedFlag(lstColonnesProtegees, quoted);
    }
    void AddColonneRef(const QString& name, bool quoted)
    {
        lstColonnesRef.append(name);
        AppendQuotedFlag(lstColonnesRefProtegees, quoted);
    }

    // Copies every field of `other` (lists and index references included).
    void CopyFrom(const CContrainteLDD& other) { *this = other; }

    // The role of the leg of this key: empty when a list is empty or when the first
    // foreign-key column is the first referenced column; the column name without the
    // referenced name in front (and one "_" after it) when it begins with it (`derived`);
    // else the whole column name (`own`). Names compared exactly. A key of several columns
    // gets a role that suffixes their referenced names (`derived`), none when its columns
    // are the referenced ones.
    QString GetRole(int* derived, int* own) const;

    // The index label of the leg of this key in `table`: its index names joined with " | ",
    // each followed by "(position)" when another element of the table shares the index.
    QString BuildIndexLabel(const CInstructionLDD& table) const;
};
