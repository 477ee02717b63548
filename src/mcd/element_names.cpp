/*
 * Turns titles, attributes and comments of the conceptual elements into the names, type texts and
 * comments of the script. Name functions first choose a source text (typed logical name, title
 * line, role or column mask) and then pass it to the SQL name maker with settings read from the
 * element's document. A typed logical name keeps its own style and skips the masking characters; a
 * conceptual one follows the document. Null elements, titles and documents lead to empty texts or
 * default settings. The only state kept between calls is the per-thread copy of the masking
 * characters.
 */
#include "mcd/element_names.h"

#include <QStringList>

#include <algorithm>
#include <array>
#include <iterator>
#include <type_traits>

#include "common/text_helpers.h"
#include "sql_rules/sql_names.h"
#include "sql_rules/sql_types.h"
#include "model/draw_obj.h"
#include "model/draw_texte.h"
#include "model/un_parametre.h"
#include "model/zizarir_doc.h"

namespace {

const QString kClasseMark = QStringLiteral("[Classe]");
const QString kForeignKeyMark = QStringLiteral("[FK]");

// A "*/" in the user's text would end the comment early and break the script.
QString NeutraliseCommentEnd(QString text)
{
    return text.replace(QStringLiteral("*/"), QStringLiteral("* /"));
}

int LogicalNameStyle(const CZizarirDoc* doc) { return doc ? doc->m_settings.TypologieNomLogique : 0; }
int StripAccents(const CZizarirDoc* doc) { return doc ? doc->m_settings.SuppressionAccents : 0; }

} // namespace

QString MaskingCharacters(const CZizarirDoc* doc)
{
    if (!doc)
        return QString();
    // Asked for each column name: the text is made again only when the setting changed.
    thread_local std::array<char16_t, std::extent_v<decltype(ModelSettings::CaracteresMasquage)>> seen {};
    // The raw characters are the key, not the document: two documents with equal settings share
    // the text, and a changed setting is noticed at the next call. Being per thread, the pair
    // needs no lock.
    thread_local QString text;
    const auto& field = doc->m_settings.CaracteresMasquage;
    if (!std::equal(seen.begin(), seen.end(), std::begin(field))) {
        std::copy(std::begin(field), std::end(field), seen.begin());
        text = doc->m_settings.GetCaracteresMasquage();
    }
    return text;
}

QString RemoveMaskingCharacters(QString name, const QString& masks)
{
    // A masks text longer than two characters has its rest ignored; a shorter one simply ends the
    // loop.
    for (qsizetype i = 0; i < masks.size() && i < 2; ++i)
        name.remove(masks.at(i));
    return name;
}

QString FirstTitleLine(const CDrawObj* element)
{
    const CDrawTexte* title = element ? element->m_pTitre : nullptr;
    return title && !title->lstLignes.isEmpty() ? title->lstLignes.first() : QString();
}

QString FirstTitleLineSqlName(const CDrawObj* element)
{
    const QString line = FirstTitleLine(element);
    if (line.isEmpty())
        return QString();
    // The element can't be null here: a null one gave an empty line above.
    const CZizarirDoc* doc = element->m_pDoc;
    return MakeSqlName(line, 0, StripAccents(doc), 1, MaskingCharacters(doc));
}

QString LogicalTitleOf(const CDrawObj* element, bool sql, bool keepTypedName, SqlNameMemo* memo)
{
    const auto sqlName = [memo](const QString& name, int style, int stripAccents, const QString& masks) {
        return memo ? memo->Make(name, style, stripAccents, 1, masks) : MakeSqlName(name, style, stripAccents, 1, masks);
    };
    const CDrawTexte* title = element ? element->m_pTitre : nullptr;
    if (!title)
        return QString();
    const CZizarirDoc* doc = element->m_pDoc;
    // Blanks alone count as no typed name, but a typed name is handed on untrimmed.
    if (TrimSpaces(title->strNomLogique).isEmpty()) {
        if (title->lstLignes.isEmpty())
            return QString();
        const QString& line = title->lstLignes.first();
        if (!sql)
            return line;
        return sqlName(line, LogicalNameStyle(doc), StripAccents(doc), MaskingCharacters(doc));
    }
    if (!sql || keepTypedName)
        return title->strNomLogique;
    return sqlName(title->strNomLogique, NAMING_AS_CONCEPTUAL, StripAccents(doc), QString());
}

