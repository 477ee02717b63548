#include "mld/mld_tables.h"

#include "mld/mld_context.h"

void BuildMldTables(MldContext&, const std::vector<CDrawObj*>&, int) {}

int CheckMldTables(MldContext&, int& error, int& warning, int& externalForeignKey)
{
    error = 0;
    warning = 0;
    externalForeignKey = 0;
    return 0;
}
