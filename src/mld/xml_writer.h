#pragma once
// The XML file of the logical-model export: elements and text only (no attributes, no
// namespaces), indented by three blanks per level, as 8-bit text (declared iso-8859-1)
// with CR LF line ends. An element holding only text is written on one line; one holding
// nothing ends in "/>". Text is escaped with numeric character references, so characters
// beyond Latin-1 survive the 8-bit file and user text is never taken as markup.
//
// The file is written to a temporary file and replaces the target only when Close()
// succeeds; a writer destroyed without Close() leaves the target untouched. Every write is
// checked: once one fails, the writer writes nothing more and Close() answers false.
#include <QString>

#include <memory>

#include "mld/sql_xml_output.h"

class QIODevice;
class QSaveFile;

class CWriteXML : public SqlXmlOutput {
public:
    CWriteXML();
    ~CWriteXML() override;
    CWriteXML(const CWriteXML&) = delete;
    CWriteXML& operator=(const CWriteXML&) = delete;

    // Starts writing the file at `path` (an existing file is replaced on Close()). False
    // when it cannot be created; every later write then does nothing.
    bool Open(const QString& path);
    // Writes into a device opened for writing, which the caller keeps.
    bool Open(QIODevice& device);

    // The declaration line; the next start tag is preceded by one empty line.
    void WriteDeclaration();

    void StartElement(const QString& name) override;
    void WriteElement(const QString& text) override;
    void EndElement(const QString& name) override;

    // Ends the file: commits it over the target. True when every byte was written.
    bool Close();
    // Drops what was written; the target is left as it was.
    void Cancel();

    // A write (or the creation, or the commit) failed; the system's reason.
    bool HasFailed() const { return m_bErreur; }
    const QString& ErrorString() const { return m_strErreur; }

    // The text with "&#N;" for the quotation mark, "$", "&", "+", "<", ">", the characters
    // 161 to 255 and every character above 255 (by code point); a character that XML does
    // not allow (a control other than TAB, LF and CR, a lone surrogate, U+FFFE, U+FFFF)
    // becomes "&#65533;". A NUL ends the text.
    static QString Escape(const QString& text);

private:
    void WriteText(const QString& text);
    void WriteLine(const QString& text);
    void Fail(const QString& reason);

    std::unique_ptr<QSaveFile> m_pFichier; // the file being written, when opened by path
    QIODevice* m_pSortie = nullptr;         // where bytes go; null when nothing can be written
    int m_nNiveau = 0;                      // depth of the innermost open element (root 0)
    int m_nDernierOuvert = 0;               // depth of the last start tag written
    bool m_bTexte = false;                  // text was written in the innermost element
    bool m_bBaliseOuverte = false;          // the last start tag still lacks its ">"
    bool m_bErreur = false;
    QString m_strErreur;
};
