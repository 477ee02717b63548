#pragma once
// Balloon tips of a dialog's controls: a rounded bubble with an information mark, a bold
// title and the control's text, shown when the mouse rests on the control. The title
// belongs to the balloon, not to each control: the last one given shows on every tip.
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>

class QLabel;
class QWidget;

class CInfoBulle : public QObject {
    Q_OBJECT
public:
    explicit CInfoBulle(QObject* parent = nullptr);
    ~CInfoBulle() override;

    // Makes the balloon for the controls of `parent`; false without a parent.
    bool Create(QWidget* parent);
    // Gives `control` (a control of the parent) the tip `text`, and the balloon the title
    // `title`. False when the balloon was not made or the control is not the parent's.
    bool AddTool(const QString& text, const QString& title, QWidget* control);

    // Shows the tip of `control` below it, as the mouse resting on it does; false when
    // it has none.
    bool ShowTip(QWidget* control);
    void HideTip();

    // The balloon while it is made (null before Create) and what it shows.
    QWidget* Balloon() const { return m_balloon; }
    QString ShownTitle() const;
    QString ShownText() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> m_parent;
    QPointer<QWidget> m_balloon; // a child of the parent: it may go first
    QLabel* m_titre = nullptr;
    QLabel* m_texte = nullptr;
    QString m_strTitre;
    QHash<QWidget*, QString> m_textes;
};
