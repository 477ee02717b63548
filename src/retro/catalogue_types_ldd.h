#pragma once
// The data types the analyser recognises: for every database system and the custom profile,
// the type texts that the script generator writes (GetSqlType), generated once per analysis
// and looked for in each column definition.
#include <QHash>
#include <QSet>
#include <QString>

#include <vector>

#include "retro/sql_text_scan.h"

class CUnParametre;
class SgbdPerso;
struct CTypeLDD;

// Sets the type fields of `attribute` for the analyser's type number 1 to 27 (1-9 fixed,
// variable and large texts in ASCII, Unicode and binary; 10, 11, 13, 14 integers of 8, 16,
// 32, 64 bits, 12 changing nothing; 15 decimal; 16-17 reals; 18 money; 19 counter; 20-22
// date, time, date-time; 23 boolean; 24 XML; 25 geometric; 26 and 27 geographic). Other
// numbers change nothing; so do the fields a number does not name.
void SetParametreTypeFromNumber(int number, CUnParametre& attribute);

class CCatalogueTypesLDD
{
public:
    explicit CCatalogueTypesLDD(const SgbdPerso& perso);

    // The type names written by the built-in systems, and by the custom profile (the text
    // before "(", upper case).
    static const QSet<QString>& SystemTypeNames() { return Systems().noms; }
    const QSet<QString>& ProfileTypeNames() const { return m_perso.noms; }

    // Looks for the data type at the start of `text`, a column definition without its name
    // (blanks collapsed, none before "("). The document's system is tried first, then the other
    // systems together, then the custom profile; within a step the longest type name wins,
    // then the earlier system, the lower type number, the foreign-key form. Among the names
    // of one system that read the same, the arguments choose: the exact generated arguments
    // ("(max)", "(19,4)"), else for a number a scale above 0 the decimal and a precision
    // alone the smallest integer that holds it, else the form with a length. Arguments that
    // are no sizes ("(100 BYTE)", "(*,0)") are not used. On success `type` gets the type
    // fields, its lengths or digits from the arguments, and [start, end) is the type name
    // with the arguments it used.
    bool Recognise(const QString& text, int formatSgbd, const SqlQuotes& quotes, CTypeLDD& type,
                   int& start, int& end) const;

private:
    struct Candidat {
        int code = 0;
        int ordre = 0;          // attempt order within the system
        int numero = 0;         // type number
        bool fuseau = false;    // date-time with time zone
        QString nom;            // the generated text before "(", trimmed
        QString nomPlie;        // the same, lower case
        bool parentheses = false;  // the generated text has an argument list
        bool argsVariables = false; // the arguments are the attribute's sizes
        QString argsFixes;      // otherwise the arguments as generated, folded, without blanks
        // The type fields the number gives.
        int nFamille = 0;
        int nGenreTexte = 0;
        int nJeuCaracteres = 0;
        int nGenreNumerique = 0;
        int nTailleEntier = 0;
        int nPrecisionReel = 0;
        int nGenreDate = 0;
        int groupe = 0;         // the candidates of the same system and name
    };

    // One type name as the script may write it (letter case folded), with every candidate
    // of that name in the order of the systems, then of the attempts.
    struct Nom {
        QString texte;                 // the name to look for (SqlKeywordAt)
        std::vector<int> candidats;
    };

    // The candidates of some systems, with their distinct names indexed by first word.
    struct Table {
        std::vector<Candidat> candidats;
        std::vector<Nom> nomsDistincts;
        QHash<QString, int> nomParTexte;                // folded name -> distinct name
        QHash<QString, std::vector<int>> parPremierMot; // folded first word -> distinct names
        std::vector<int> sansMot;                        // names that do not begin with a letter
        QSet<QString> noms;
        std::vector<std::vector<int>> groupes;          // candidates by system and name
        QHash<QString, int> groupeParNom;               // code + folded name -> group

        void AddSystem(int code, const SgbdPerso& perso);
        void Add(int code, int ordre, int numero, bool fuseau, const CUnParametre& scratch, int form,
                 const SgbdPerso& perso);
        // A spelling that no generator writes ("CHARACTER VARYING(" with a length).
        void AddSpelling(int code, int ordre, int numero, bool fuseau, const CUnParametre& scratch,
                         const QString& spelling);
        void Insert(Candidat c, const CUnParametre& scratch);
        const Candidat& Choose(const Candidat& best, const QString& args, bool hasArgs) const;
    };

    // The built-in systems' candidates do not depend on the document: built once.
    static const Table& Systems();

    Table m_perso;   // the custom profile's candidates
};
