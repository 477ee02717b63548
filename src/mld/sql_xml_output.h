#pragma once
// Where the SQL writers send the XML elements of the logical-model export. The script and
// the XML are produced in one walk of each table, so that both always describe the same
// columns and keys in the same order. The XML file writer implements it; the writers are
// handed null when no XML export runs.
#include <QString>

class SqlXmlOutput {
public:
    virtual ~SqlXmlOutput() = default;

    // Opens an element inside the innermost open one.
    virtual void StartElement(const QString& name) = 0;
    // The text content of the innermost open element.
    virtual void WriteElement(const QString& text) = 0;
    // Closes the innermost open element; its name is given again.
    virtual void EndElement(const QString& name) = 0;

    // An element holding only a text.
    void WriteTextElement(const QString& name, const QString& text)
    {
        StartElement(name);
        WriteElement(text);
        EndElement(name);
    }
};
