#pragma once
// The two About boxes: the program's own picture with clickable zones that open the
// product's web pages (a variant when a newer version exists), and the news picture
// downloaded by the update check, with the zones its link text lists and a box that
// dismisses that picture for good.
#include <QDialog>
#include <QImage>
#include <QList>
#include <QString>

class ProfileService;
class QCheckBox;

// Opens a web address with the desktop's handler: only absolute http and https addresses,
// and mailto ones when `allowMail`; anything else is ignored. False when nothing opened.
bool OpenWebLink(const QString& link, bool allowMail, QWidget* parent);

// The picture of the About box, drawn here (512 x 600 pixels); the texts and buttons of
// the web links are drawn only `withLinks`.
QImage AboutPicture(bool newVersion, bool withLinks = true);

class CAboutDlg : public QDialog {
    Q_OBJECT
public:
    struct Zone {
        QRect rect; // client pixels, bounds included
        QString link;
    };
    // The eight zones in their order, with the pages of the web site `site` (an absolute
    // http or https address); none without a site.
    static QList<Zone> Zones(const QString& site);

    // `site` is the product's web site as configured; without one the box shows no link.
    explicit CAboutDlg(bool nouvelleVersion, QWidget* parent = nullptr, const QString& site = QString());

    const QList<Zone>& Zones() const { return m_zones; }
    // The box shows the variant of a newer version.
    bool NouvelleVersion() const { return m_bNouvelleVersion; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    bool m_bNouvelleVersion;
    bool m_bSurLien = false;
    QList<Zone> m_zones;
    QImage m_picture;
};

class CAboutDlgImage : public QDialog {
    Q_OBJECT
public:
    struct Zone {
        int left = 0, top = 0, right = 0, bottom = 0; // picture pixels, bounds included
        QString link;
    };
    // The zones of a link text: one line each (CR ends a line, LF is ignored), four
    // numbers each followed by ";" and then the link; a line of four zeros gives none.
    static QList<Zone> ParseZones(const QString& linkText);

    CAboutDlgImage(const QString& linkText, const QString& picturePath, QWidget* parent = nullptr);

    // "Ne plus afficher" was ticked.
    bool NePlusAfficher() const { return m_bNePlusAfficher; }
    const QList<Zone>& Zones() const { return m_zones; }
    QCheckBox* NePlusAfficherBox() const { return m_pNePlusAfficher; }
    // The first zone holding the point of the dialog, or -1.
    int ZoneAt(const QPoint& dialogPoint) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    bool m_bNePlusAfficher = false;
    bool m_bSurLien = false;
    QList<Zone> m_zones;
    // The picture's top-left corner in the dialog.
    QPoint m_ptOrigine;
    QImage m_picture;
    QCheckBox* m_pNePlusAfficher;
};

// Runs the news picture box; when the user ticked "Ne plus afficher", however the box was
// closed, remembers `number` in the profile so that the update check skips that picture.
void ShowNewsPicture(const QString& linkText, const QString& picturePath, int number, ProfileService* profile,
                     QWidget* parent);
