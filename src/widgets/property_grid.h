#pragma once
// A property grid: collapsible groups of labelled values edited in place (numbers with a
// range, yes/no, choice lists with or without typing, texts, colours with a default, fonts
// with a colour, line styles and arrow sizes). The owner is told of every value the user
// commits; it fills the values back itself.
#include <QColor>
#include <QFont>
#include <QStringList>
#include <QTreeWidget>
#include <QVariant>

#include <array>

#include "platform/gdi_types.h"

enum class PropertyKind { Number, YesNo, List, ListOrText, Text, Colour, Font, LineStyle, ArrowSize };

// What an arrow-size value draws: the head's indent (percent) and, for the sizes 0, 1 and
// 2, the head's length and width.
struct ArrowSample {
    int nForme = 0;
    std::array<int, 3> longueurs{};
    std::array<int, 3> largeurs{};
    bool operator==(const ArrowSample&) const = default;
};

class PropertyGridItem : public QTreeWidgetItem {
public:
    static constexpr int kType = QTreeWidgetItem::UserType + 1;

    PropertyGridItem(PropertyKind kind, const QString& label, const QString& description);

    PropertyKind Kind() const { return m_kind; }
    QString Label() const { return text(0); }
    QString Description() const { return m_description; }

    void SetRange(int minimum, int maximum);
    int Minimum() const { return m_minimum; }
    int Maximum() const { return m_maximum; }

    // A choice is added only when it is not listed yet.
    void AddChoice(const QString& choice);
    void RemoveAllChoices() { m_choices.clear(); }
    const QStringList& Choices() const { return m_choices; }
    // Whether the user may type a text of his own besides the choices.
    bool AllowEdit() const { return m_allowEdit; }
    void SetAllowEdit(bool allow) { m_allowEdit = allow; }

    // The value: an integer for numbers, line styles and colours (-1 is the default colour),
    // a boolean for yes/no, a text for lists, texts and arrow sizes.
    const QVariant& Value() const { return m_value; }
    void SetValue(const QVariant& value);
    int IntValue() const { return m_value.toInt(); }
    bool BoolValue() const { return m_value.toBool(); }
    QString TextValue() const { return m_value.toString(); }

    // The colour that "Par défaut" stands for.
    COLORREF DefaultColour() const { return m_defaultColour; }
    void SetDefaultColour(COLORREF colour) { m_defaultColour = colour; }

    const LOGFONTW& FontValue() const { return m_font; }
    int FontColour() const { return m_fontColour; }
    void SetFontValue(const LOGFONTW& font, int colour);
    // Set while the font's dialog is open: a refill leaves the item alone meanwhile.
    bool DialogOpen() const { return m_dialogOpen; }
    void SetDialogOpen(bool open) { m_dialogOpen = open; }

    const ArrowSample& Arrow() const { return m_arrow; }
    // True when the sample changed (and the item was redrawn).
    bool SetArrow(const ArrowSample& arrow);

    bool IsEnabled() const { return !isDisabled(); }
    void SetEnabled(bool enabled) { setDisabled(!enabled); }

    // The modified mark draws the value in bold.
    bool IsModified() const { return m_modified; }
    void SetModified(bool modified);

    // The text the value column shows (and reads out).
    QString ValueText() const;
    // The font a font value is drawn in, from the grid's font: the item's font with its
    // character height kept to 21 pixels, or the grid's font when the item's font cannot
    // be made (no face name); and its colour, white drawn light grey to stay visible.
    QFont DisplayFont(const QFont& gridFont) const;
    QColor DisplayColour() const;

private:
    void UpdateText();

    PropertyKind m_kind;
    QString m_description;
    int m_minimum = 0;
    int m_maximum = 0;
    QStringList m_choices;
    bool m_allowEdit = false;
    QVariant m_value;
    COLORREF m_defaultColour = 0;
    LOGFONTW m_font;
    int m_fontColour = -1;
    bool m_dialogOpen = false;
    ArrowSample m_arrow;
    bool m_modified = false;
};

class PropertyGrid : public QTreeWidget {
    Q_OBJECT
public:
    explicit PropertyGrid(QWidget* parent = nullptr);

    QTreeWidgetItem* AddGroup(const QString& label);
    void AddItem(QTreeWidgetItem* group, PropertyGridItem* item);
    QList<QTreeWidgetItem*> Groups() const;
    QList<PropertyGridItem*> Items(const QTreeWidgetItem* group) const;
    QList<PropertyGridItem*> AllItems() const;

    // Starts editing the item's value as a click on it does: in place, or in the colour
    // or font dialog.
    void EditValue(PropertyGridItem* item);

    // What an editor does when the user confirms a value: stores it, marks it modified
    // and tells the owner, when it differs from the item's value.
    void CommitValue(PropertyGridItem* item, const QVariant& value);
    void CommitFont(PropertyGridItem* item, const LOGFONTW& font, int colour);
    // A value chosen for the item from outside its editor (a screen reader's choice in its
    // list): an editor open on the item closes without writing, then the value is committed.
    void ChooseValue(PropertyGridItem* item, const QVariant& value);

Q_SIGNALS:
    void propertyChanged(PropertyGridItem* item);
    // The user expanded or collapsed a group.
    void groupExpansionChanged(QTreeWidgetItem* group);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    // Qt's tree names the current and the selected row to a screen reader by their place in
    // a table of rows and columns, which the grid's accessibility does not have (it holds
    // groups, their items and the items' choices): the grid names the current item itself.
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) override;

private:
    friend class PropertyGridDelegate;
    // The names' column takes what its longest name needs, up to a little more than half
    // of the grid; longer names are cut with "…" and read whole in their tooltip.
    void FitNameColumn();
    PropertyGridItem* ItemOf(const QModelIndex& index) const;
};
