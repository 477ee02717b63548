#pragma once
// What an Archive throws when a stream cannot be read or written.
#include <QByteArray>
#include <QString>

#include <exception>

class ArchiveError : public std::exception
{
public:
    enum class Kind {
        EndOfFile,   // the stream ends before what it announces
        BadFormat,   // the stream holds something no writer produces (bad tag, class, count)
        NotAModel,   // the file does not even begin as a model does (another kind of file)
        WriteFailed, // the device refused the bytes (disk full, closed device...)
    };

    // `systemReason` is the device's own error text, kept for WriteFailed.
    explicit ArchiveError(Kind kind, const QString& systemReason = {});

    Kind GetKind() const { return m_kind; }

    // "fin de fichier inattendue", "format de fichier inattendu", "ce fichier n'est pas un
    // modèle Zizarir", or the system's reason of a failed write.
    QString GetReason() const;

    // The sentence shown to the user for the file `fileName`:
    // "Impossible de lire le fichier « x » : fin de fichier inattendue." when reading,
    // "Impossible d'enregistrer le fichier « x » : <reason>" when writing failed.
    QString FileMessage(const QString& fileName) const;

    const char* what() const noexcept override;

private:
    Kind m_kind;
    QString m_systemReason;
    QByteArray m_what;
};
