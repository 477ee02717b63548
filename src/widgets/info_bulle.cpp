/*
 * Shows one balloon, shared by all registered controls, in place of Qt's own tooltips. `Create`
 * must come first, as `AddTool` refuses to register anything without a balloon. `AddTool` stores a
 * text per control and installs this object as its event filter; the filter then calls `ShowTip`
 * and `HideTip`. The title is shared: the last one given to `AddTool` appears over every text.
 */
#include "widgets/info_bulle.h"

#include <QApplication>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QStyle>

namespace {

// A pale yellow bubble with a rounded border.
class BalloonWidget : public QWidget {
public:
    explicit BalloonWidget(QWidget* parent)
        : QWidget(parent, Qt::ToolTip | Qt::FramelessWindowHint)
    {
        // Leaves the corners outside the rounded border see-through; the next attribute keeps the
        // active window active when the balloon appears.
        setAttribute(Qt::WA_TranslucentBackground);
        setAttribute(Qt::WA_ShowWithoutActivating);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        // The half-pixel inset centres the one-pixel border on whole pixels: a 20-pixel width is
        // outlined from 0.5 to 19.5.
        path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
        painter.fillPath(path, QColor(255, 255, 225));
        painter.setPen(QColor(118, 118, 118));
        painter.drawPath(path);
    }
};

} // namespace

CInfoBulle::CInfoBulle(QObject* parent)
    : QObject(parent)
{
}

CInfoBulle::~CInfoBulle()
{
    // The balloon is a child of the widget given to `Create`, not of this object, so it has to be
    // deleted here.
    delete m_balloon.data();
}

bool CInfoBulle::Create(QWidget* parent)
{
    if (!parent)
        return false;
    // A second call replaces the balloon, and its labels go with it; texts already registered
    // stay.
    delete m_balloon.data();
    m_parent = parent;
    m_balloon = new BalloonWidget(parent);
    m_balloon->setObjectName(QStringLiteral("infoBulle"));
    auto* grid = new QGridLayout(m_balloon);
    grid->setContentsMargins(10, 8, 10, 8);
    auto* icon = new QLabel(m_balloon);
    icon->setPixmap(parent->style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(16, 16));
    m_titre = new QLabel(m_balloon);
    QFont bold = m_titre->font();
    bold.setBold(true);
    m_titre->setFont(bold);
    m_texte = new QLabel(m_balloon);
    m_texte->setTextFormat(Qt::PlainText);
    grid->addWidget(icon, 0, 0);
    grid->addWidget(m_titre, 0, 1);
    grid->addWidget(m_texte, 1, 0, 1, 2);
    return true;
}

bool CInfoBulle::AddTool(const QString& text, const QString& title, QWidget* control)
{
    // The control must lie under the widget given to `Create`, within the same window.
    if (!m_balloon || !control || !m_parent || !m_parent->isAncestorOf(control))
        return false;
    // Registering a control again only replaces its text, so the destroyed handler is connected
    // once. That handler drops the entry, which would otherwise keep a dangling pointer as its
    // key.
    if (!m_textes.contains(control)) {
        control->installEventFilter(this);
        connect(control, &QObject::destroyed, this, [this, control] { m_textes.remove(control); });
    }
    m_textes.insert(control, text);
    m_strTitre = title;
    m_titre->setText(title);
    return true;
}

bool CInfoBulle::ShowTip(QWidget* control)
{
    const auto it = m_textes.constFind(control);
    if (!m_balloon || it == m_textes.constEnd())
        return false;
    m_titre->setText(m_strTitre);
    m_texte->setText(it.value());
    // Sized after the texts are set. The balloon's top left corner goes to the middle of the
    // control's bottom edge: (40, 20) in a control 80 by 20.
    m_balloon->adjustSize();
    m_balloon->move(control->mapToGlobal(QPoint(control->width() / 2, control->height())));
    m_balloon->show();
    return true;
}

void CInfoBulle::HideTip()
{
    if (m_balloon)
        m_balloon->hide();
}

QString CInfoBulle::ShownTitle() const
{
    // The label keeps its last title after hiding, so visibility decides whether anything counts
    // as shown.
    return m_balloon && m_balloon->isVisible() ? m_titre->text() : QString();
}

QString CInfoBulle::ShownText() const
{
    return m_balloon && m_balloon->isVisible() ? m_texte->text() : QString();
}

bool CInfoBulle::eventFilter(QObject* watched, QEvent* event)
{
    auto* control = qobject_cast<QWidget*>(watched);
    if (control && m_textes.contains(control)) {
        switch (event->type()) {
        case QEvent::ToolTip:
            ShowTip(control);
            // Consuming the event keeps Qt from showing its own tooltip as well.
            return true;
        case QEvent::Leave:
        case QEvent::MouseButtonPress:
        case QEvent::Hide:
            // These events only hide the balloon and go on to the control, so a click still works.
            HideTip();
            break;
        default:
            break;
        }
    }
    return QObject::eventFilter(watched, event);
}
