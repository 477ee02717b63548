#pragma once
// The logical model of one generation: the columns and nested column groups of a table.
// The table builders of the conceptual elements fill these records; the writers read them.
// A model check reports through them too: it adds a column whose name is its message and
// whose error or warning mark is set.
#include <QString>

#include <memory>
#include <memory_resource>
#include <vector>

class CDrawObj;
class CUnParametre;
struct SqlForeignKeyTarget;

// Frees a record of the logical model. The records of a generation are cut from its
// context's arena, which gives their memory back all at once with the context: only their
// destructors run here. A record made on its own (by a test, or a group a builder makes
// itself) is deleted.
struct MldRecordDelete {
    std::pmr::memory_resource* arena = nullptr;

    MldRecordDelete() = default;
    explicit MldRecordDelete(std::pmr::memory_resource* from) : arena(from) {}
    template <class T>
    MldRecordDelete(const std::default_delete<T>&) noexcept // NOLINT: a plain unique_ptr converts
    {
    }

    template <class T>
    void operator()(T* record) const noexcept
    {
        if (!arena) {
            delete record;
            return;
        }
        record->~T();
        arena->deallocate(record, sizeof(T), alignof(T));
    }
};

template <class T>
using MldRecordPtr = std::unique_ptr<T, MldRecordDelete>;

// A new record, cut from `arena` when there is one.
template <class T>
MldRecordPtr<T> MakeMldRecord(std::pmr::memory_resource* arena)
{
    if (!arena)
        return MldRecordPtr<T>(new T());
    void* at = arena->allocate(sizeof(T), alignof(T));
    return MldRecordPtr<T>(::new (at) T(), MldRecordDelete(arena));
}

// A key column of a table or of a group, or a check message.
struct MldColonne {
    QString strNom;            // column name; for a check message, the message
    QString strNomContrainte;  // tells apart several foreign keys towards the same table
    QString strGroupesCleAlt;  // the alternate-key groups the column belongs to
    QString strType;           // type shown in the textual MLD and the XML export
    QString strTypeSQL;        // type written in the SQL script
    CUnParametre* pSource = nullptr; // the attribute it was made from; null for a message
    int bErreur = 0;           // 1: an error message
    int bAvertissement = 0;    // 1: a warning message
    QString strComplement;     // written after the SQL type
    QString strCommentaire;    // one or more lines
    int bExterne = 0;          // its entity belongs to an external model
    int bFictif = 0;           // its entity is a fictive entity class
    int nOrdre = 0;            // order number given by the builder; 0 for a message
};

// A column outside the key.
struct MldIndex {
    QString strNom;
    QString strGroupesCleAlt;
    QString strType;
    QString strTypeSQL;
    int bNotNull = 0;
    int bUnique = 0;
    QString strComplement;
    QString strCommentaire;
    int bFictif = 0;
};

// The content of a table, and of every group of columns nested in it (a "sub-table").
// It owns its columns and its groups; the flattened and alternate-key lists only point
// at columns owned elsewhere.
class MldTableContent {
public:
    MldTableContent() = default;
    ~MldTableContent() = default;
    MldTableContent(const MldTableContent&) = delete;
    MldTableContent& operator=(const MldTableContent&) = delete;

    // Inserts a new key column by its sort key: columns of fictive entities first, then
    // the others, each by increasing order number; equal keys keep their insertion order.
    // A builder records a check message with source null, order 0 and one of the marks.
    MldColonne* AddColonne(QString name, QString type, QString typeSQL, QString groupesCleAlt,
                           CUnParametre* source, int erreur, int avertissement,
                           QString nomContrainte, QString complement, QString commentaire,
                           int externe, int fictif, int ordre);

    // Appends a non-key column.
    MldIndex* AddIndex(QString name, QString type, QString typeSQL, QString groupesCleAlt,
                       int notNull, int unique, QString complement, QString commentaire,
                       int fictif);

