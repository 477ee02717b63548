#pragma once
// The list of the program's list dialogs (attributes of an entity or an association,
// urbanisation views): one row per record, the record's pointer kept as the row's data,
// full-row selection, pictures in cells, texts that do not fit cut with "...", and the
// bold header. It tells its dialog that the user acted on it: `listChanged` after every
// key press, left or right button press and double click (once selection and focus have
// moved), and `listDoubleClicked` right after the `listChanged` of a double click.
#include <QIcon>
#include <QList>
#include <QTreeWidget>

class QFontMetrics;

class CListCtrlZizarir : public QTreeWidget {
    Q_OBJECT
public:
    // Data roles of a cell: the record pointer (column 0) and the picture number (0: none).
    static constexpr int RecordRole = Qt::UserRole + 1;
    static constexpr int PictureRole = Qt::UserRole + 2;
    // Texts are drawn from at most this many characters.
    static constexpr int kMaxCellText = 259;

    explicit CListCtrlZizarir(QWidget* parent = nullptr);

    // The small pictures cells refer to by number: picture n is pictures[n - 1]; picture
    // number 0 means no picture. An empty list: no pictures.
    void SetUp(const QList<QIcon>& pictures = {});
    const QList<QIcon>& Pictures() const { return m_pictures; }

    // A new row at the end showing `texts`, holding `record`.
    QTreeWidgetItem* AddRow(const QStringList& texts, const void* record);
    static void SetCellPicture(QTreeWidgetItem* row, int column, int picture);

    // The record of the selected row; null without one.
    void* GetSelectedData() const;
    // Gives the list the focus and selects the row holding `record`, scrolled into view; a
    // record no row holds only moves the focus, a null record does nothing.
    void SelectByData(const void* record);

    // The text a cell of width `width` shows: the text itself when it fits, else as many
    // of its first characters as fit with "..." after them, at least the first one.
    static QString ElidedText(const QString& text, const QFontMetrics& metrics, int width);

Q_SIGNALS:
    void listChanged();
    void listDoubleClicked();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    QList<QIcon> m_pictures;
};
