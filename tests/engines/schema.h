#pragma once
// A database schema as both sides of the comparison see it: what the logical model says
// the script creates, and what an engine's catalogue holds after running it. Names and
// types are compared as texts; SchemaText gives one canonical, sorted text of a schema so
// that a test compares two texts and shows every difference at once.
#include <QString>
#include <QStringList>

#include <vector>

namespace engines {

struct SchemaColumn {
    QString name;
    QString type;
    bool notNull = false; // NOT NULL, declared or implied by the engine
    QString comment;      // only where the engine keeps comments
    // What the catalogue says of the column's value besides its type: its default, or the
    // expression that computes it, and how it counts (identity); not part of SchemaText.
    QString value;
};

// A primary key or a unique constraint.
struct SchemaKey {
    QString name; // the constraint name, where the engine shows it; never part of SchemaText
    QStringList columns;
};

struct SchemaForeignKey {
    QString name; // as SchemaKey::name
    QStringList columns;
    QString refTable;
    QStringList refColumns;
    QString onDelete; // "CASCADE", "SET NULL"...; empty for the engine's default (no action)
    QString onUpdate;
};

struct SchemaTable {
    QString name;
    QString comment;
    std::vector<SchemaColumn> columns; // in the table's order
    SchemaKey primaryKey;              // no columns: no primary key
    std::vector<SchemaKey> uniques;
    std::vector<SchemaForeignKey> foreignKeys;

    const SchemaColumn* Column(const QString& name) const;
};

struct Schema {
    std::vector<SchemaTable> tables;

    SchemaTable* Table(const QString& name);
};

// Adds to `table` the key a catalogue row describes, rows laid out alike by the PostgreSQL
// and MariaDB catalogue queries: 2 name, 3 kind, 4 columns, 5 referenced table, 6 referenced
// columns, 7 update rule, 8 delete rule (columns comma-separated). `primaryKind` and
// `uniqueKind` are the engine's kind codes; any other kind is a foreign key, whose rules
// `action` puts in our terms.
void AddCatalogueKey(SchemaTable& table, const QStringList& row, const QString& primaryKind,
                     const QString& uniqueKind, QString (*action)(const QString&));

// One line per table, column and constraint, tables sorted by name and constraints sorted
// within their table; constraint names left out.
QString SchemaText(const Schema& schema);

} // namespace engines