    // A new group of `parent`'s key, inserted into parent->lstSousTables before the first
    // group of greater order (after those of equal order). Owned by the parent.
    static MldTableContent* AddSousTable(MldTableContent* parent, int ordre);

    // Whether a column of this content already has the name, ignoring case. Searches the
    // key columns, the non-key columns (below the top level only those of non-fictive
    // entities), the key groups, and at the top level the foreign-key and alternate-key
    // groups. Callers pass depth 0.
    bool HasColonneName(const QString& name, int depth) const;

    // Makes `name` free within the naming scope of `content` (the content and its
    // ancestors up to the first one that is a table or has its own scope) by appending
    // "_1", "_2"... to the name as given. When a number was appended and `suffix` is given,
    // the same number is appended to it, after "_" unless it is empty.
    static void MakeColonneNameUnique(MldTableContent* content, QString& name, QString* suffix);

    // Number of key columns (messages included) plus key groups that hold columns; the
    // non-key columns do not count. With a counter, every column of an external entity
    // adds one to it (the groups included). Cached in nNbColonnes.
    int CountColonnes(int* counter = nullptr);

    // Number of key groups that hold columns. Cached in nNbSousTables.
    int CountSousTables();

    // The first key column made from the attribute, searched in this content, then in
    // its key groups in order; null when none.
    MldColonne* FindColonneBySource(const CUnParametre* attribute) const;

    // True when the content holds no column and no group at all.
    bool IsEmpty() const;

    // Frees what only the table's own writers read, once they wrote it: its non-key columns
    // and its foreign-key and alternate-key groups, with the lists that point into them.
    // Its key stays, for the foreign keys of the tables that refer to it.
    void ReleaseWrittenParts();

    // Where the records of this content are cut from: its own arena, or its nearest
    // owner's; null when none has one (the records are then allocated one by one).
    std::pmr::memory_resource* Arena() const;

    std::vector<MldRecordPtr<MldColonne>> lstColonnes;       // key columns and messages
    std::vector<MldRecordPtr<MldIndex>> lstIndex;             // other columns
    std::vector<MldRecordPtr<MldTableContent>> lstSousTables; // key groups, by nOrdre
    std::vector<MldRecordPtr<MldTableContent>> lstSousTables2; // foreign-key groups
    std::vector<MldRecordPtr<MldTableContent>> lstSousTables3; // alternate-key groups
    std::vector<MldColonne*> lstColonnesAplaties; // flattened key columns, filled by the writer
    std::vector<MldColonne*> lstCleAlt1;          // alternate-key working lists
    std::vector<MldColonne*> lstCleAlt2;
    int nNbColonnes = -1;   // CountColonnes cache; -1 not computed
    int nNbSousTables2 = -1; // groups of lstSousTables2 holding columns; -1 not computed
    int nNbSousTables = -1; // CountSousTables cache; -1 not computed
    QString strRole;        // a group's role text, when the leg suffixes or renames its keys
    QString strMasqueCle;   // a group's foreign-key mask
    int bRenommerCle = 0;   // the leg renames the foreign-key columns
    int bNotNull = 0;       // a foreign-key group whose columns are NOT NULL
    int bUnique = 0;        // a foreign-key group whose columns are UNIQUE
    int bPorteeNom = 0;     // an alternate-key group: its own naming scope
    // The foreign key's SQL complement, copied from the leg that gave the group.
    int bOnDeleteCascade = 0;
    int bOnUpdateCascade = 0;
    int bAutreClause = 0;
    QString strAutreClause;
    int nOrdre = 0;                     // place of the group in the primary key
    MldTableContent* pParent = nullptr; // owner of this group; null for a table's content
    CDrawObj* pSource = nullptr;        // the element the content was derived from
    std::pmr::memory_resource* pArena = nullptr; // set on a table's content by its context
    // A foreign-key group's resolution, kept by the foreign-key index numbered nIndexCible
    // (sql_key_writer.cpp); 0: none yet.
    const SqlForeignKeyTarget* pCible = nullptr;
    quint64 nIndexCible = 0;
};
