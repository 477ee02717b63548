#pragma once
// The program's line text file: one file opened by path in a fixed mode, read line by line
// as 8-bit text, or written as 8-bit text with CR LF line ends. One byte is one character
// (ISO 8859-1) in both directions.
#include <QFile>
#include <QString>

// Modes: no file open, reading, creation (create or truncate, then write).
constexpr int FICHIER_FERME = -1;
constexpr int FICHIER_LECTURE = 0;
constexpr int FICHIER_CREATION = 0x1000;

class CFichier {
public:
    // Opens the file at once. A file that cannot be opened raises nothing: IsOpen() is
    // false and the mode stays FICHIER_FERME.
    CFichier(const QString& path, int mode);
    ~CFichier();

    CFichier(const CFichier&) = delete;
    CFichier& operator=(const CFichier&) = delete;

    bool IsOpen() const { return m_bOuvert; }
    int GetMode() const { return m_nMode; }
    // The line the last successful ReadLine produced.
    const QString& GetLigne() const { return m_strLigne; }
    bool IsAtEnd() const { return m_bFin; }

    // The next line into GetLigne(): it ends at LF, CR is dropped wherever it stands. The
    // last line comes even without a final LF; a file ending with LF gives one more, empty,
    // line. False once the end was reached, or when not reading.
    bool ReadLine();

    // The text followed by CR LF. Nothing is written unless the file was created.
    bool WriteLine(const QString& text);
    // The text as it is, one byte per character. With `normaliser`, a text holding a CR
    // keeps only CR LF pairs as line ends (every other CR and LF is dropped). A character
    // above U+00FF has no 8-bit form: "?" is written in its place.
    bool WriteText(const QString& text, bool normaliser);

    // Closes the file if one is open; false when the last bytes could not be written.
    bool CloseFile();

    // Whether some written character was replaced by "?".
    bool HasReplacedCharacters() const { return m_bRemplacement; }
    // Whether some write (or the close) failed; the reason from GetErrorString().
    bool HasWriteError() const { return m_bErreurEcriture; }
    QString GetErrorString() const { return m_strErreur; }

private:
    bool WriteBytes(const QString& text);

    QFile m_file;
    bool m_bOuvert = false;
    int m_nMode = FICHIER_FERME;
    QString m_strLigne;
    bool m_bFin = false;
    bool m_bRemplacement = false;
    bool m_bErreurEcriture = false;
    QString m_strErreur;
};

// Every occurrence of `search` replaced by `replacement` in one forward pass: inserted text
// is never searched again. An empty `search` leaves the text unchanged.
QString ReplaceAll(const QString& text, const QString& search, const QString& replacement);

// Repairs a text whose UTF-8 bytes were each widened to one character through the Western
// Windows code page ("Ã©" back to "é"). A text that does not decode as UTF-8 that way
// comes back unchanged.
QString Utf8ToText(const QString& text);
