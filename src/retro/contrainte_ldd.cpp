#include "retro/contrainte_ldd.h"

#include "retro/instruction_ldd.h"

namespace {

bool HoldsIndex(const std::vector<CRefIndexLDD>& refs, const QString& name)
{
    for (const CRefIndexLDD& ref : refs) {
        if (ref.strIndex == name)
            return true;
    }
    return false;
}

// Whether index `name` stands on an element of `table` other than the column `skipColumn`
// and the foreign key `skipKey`: on a column, or on a foreign key to some table.
bool IndexShared(const CInstructionLDD& table, const QString& name, const CElementLDD* skipColumn,
                 const CContrainteLDD* skipKey)
{
    for (const auto& element : table.lstElements) {
        if (!element->bRubrique)
            continue;
        if (element->IsColumn()) {
            if (element.get() != skipColumn && HoldsIndex(element->lstIndex, name))
                return true;
            continue;
        }
        for (const auto& key : element->lstContraintes) {
            if (key.get() != skipKey && !key->strTableRef.isEmpty() && HoldsIndex(key->lstIndex, name))
                return true;
        }
    }
    return false;
}

QString IndexLabel(const std::vector<CRefIndexLDD>& refs, const CInstructionLDD& table,
                   const CElementLDD* skipColumn, const CContrainteLDD* skipKey)
{
    QString label;
    for (const CRefIndexLDD& ref : refs) {
        if (!label.isEmpty())
            label += QStringLiteral(" | ");
        label += ref.strIndex;
        if (IndexShared(table, ref.strIndex, skipColumn, skipKey))
            label += QLatin1Char('(') + QString::number(ref.nPosition) + QLatin1Char(')');
    }
    return label;
}

} // namespace

namespace {

// The role of a key of several columns, which always suffixes the referenced columns' names:
// one name for all the columns (a renaming) would give each of them the same name. What
// every column adds to the name of the column it refers to, after it ("no_req" for "no") or
// before it ("req_no"); else, as for a key of one column, the first column decides: no role
// when it bears the name of the column it refers to, else what it adds to that name, else
// what the columns' names begin with alike, else its whole name.
QString CompositeRole(const QStringList& columns, const QStringList& referenced)
{
    const auto trimmed = [](QString text) {
        while (text.startsWith(u'_'))
            text.remove(0, 1);
        while (text.endsWith(u'_'))
            text.chop(1);
        return text;
    };
    if (columns == referenced.first(columns.size()))
        return QString();
    QString after;
    QString before;
    bool sameAfter = true;
    bool sameBefore = true;
    for (qsizetype i = 0; i < columns.size(); ++i) {
        const QString& column = columns.at(i);
        const QString& ref = referenced.at(i);
        const QString a = column.startsWith(ref) ? trimmed(column.mid(ref.size())) : QString();
        const QString b = column.endsWith(ref) ? trimmed(column.chopped(ref.size())) : QString();
        if (i == 0) {
            after = a;
            before = b;
        }
        sameAfter = sameAfter && a == after;
        sameBefore = sameBefore && b == before;
    }
    if (sameAfter && !after.isEmpty())
        return after;
    if (sameBefore && !before.isEmpty())
        return before;
    if (columns.first() == referenced.first())
        return QString();
    if (!after.isEmpty())
        return after;
    if (!before.isEmpty())
        return before;
    QString common = columns.first();
    for (const QString& column : columns) {
        qsizetype same = 0;
        while (same < common.size() && same < column.size() && common.at(same) == column.at(same))
            ++same;
        common.truncate(same);
    }
    common = trimmed(common);
    return common.isEmpty() ? columns.first() : common;
}

} // namespace

QString CContrainteLDD::GetRole(int* derived, int* own) const
{
    int derivedFlag = 0;
    int ownFlag = 0;
    QString role;
    if (lstColonnes.size() >= 2 && lstColonnesRef.size() >= lstColonnes.size()) {
        role = CompositeRole(lstColonnes, lstColonnesRef);
        derivedFlag = role.isEmpty() ? 0 : 1;
    } else if (!lstColonnes.isEmpty() && !lstColonnesRef.isEmpty()) {
        const QString& column = lstColonnes.first();
        const QString& referenced = lstColonnesRef.first();
        if (column != referenced) {
            if (column.startsWith(referenced)) {
                role = column.mid(referenced.size());
                if (role.startsWith(u'_'))
                    role.remove(0, 1);
                derivedFlag = 1;
            } else {
                role = column;
                ownFlag = 1;
            }
        }
    }
    if (derived)
        *derived = derivedFlag;
    if (own)
        *own = ownFlag;
    return role;
}

QString CContrainteLDD::BuildIndexLabel(const CInstructionLDD& table) const
{
    return IndexLabel(lstIndex, table, nullptr, this);
}

QString BuildIndexLabel(const CElementLDD& element, const CInstructionLDD& table)
{
    return IndexLabel(element.lstIndex, table, &element, nullptr);
}
