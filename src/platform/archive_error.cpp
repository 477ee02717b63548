/*
 * Turns an archive failure's kind into French text, fixed once as UTF-8 for what() and rebuilt on
 * demand for the user's sentence.
 */
#include "platform/archive_error.h"

ArchiveError::ArchiveError(Kind kind, const QString& systemReason)
    : m_kind(kind)
    , m_systemReason(systemReason)
{
    // Kept as a member because what() hands out a pointer into it.
    m_what = GetReason().toUtf8();
}

QString ArchiveError::GetReason() const
{
    switch (m_kind) {
    case Kind::EndOfFile:
        return QStringLiteral("fin de fichier inattendue");
    case Kind::BadFormat:
        return QStringLiteral("format de fichier inattendu");
    case Kind::NotAModel:
        return QStringLiteral("ce fichier n'est pas un modèle Zizarir");
    case Kind::WriteFailed:
        break;
    }
    return m_systemReason;
}

QString ArchiveError::FileMessage(const QString& fileName) const
{
    if (m_kind == Kind::WriteFailed)
        return QStringLiteral("Impossible d'enregistrer le fichier « %1 » : %2")
            .arg(fileName, GetReason());
    // Both arguments go in one call, so a "%2" inside the file name stays literal.
    return QStringLiteral("Impossible de lire le fichier « %1 » : %2.").arg(fileName, GetReason());
}

const char* ArchiveError::what() const noexcept
{
    return m_what.constData();
}
