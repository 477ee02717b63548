#pragma once
// One statement of a script kept by the analyser: a CREATE TABLE, a CREATE UNIQUE INDEX or
// an ALTER TABLE, with its elements.
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

#include "retro/element_ldd.h"

class CDrawObj;

enum InstructionType {
    INSTRUCTION_CREATE_TABLE = 0,
    INSTRUCTION_CREATE_INDEX = 1,
    INSTRUCTION_ALTER_TABLE = 2,
};

class CInstructionLDD
{
public:
    explicit CInstructionLDD(int type) : nType(type) {}

    int nType;
    QString strCommentaire;       // the comment read just before the statement
    QString strTable;             // the table name (an index: the index name), quotes removed
    bool bTableProtegee = false;  // the name was written quoted
    QString strCorps;             // the body as cut from the script
    std::vector<std::unique_ptr<CElementLDD>> lstElements;
    QStringList lstCommentOn;     // COMMENT ON statements read after this one
    int bEntite = 0;              // set by the model generation
    int bPlace = 0;               // set by the model generation
    int nLigne = -1;              // set by the model generation
    int nColonne = -1;            // set by the model generation
    CDrawObj* pObjet = nullptr;   // the element created for the table (owned by the document)
    int nLigneScript = 0;         // line of the statement in the script, from 1
    int nLigneCorps = 0;          // line where its body begins
    int nDebutScript = 0;         // the statement in the script: [nDebutScript, nFinScript)
    int nFinScript = 0;
    bool bNonTraitee = false;     // read, but in a form the analyser does not take (a partial index)
    bool bClePrimaire = false;    // an index that is the table's primary key (Access's WITH PRIMARY)
};