QString AttributeColumnName(CDrawObj* owner, const CUnParametre& attribute, const QString& mask,
                            const QString& role, bool rename)
{
    const CZizarirDoc* doc = owner ? owner->m_pDoc : nullptr;
    QString name;
    bool typedName = false;
    if (rename && !role.isEmpty()) {
        name = role;
    } else {
        // Preset to conceptual; the name counts as typed only when GetNomEffectif sets this to 0.
        int usedConceptual = 1;
        const QString effective = attribute.GetNomEffectif(&usedConceptual);
        typedName = usedConceptual == 0;
        // With mask "[Classe]_[FK]", owner title "CLIENT", effective name "id" and role "chef",
        // the text becomes "CLIENT_id_chef" before it is normalised.
        if (!TrimSpaces(mask).isEmpty()) {
            name = mask;
            if (name.contains(kClasseMark, Qt::CaseInsensitive))
                name.replace(kClasseMark, owner ? owner->GetLogicalTitle(0) : QString(), Qt::CaseInsensitive);
            name.replace(kForeignKeyMark, effective, Qt::CaseInsensitive);
        } else {
            name = effective;
        }
        if (!role.isEmpty())
            name += QLatin1Char('_') + role;
    }
    // The choice covers the whole composed text, mask and role included, not just the attribute's
    // part.
    if (typedName)
        return MakeSqlName(name, NAMING_AS_CONCEPTUAL, StripAccents(doc), 1, QString());
    return MakeSqlName(name, LogicalNameStyle(doc), StripAccents(doc), 1, MaskingCharacters(doc));
}

QString AttributeSqlType(const CZizarirDoc* doc, const CUnParametre& attribute, bool receivedKey)
{
    if (attribute.strNom.isEmpty() || !doc)
        return QString();
    return GetSqlType(attribute, receivedKey ? 1 : 0, doc->m_settings.FormatSGBD, doc->m_sgbdPerso, QString(),
                      QString());
}

QString SqlCommentBlock(const CDrawTexte* comment, int style)
{
    if (!comment || comment->lstLignes.isEmpty())
        return QString();
    // Unknown styles leave here, so the default branch of the switch below sees only COMMENT_ON
    // and COMMENT_XML.
    if (style != COMMENT_BLOCK && style != COMMENT_DASHES && style != COMMENT_ON && style != COMMENT_XML)
        return QString();
    QString result;
    // Stays true until a non-blank line is written, so it also tells whether a block was opened: a
    // comment of blank lines gives an empty text, not a lone end mark.
    bool first = true;
    for (const QString& line : comment->lstLignes) {
        if (TrimSpaces(line).isEmpty())
            continue;
        switch (style) {
        case COMMENT_BLOCK:
            result += (first ? QStringLiteral("/* ") : QStringLiteral("\n     ")) + NeutraliseCommentEnd(line);
            break;
        case COMMENT_DASHES:
            // A dash comment ends with its line, so each line needs its own mark.
            result += (first ? QString() : QStringLiteral("\n")) + QStringLiteral("--") + line;
            break;
        default:
            result += (first ? QString() : QStringLiteral("\r\n")) + line;
            break;
        }
        first = false;
    }
    if (style == COMMENT_BLOCK && !first)
        result += QStringLiteral(" */");
    return result;
}

QString SqlCommentLine(const CUnParametre* attribute, int style)
{
    if (!attribute || attribute->strCommentaire.isEmpty())
        return QString();
    // One line: a carriage return becomes a blank, a line feed goes (before the end of a
    // block comment is looked for, so that no "*/" appears once the line is joined).
    QString comment = attribute->strCommentaire;
    comment.replace(QLatin1Char('\r'), QLatin1Char(' '));
    comment.remove(QLatin1Char('\n'));
    switch (style) {
    case COMMENT_BLOCK:
        comment = QStringLiteral("/* ") + NeutraliseCommentEnd(comment) + QStringLiteral("*/");
        break;
    case COMMENT_DASHES:
        comment = QStringLiteral("--") + comment;
        break;
    case COMMENT_ON:
    case COMMENT_XML:
        // Returned bare: the leading blank added at the end is for the two styles with comment
        // marks.
        return comment;
    default:
        return QString();
    }
    return QLatin1Char(' ') + comment;
}
