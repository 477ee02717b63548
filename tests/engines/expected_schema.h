#pragma once
// What the SQL script of a logical model must create, read from the model's records
// alone: whichever way the records were made (by hand here, later by the derivation of a
// conceptual model), the engines' catalogues are compared with this.
//
// The layout rules read here: a table's columns come in the order of its key groups (each
// in key order), its own key columns, its other columns, then its foreign-key groups; the
// primary key lists the key groups and own key columns merged by order number (a group
// before a column of the same number); a unique constraint is a named group of columns
// ("name(place)" pieces of the group texts; a blank text is a group of its own; "suppz"
// names none); a group repeating another, or the primary key, gives nothing; every group of
// key or foreign-key columns refers to the table built from the group's source element,
// column by column through the attribute each column was made from.
#include "schema.h"

struct MldContext;
struct MldWriteOptions;

namespace engines {

// The tables written (not external, without error or warning marks), with the types as
// the records hold them and NOT NULL as declared (an engine may add it to key columns).
// Cascade clauses count only when the options ask for them; comments only with `comments`,
// as COMMENT ON stores them (one line; the file's 8-bit form).
Schema ExpectedSchema(const MldContext& mld, const MldWriteOptions& options, bool comments);

} // namespace engines
