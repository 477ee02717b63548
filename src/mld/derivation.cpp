/*
 * Derives the tables of a job's snapshot in a fixed order: build, check, then index the foreign
 * keys. A job without a snapshot gives zero marks and leaves the output untouched.
 */
#include "mld/derivation.h"

#include <vector>

#include "mcd/element_names.h"
#include "mld/mld_tables.h"
#include "mld/sql_key_writer.h"
#include "model/generation_job.h"
#include "model/zizarir_doc.h"
#include "tables/mld_context.h"

int JobCommentMode(const GenerationJob& job)
{
    // An XML path wins over the document's own comment setting.
    if (!job.xmlPath.isEmpty())
        return COMMENT_XML;
    return job.Snapshot() ? job.Snapshot()->m_settings.CommentaireDansScript : COMMENT_NONE;
}

DerivationMarks DeriveLogicalModel(const GenerationJob& job, MldContext& out)
{
    DerivationMarks marks;
    if (!job.Snapshot())
        return marks;
    const ObjectList& elements = job.Snapshot()->m_objets;
    const std::vector<CDrawObj*> clones(elements.begin(), elements.end());
    BuildMldTables(out, clones, JobCommentMode(job));
    CheckMldTables(out, marks.nErreurs, marks.bAvertissement, marks.bClesExternes);
    IndexForeignKeys(out);
    return marks;
}
