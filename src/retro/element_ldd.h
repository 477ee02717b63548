#pragma once
// One comma-separated element of a CREATE TABLE or ALTER TABLE body: a column definition
// or a table constraint (PRIMARY KEY, FOREIGN KEY, UNIQUE), or an index merged into its table.
#include <QString>

#include <array>
#include <cstddef>
#include <memory>
#include <vector>

#include "model/un_parametre.h"
#include "retro/cle_ldd.h"
#include "retro/contrainte_ldd.h"
#include "retro/ref_index_ldd.h"
#include "retro/unique_ldd.h"

class CInstructionLDD;

// The data type read for a column and its key flags: the part of an attribute record that
// the model generation takes from the analysis. Defaults are those of a reset attribute.
struct CTypeLDD {
    int bIdentifiant = 0;
    int bUnique = 0;
    int nFamille = TYPE_TEXTE;
    int nGenreTexte = TEXTE_VARIABLE;
    int nJeuCaracteres = JEU_ASCII;
    int nGenreNumerique = NUMERIQUE_ENTIER;
    int nTailleEntier = ENTIER_32_BITS;
    int nPrecisionReel = REEL_DOUBLE;
    int nGenreDate = DATE_DATE;
    int bFuseauHoraire = 0;
    int nChiffres = 15;
    int nDecimales = 2;
    std::array<int, 6> nLongueur = {50, 50, 50, 50, 50, 50};
    QString strTypeLibre;
    QString strComplement;
};

// Copies a data type between two records that hold its fields: a column's type record, an
// attribute record.
template <typename To, typename From>
void CopyDataType(To& to, const From& from)
{
    to.nFamille = from.nFamille;
    to.nGenreTexte = from.nGenreTexte;
    to.nJeuCaracteres = from.nJeuCaracteres;
    to.nGenreNumerique = from.nGenreNumerique;
    to.nTailleEntier = from.nTailleEntier;
    to.nPrecisionReel = from.nPrecisionReel;
    to.nGenreDate = from.nGenreDate;
    to.bFuseauHoraire = from.bFuseauHoraire;
    to.strTypeLibre = from.strTypeLibre;
    to.nLongueur = from.nLongueur;
    to.nChiffres = from.nChiffres;
    to.nDecimales = from.nDecimales;
}

// ALTER TABLE operations.
enum AlterOperation { ALTER_AUCUNE = 0, ALTER_ADD = 1, ALTER_MODIFY = 2, ALTER_DROP = 3 };

class CElementLDD
{
public:
    // A script of thousands of columns creates and frees as many records at once: they come
    // from a pool that keeps freed records for the next analysis.
    static void* operator new(std::size_t size);
    static void operator delete(void* record, std::size_t size);

    // The members the passes over a table's elements read come first: a record is then
    // read in one or two cache lines until its column is looked at.
    std::vector<std::unique_ptr<CCleLDD>> lstCles;
    std::vector<std::unique_ptr<CContrainteLDD>> lstContraintes;
    std::vector<std::unique_ptr<CUniqueLDD>> lstUniques;
    int bUnique = 0;
    int bClePrimaire = 0;     // PRIMARY KEY written on the column itself
    QString strNom;           // the element text, then the column name (quotes removed)
    bool bNomProtege = false; // the column name was written quoted
    bool bColonneLue = false; // read whole when it was cut (a plain column or key): nothing left to parse
    int nPlaceCle = 1;        // position in the primary key
    int bRubrique = 1;        // cleared when a foreign key to an existing table holds the column
    int bNotNull = 0;
    int nOperation = ALTER_AUCUNE;
    int bTypeTrouve = 0;      // a data type of some database system was recognised
    int nLigneScript = 0;     // line of the element in the script, from 1 (0: unknown)
    QString strTexte;         // the element text as written (messages, untreated statements)
    QString strCommentaire;
    std::vector<CRefIndexLDD> lstIndex;
    QString strContrainte;    // the name given after CONSTRAINT
    CTypeLDD parametre;

    // A column has no record in any of its three lists.
    bool IsColumn() const { return lstCles.empty() && lstContraintes.empty() && lstUniques.empty(); }

    void ClearIndex() { lstIndex.clear(); }
    void ClearCles() { lstCles.clear(); }
    void ClearContraintes() { lstContraintes.clear(); }
    void ClearUniques() { lstUniques.clear(); }

    // Copies the name, text and constraint name of `other` and replaces the three record
    // lists by copies of its records; nothing else.
    void CopyConstraintsFrom(const CElementLDD& other);
    // The same, moved out of `other`, which is left to be dropped.
    void TakeConstraintsFrom(CElementLDD&& other);

    // 1 when one of the foreign keys references `table` (exact comparison), else 0.
    int ReferencesTable(const QString& table) const;
};

// The index label of the attribute of column `element` in `table` (see
// CContrainteLDD::BuildIndexLabel).
QString BuildIndexLabel(const CElementLDD& element, const CInstructionLDD& table);
