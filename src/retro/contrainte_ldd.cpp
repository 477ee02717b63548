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

QString CContrainteLDD::GetRole(int* derived, int* own) const
{
    int derivedFlag = 0;
    int ownFlag = 0;
    QString role;
    if (!lstColonnes.isEmpty() && !lstColonnesRef.isEmpty()) {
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
