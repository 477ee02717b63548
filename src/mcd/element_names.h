#pragma once
// The names and comments the conceptual elements hand to their texts and to the
// generator: conceptual names without their masking characters, table and column names
// of the logical model, SQL type texts and the comments of the script. Entities and
// associations share these; each element decides which of them it answers with.
#include <QString>

#include "sql_rules/sql_names.h"

class CDrawObj;
class CDrawTexte;
class CUnParametre;
class CZizarirDoc;

// The document's masking characters (at most two; none without a document).
QString MaskingCharacters(const CZizarirDoc* doc);
// Every occurrence of the first masking character, then of the second, removed.
QString RemoveMaskingCharacters(QString name, const QString& masks);

// The first line of an element's title, or an empty text.
QString FirstTitleLine(const CDrawObj* element);
// That line as an SQL name (style 0, the document's accent rule and masking characters);
// empty when the line is.
QString FirstTitleLineSqlName(const CDrawObj* element);

// The table name of an element: the title's logical name when one is typed (normalised
// with style 5 and no masking characters when `sql` is set and `keepTypedName` is not),
// else the first title line (normalised with the document's style and masking characters
// when `sql` is set). Empty without a title. The element's `memo`, when given, keeps the
// identifier from one call to the next.
QString LogicalTitleOf(const CDrawObj* element, bool sql, bool keepTypedName, SqlNameMemo* memo = nullptr);

// The column name of an attribute of `owner` in a table whose column mask, role and
// rename flag are given: the role itself when renaming with a role; else the mask with
// "[Classe]" (the owner's table name as typed) and "[FK]" (the attribute's effective
// name) replaced, or the effective name without a mask; "_" and the role appended. A
// typed logical name is normalised with style 5 and no masking characters, a conceptual
// name (or a role used as the name) with the document's style and masking characters.
QString AttributeColumnName(CDrawObj* owner, const CUnParametre& attribute, const QString& mask,
                            const QString& role, bool rename);

// The SQL type text of an attribute for the document's database ("" without a name).
QString AttributeSqlType(const CZizarirDoc* doc, const CUnParametre& attribute, bool receivedKey);

// Comment styles of the script: 1 "/* */", 2 "--", 3 the COMMENT ON text, 10 the XML
// export's text; any other style gives no comment.
enum SqlCommentStyle {
    COMMENT_NONE = 0,
    COMMENT_BLOCK = 1,
    COMMENT_DASHES = 2,
    COMMENT_ON = 3,
    COMMENT_XML = 10,
};

// The table comment made of the comment text's non-blank lines.
QString SqlCommentBlock(const CDrawTexte* comment, int style);
// The column comment of an attribute; on one line.
QString SqlCommentLine(const CUnParametre* attribute, int style);
