/*
 * Writes an indented XML document to a file it replaces only on success, or to a device the caller
 * owns. After an Open, WriteDeclaration sets the nesting state, StartElement, WriteElement and
 * EndElement advance it, and Close reports whether everything was written. All output passes
 * through WriteText, which does nothing once Fail has cleared the output pointer, so callers can
 * check for errors at the end.
 */
#include "mld/xml_writer.h"

#include <QSaveFile>

#include "common/text_helpers.h"
#include "mld/export_files.h"

namespace {

const QString kIndent = QStringLiteral("   ");
const QString kLineEnd = QStringLiteral("\r\n");

QString Indent(int depth)
{
    return depth > 0 ? kIndent.repeated(depth) : QString();
}

QString Reference(char32_t codePoint)
{
    return QStringLiteral("&#") + QString::number(codePoint) + QLatin1Char(';');
}

// The characters XML 1.0 allows in a document.
bool IsXmlCharacter(char32_t c)
{
    if (c < 0x20)
        return c == 0x09 || c == 0x0A || c == 0x0D;
    if (c >= 0xD800 && c <= 0xDFFF)
        return false;
    return c != 0xFFFE && c != 0xFFFF;
}

// From 161 up, characters become decimal references, so they don't depend on the declared 8-bit
// encoding: é (233) gives &#233;.
bool NeedsReference(char32_t c)
{
    switch (c) {
    case U'"':
    case U'$':
    case U'&':
    case U'+':
    case U'<':
    case U'>':
        return true;
    default:
        return c >= 161;
    }
}

} // namespace

CWriteXML::CWriteXML() = default;

// An uncommitted save file is discarded when it is destroyed.
CWriteXML::~CWriteXML() = default;

bool CWriteXML::Open(const QString& path)
{
    // QSaveFile leaves an existing file at the path untouched until Close commits.
    m_pFichier = std::make_unique<QSaveFile>(path);
    m_pSortie = nullptr;
    m_bErreur = false;
    m_strErreur.clear();
    if (!m_pFichier->open(QIODevice::WriteOnly)) {
        Fail(m_pFichier->errorString());
        return false;
    }
    m_pSortie = m_pFichier.get();
    return true;
}

bool CWriteXML::Open(QIODevice& device)
{
    m_pFichier.reset();
    m_pSortie = nullptr;
    m_bErreur = false;
    m_strErreur.clear();
    if (!device.isWritable()) {
        Fail(QStringLiteral("Le périphérique n'est pas ouvert en écriture"));
        return false;
    }
    // Only the pointer is kept: the device must outlive the writing.
    m_pSortie = &device;
    return true;
}

void CWriteXML::Fail(const QString& reason)
{
    // The first reason is kept, since later failures may only follow from it.
    if (!m_bErreur)
        m_strErreur = reason;
    m_bErreur = true;
    m_pSortie = nullptr;
}

void CWriteXML::WriteText(const QString& text)
{
    if (!m_pSortie)
        return;
    const QByteArray bytes = ToEightBitText(ToCrLfLineEnds(text));
    if (m_pSortie->write(bytes) != bytes.size())
        Fail(m_pSortie->errorString());
}

void CWriteXML::WriteLine(const QString& text)
{
    WriteText(text + kLineEnd);
}

void CWriteXML::WriteDeclaration()
{
    WriteLine(QStringLiteral("<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>"));
    // Neither Open resets this state, so the declaration must come before the root, which then
    // gets level 0.
    m_nNiveau = -1;
    m_nDernierOuvert = -1;
    m_bTexte = false;
    m_bBaliseOuverte = false;
}

void CWriteXML::StartElement(const QString& name)
{
    // Ends the parent's start tag, or the line of its text; before the root, an empty line.
    if (m_bBaliseOuverte)
        WriteLine(QStringLiteral(">"));
    else if (m_nDernierOuvert == m_nNiveau)
        WriteLine(QString());
    ++m_nNiveau;
    m_nDernierOuvert = m_nNiveau;
    // The start tag stays unfinished until it is known whether content follows: EndElement can
    // still turn it into "/>".
    m_bBaliseOuverte = true;
    m_bTexte = false;
    WriteText(Indent(m_nNiveau) + QLatin1Char('<') + name);
}

void CWriteXML::WriteElement(const QString& text)
{
    if (m_bBaliseOuverte)
        WriteText(QStringLiteral(">"));
    // Set for an empty text too, which therefore gives <a></a> rather than <a/>.
    m_bTexte = true;
    m_bBaliseOuverte = false;
    // A last opened level deeper than the current one means a child was already closed: the text
    // gets its own line, indented like a child.
    if (m_nNiveau < m_nDernierOuvert)
        WriteLine(Indent(m_nNiveau + 1) + Escape(text));
    else
        WriteText(Escape(text));
}

void CWriteXML::EndElement(const QString& name)
{
    // An EndElement with nothing open is ignored, which keeps the level from falling below -1.
    if (m_nNiveau < 0)
        return;
    const QString endTag = QStringLiteral("</") + name + QLatin1Char('>');
    if (m_nNiveau < m_nDernierOuvert)
        WriteLine(Indent(m_nNiveau) + endTag);
    else if (m_bTexte)
        WriteLine(endTag);
    else
        WriteLine(QStringLiteral("/>"));
    m_bTexte = false;
    m_bBaliseOuverte = false;
    --m_nNiveau;
}

bool CWriteXML::Close()
{
    // Taken before the commit or flush; a failure there is caught by the second test of m_bErreur.
    bool ok = m_pSortie != nullptr && !m_bErreur;
    if (m_pFichier) {
        if (ok && !m_pFichier->commit())
            Fail(m_pFichier->errorString());
        else if (!ok)
            m_pFichier->cancelWriting();
        m_pFichier.reset();
    } else if (auto* file = qobject_cast<QFileDevice*>(m_pSortie); ok && file && !file->flush()) {
        Fail(file->errorString());
    }
    ok = ok && !m_bErreur;
    m_pSortie = nullptr;
    return ok;
}

void CWriteXML::Cancel()
{
    if (m_pFichier)
        m_pFichier->cancelWriting();
    m_pFichier.reset();
    m_pSortie = nullptr;
}

QString CWriteXML::Escape(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t c = text.at(i).unicode();
        // A null character ends the text; what follows is dropped.
        if (c == 0)
            break;
        // A surrogate pair becomes one reference, U+1F600 giving &#128512;, while a lone half
        // fails IsXmlCharacter and becomes &#65533;.
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            c = QChar::surrogateToUcs4(text.at(i), text.at(i + 1));
            ++i;
        }
        if (!IsXmlCharacter(c))
            out += Reference(0xFFFD);
        else if (NeedsReference(c))
            out += Reference(c);
        else
            out += QChar(char16_t(c));
    }
    return out;
}
