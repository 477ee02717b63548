#pragma once
// Texts shared by the whole program. Comparisons with them are exact and case-sensitive
// unless the reader says otherwise.
#include <QString>

// A label that must not be shown (a hidden role); an equal line is drawn as nothing.
inline const QString TEXT_NE_PAS_AFFICHER = QStringLiteral("nepasafficher");
// Default model-file extension, appended to a chosen name that has none.
inline const QString MODEL_EXTENSION = QStringLiteral(".Duz");
// Prefix of the entity's UML title line and attribute rows.
inline const QString PLUS_PREFIX = QStringLiteral("+ ");
// Prefix of placeholder names of index groups.
inline const QString DUMMY_NAME_PREFIX = QStringLiteral("bidonz");
// Reserved index-group name: the column has no group of its own there.
inline const QString SUPPRESS_MARK = QStringLiteral("suppz");

// The "many" maximum of a cardinality as the model stores it, and as UML shows it.
inline const QString CARDINALITY_MANY = QStringLiteral("n");
inline const QString MULTIPLICITY_MANY = QStringLiteral("*");

inline const QString MSG_ASSOCIATION_ATTRIBUTES = QStringLiteral(
    "Seules les associations générant une table de correspondance peuvent être porteuses de rubriques");

// The program's version as the update check knows it, and the build tag of the usage ping.
inline const QString VERSION_TAG = QStringLiteral("4.1");
inline const QString BUILD_TAG = QStringLiteral("41-64");

// Marker inside the custom profile's type texts: removed with the digits that follow it.
inline const QString TYPE_NUMBER_MARK = QStringLiteral("\\");

// Drawn by a picture element that has no picture yet.
inline const QString TEXT_NO_PICTURE = QStringLiteral("Veuillez sélectionner une image");

// The private clipboard format of copied diagram elements.
inline const QString CLIPBOARD_FORMAT_NAME = QStringLiteral("Zizarir Copier Coller");
inline const QString CLIPBOARD_MIME_TYPE = QStringLiteral("application/x-zizarir-copier-coller");

// Version of the model files this program writes (first int of the settings block).
constexpr int MODEL_FILE_VERSION = 51;
