#pragma once
// The SQL script complements: texts the generator writes at the start and end of the
// script and before and after each table creation.
#include <QString>
#include <QStringList>

#include <array>

class ComplementsScript {
public:
    enum Index {
        DebutScript = 0, // start of the script
        FinScript = 1,   // end of the script
        AvantTable = 2,  // before each CREATE TABLE, "[nom_table]" replaced
        ApresTable = 3,  // after each CREATE TABLE, "[nom_table]" replaced
        Reserve = 4,     // carried and stored, used by nothing
    };
    static constexpr int kCount = 5;

    // An empty text outside 0..4.
    QString Text(int index) const;
    // Ignored outside 0..4.
    void SetText(int index, const QString& text);

    // The texts as the model file stores them: 0, 1, 4, 2, 3. The first three are read
    // from files of version 19 on, the last two from version 36 on.
    QStringList StoredTexts() const;
    // Takes texts back in stored order; texts beyond those given keep their values, so
    // that a reader of an older file passes only the texts it read.
    void RestoreStoredTexts(const QStringList& texts);

    bool operator==(const ComplementsScript&) const = default;

private:
    std::array<QString, kCount> m_texts;
};

// Every "[nom_table]", in any case, replaced by the table name, in one pass: a name that
// itself holds the keyword is inserted once, never expanded again.
QString ReplaceNomTable(const QString& text, const QString& tableName);
