#pragma once
// The generated outputs (textual logical model, SQL script) as plain text plus style runs.
// Writers only append text with a style number; the output panes resolve each number into
// a character format through the style table of model/output_styles.h.
#include <QString>

#include <optional>
#include <vector>

#include "platform/gdi_types.h"

class QTextCursor;
class QTextDocument;
struct ModelSettings;
struct TextStyle;

// The style numbers the writers use; each names a row of kOutputStyles.
namespace OutputStyle {
constexpr int Title = 1;                // table name, " = (" and ");" of a textual MLD line
constexpr int Key = 2;                  // key columns
constexpr int BorrowedKey = 3;          // key groups borrowed from another table
constexpr int ForeignKey = 4;           // foreign-key groups, and ", " before them
constexpr int ForeignKeyUnique = 5;     // foreign-key groups shown in bold: UNIQUE
constexpr int ForeignKeyNotNull = 6;    // foreign-key groups shown in bold: NOT NULL
constexpr int Column = 7;               // other columns, and ", " before them
constexpr int ColumnUnique = 8;         // other columns shown in bold: UNIQUE
constexpr int ColumnNotNull = 9;        // other columns shown in bold: NOT NULL
constexpr int Type = 10;                // type of a plain column
constexpr int TypeBold = 11;            // type of a key, UNIQUE or NOT NULL column
constexpr int Error = 12;               // error messages and the separator before them
constexpr int Warning = 13;             // warning messages, external foreign-key warning
constexpr int WarningSeparator = 14;    // " / " before a warning
constexpr int TableWarning = 15;        // warnings at the end of a textual MLD line
constexpr int Star = 16;                // the "*" of an optional foreign key
constexpr int KeyExternal = 17;         // external-model variant of Key
constexpr int BorrowedKeyExternal = 18; // external-model variant of BorrowedKey
constexpr int ForeignKeyExternal = 19;  // external-model variant of ForeignKey
constexpr int ForeignKeyNotNullExternal = 20; // external-model variant of ForeignKeyNotNull
constexpr int ForeignKeyUniqueExternal = 21;  // external-model variant of ForeignKeyUnique
constexpr int Sql = 22;                 // all SQL text
constexpr int SqlCreate = 23;           // "CREATE TABLE" line and closing ")"
constexpr int SqlError = 24;            // the SQL pane's error message
} // namespace OutputStyle

// A range of characters [start, end) drawn in one style.
struct StyledRun {
    int start = 0;
    int end = 0;
    int style = 0;

    bool operator==(const StyledRun&) const = default;
};

class StyledText {
public:
    // Appends `text` in `style`. It extends the last run when that run has the same style,
    // even across line feeds added in between, so that a script written in one style is a
    // handful of runs; otherwise it starts a new run (an empty one for an empty text).
    void Append(int style, const QString& text);

    // Makes room for `characters` more characters and `runs` more runs at once: a long
    // output grown piece by piece would otherwise be copied each time it outgrows its block.
    void Reserve(qsizetype characters, std::size_t runs);

    // Appends a line feed that no run covers.
    void AppendNewline();

    // Appends another styled text: its runs follow, moved by this text's former length;
    // the last one copied is the one a later Append may extend.
    void Append(const StyledText& other);

    // The characters [from, to) with the parts of the runs over them, moved to start at 0.
    StyledText Mid(int from, int to) const;

    const QString& Text() const { return m_text; }
    const std::vector<StyledRun>& Runs() const { return m_runs; }
    bool IsEmpty() const { return m_text.isEmpty() && m_runs.empty(); }

private:
    void AppendUnits(const QChar* units, qsizetype count);

    QString m_text;
    // In text order, never overlapping; the last one is the one Append may extend.
    std::vector<StyledRun> m_runs;
};

// Formats the characters [start, end) of `document`. Bold, italic, underline and the
// raised position are only ever turned on: a flag that is off leaves the range as it is.
// The face is cut to what a font record holds. No colour leaves the range's colour; white
// is shown black, as the panes have a white background.
void ApplyCharFormat(QTextDocument& document, int start, int end, bool bold, bool italic,
                     bool underline, const QString& face, int heightTwips,
                     std::optional<COLORREF> colour, bool raised);

// The same with a style resolved by GetTextStyle.
void ApplyCharFormat(QTextDocument& document, int start, int end, const TextStyle& style);

// Replaces the document's text with `text` and formats each run with its style resolved
// against the settings. Runs whose style number is not in the table keep the default.
// `zoomPercent` scales the styles' heights (the output panes' zoom).
void SetStyledText(QTextDocument& document, const StyledText& text, const ModelSettings& settings,
                   int zoomPercent = 100);

// Inserts the characters [from, to) of `text` at the cursor, formatted as SetStyledText
// formats them: the part of each run in its style, the rest in the default format.
void InsertStyledText(QTextCursor& cursor, const StyledText& text, int from, int to,
                      const ModelSettings& settings, int zoomPercent = 100);

// The ends two styled texts share: the first `prefix` characters and the last `suffix` ones
// are the same characters in the same styles in both (a style missing from the table counts
// as no style). The two never overlap in either text.
struct StyledTextCommonEnds {
    int prefix = 0;
    int suffix = 0;
};
StyledTextCommonEnds CommonEnds(const StyledText& a, const StyledText& b);

// A part in which two styled texts differ: a's characters [aStart, aEnd) are b's
// [bStart, bEnd).
struct StyledTextChange {
    int aStart = 0;
    int aEnd = 0;
    int bStart = 0;
    int bEnd = 0;

    bool operator==(const StyledTextChange&) const = default;
};

// The parts in which b differs from a, in text order: what lies between their common ends,
// less the long stretches the two share in there (the same characters in the same styles,
// each anchored on a whole line found in both), so that a few changes far apart give a few
// small parts. Empty when the two are the same; nothing when the parts would hold more than
// half of the two texts' characters.
std::optional<std::vector<StyledTextChange>> ChangedParts(const StyledText& a, const StyledText& b);
