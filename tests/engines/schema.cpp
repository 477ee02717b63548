/*
 * Builds and prints the neutral description of a database that the engine tests compare.
 * AddCatalogueKey sorts rows read from a catalogue into a table's primary, unique and foreign
 * keys, and SchemaText writes the finished schema as text that does not depend on the order of
 * tables or constraints. The lookups by name compare case exactly and return pointers into the
 * schema itself, or null when nothing matches.
 */
#include "schema.h"

#include <algorithm>

namespace engines {

namespace {

QString List(const QStringList& names)
{
    return QLatin1Char('(') + names.join(QStringLiteral(", ")) + QLatin1Char(')');
}

QString Commented(const QString& line, const QString& comment)
{
    return comment.isEmpty() ? line : line + QStringLiteral(" -- ") + comment;
}

} // namespace

const SchemaColumn* SchemaTable::Column(const QString& columnName) const
{
    for (const SchemaColumn& c : columns) {
        if (c.name == columnName)
            return &c;
    }
    return nullptr;
}

SchemaTable* Schema::Table(const QString& tableName)
{
    for (SchemaTable& t : tables) {
        if (t.name == tableName)
            return &t;
    }
    return nullptr;
}

QString SchemaText(const Schema& schema)
{
    std::vector<const SchemaTable*> tables;
    for (const SchemaTable& t : schema.tables)
        tables.push_back(&t);
    // Pointers are sorted rather than the tables, so the caller's schema keeps its order and
    // nothing is copied.
    std::sort(tables.begin(), tables.end(), [](const auto* a, const auto* b) { return a->name < b->name; });

    QStringList lines;
    for (const SchemaTable* t : tables) {
        lines << Commented(QStringLiteral("TABLE ") + t->name, t->comment);
        for (const SchemaColumn& c : t->columns) {
            lines << Commented(QStringLiteral("  ") + c.name + QLatin1Char(' ') + c.type
                                   + (c.notNull ? QStringLiteral(" NOT NULL") : QString()),
                               c.comment);
        }
        if (!t->primaryKey.columns.isEmpty())
            lines << QStringLiteral("  PRIMARY KEY ") + List(t->primaryKey.columns);
        // Columns stay in table order, but these lines are sorted by their text, which puts
        // FOREIGN KEY before UNIQUE whatever order the keys were added in.
        QStringList constraints;
        for (const SchemaKey& u : t->uniques)
            constraints << QStringLiteral("  UNIQUE ") + List(u.columns);
        for (const SchemaForeignKey& f : t->foreignKeys) {
            QString line = QStringLiteral("  FOREIGN KEY ") + List(f.columns) + QStringLiteral(" REFERENCES ")
                           + f.refTable + QLatin1Char(' ') + List(f.refColumns);
            if (!f.onDelete.isEmpty())
                line += QStringLiteral(" ON DELETE ") + f.onDelete;
            if (!f.onUpdate.isEmpty())
                line += QStringLiteral(" ON UPDATE ") + f.onUpdate;
            constraints << line;
        }
        constraints.sort();
        lines << constraints;
    }
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

// Reads fields 2 to 8 of `row`: name, kind, columns, then for a foreign key the referenced table,
// its columns and two actions that `action` converts. Column lists are joined by commas:
// "dept,num" gives two columns. Any kind other than the two passed in is stored as a foreign key,
// so callers must not pass rows of other constraints. A second primary row replaces the first.
void AddCatalogueKey(SchemaTable& table, const QStringList& row, const QString& primaryKind,
                     const QString& uniqueKind, QString (*action)(const QString&))
{
    const QStringList columns = row.value(4).split(QLatin1Char(','));
    const QString kind = row.value(3);
    if (kind == primaryKind)
        table.primaryKey = SchemaKey{row.value(2), columns};
    else if (kind == uniqueKind)
        table.uniques.push_back(SchemaKey{row.value(2), columns});
    else
        table.foreignKeys.push_back(SchemaForeignKey{row.value(2), columns, row.value(5),
                                                     row.value(6).split(QLatin1Char(',')),
                                                     action(row.value(7)), action(row.value(8))});
}

} // namespace engines
