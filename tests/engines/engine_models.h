#pragma once
// Logical models for the engine tests, built as records the way the table builders fill
// them: entity tables with their identifier columns, received keys as groups (inside the
// primary key for relative identifiers and association legs, outside it for foreign keys,
// alternate-key groups for the other candidate keys of an association), type texts from
// GetSqlType for the model's database code, comments in the form of the model's comment
// mode. Nothing in the engine harness depends on how these records were made.
#include <QString>
#include <QStringList>

#include <deque>
#include <memory>

#include "model/sgbd_perso.h"
#include "model/un_parametre.h"
#include "support/test_elements.h"
#include "tables/mld_context.h"

namespace engines {

// Foreign-key clauses copied from a leg.
struct LegClauses {
    bool onDeleteCascade = false;
    bool onUpdateCascade = false;
    QString other; // "Autre" clause text, empty for none
};

class LogicalModel {
public:
    LogicalModel(int sgbd, int commentMode) : m_sgbd(sgbd), m_commentMode(commentMode) {}
    LogicalModel(const LogicalModel&) = delete;
    LogicalModel& operator=(const LogicalModel&) = delete;
    virtual ~LogicalModel() = default;

    int Sgbd() const { return m_sgbd; }

    // A table with its comment block (lines) in the model's comment mode.
    MldTable* Table(const QString& name, const QStringList& comment = {});

    // An identifier attribute of the table's own entity, at `place` in the key.
    MldColonne* Key(MldTable& table, const QString& name, const CUnParametre& type, int place = 1,
                    const QString& comment = QString());

    // Any other attribute; `groups` is its "other index" text (alternate-key groups).
    MldIndex* Column(MldTable& table, const QString& name, const CUnParametre& type, bool notNull = false,
                     bool unique = false, const QString& groups = QString(), const QString& comment = QString());

    // The key of `owner` received into the primary key of `table` at `place` (a relative
    // identifier, or an association leg that belongs to the key).
    MldTableContent* KeyFrom(MldTable& table, const MldTable& owner, int place, const LegClauses& clauses = {});

    // The key of `owner` received outside the primary key: a foreign key. `role` suffixes
    // the column names and names the constraint; `groups` is the columns' group text
    // ("suppz" for a plain many-to-one link, a "bidonz" group for a one-to-one link).
    MldTableContent* ForeignKeyTo(MldTable& table, const MldTable& owner, bool notNull,
                                  const QString& role = QString(), const QString& groups = QStringLiteral("suppz"),
                                  const LegClauses& clauses = {});

    // An alternate-key group of an association table: the key of `owner` under the group
    // text `groups` (the number of the candidate key).
    MldTableContent* AlternateKeyFrom(MldTable& table, const MldTable& owner, const QString& groups);

    MldContext mld;

private:
    QString SqlType(const CUnParametre& p, bool foreignKeyForm) const;
    void Receive(MldTableContent& group, const MldTableContent& owner, const QString& role, const QString& path);
    static void FromLeg(MldTableContent& group, const MldTable& owner, const LegClauses& clauses);

    int m_sgbd;
    int m_commentMode;
    SgbdPerso m_profile;
    std::deque<CUnParametre> m_attributes;
    std::deque<TestElement> m_sources;
};

// The models of the engine tests.
enum class ModelId {
    Commerce,     // customers, orders, products with a composite key, an order-line association table
    Buildings,    // relative identifiers on three levels, a reflexive link with a role, a
                  // one-to-one link, a ternary association with an alternate key
    Types,        // one column of every data type of the database column, and a key counter
    UnsetLengths, // lengths and precisions left unset ("?")
    Forward,      // tables listed before the tables their foreign keys refer to
    Derived,      // a conceptual model (entities, associations of every leg kind) derived
                  // by the program's own table builders
};

QString ModelName(ModelId id);

std::unique_ptr<LogicalModel> BuildModel(ModelId id, int sgbd, int commentMode);

// The Derived model: its conceptual elements in a document of its own, and their tables.
std::unique_ptr<LogicalModel> BuildDerivedModel(int sgbd, int commentMode);

// Collation names the types model gives a text column, valid on each engine.
QString TestCollation(int sgbd);

} // namespace engines
