/*
 * Generates the program's icon, MIME package and desktop entry, puts them in the user's data
 * folder and starts the tools that refresh the desktop's caches. Repair takes the bytes from the
 * builders and the places from the path methods, and EnsureFile compares, writes and reports what
 * it wrote. Those reports decide which tool is started, so an unforced run that finds the files
 * current writes nothing and starts nothing. The files are tied together by the icon name and the
 * MIME type, which have to change together. WindowIcon draws the same SVG for windows.
 */
#include "app/desktop_integration.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QPixmap>
#include <QProcess>
#include <QSaveFile>
#include <QStandardPaths>

namespace {

void StartIfInstalled(const QString& program, const QStringList& arguments)
{
    // The search goes through PATH and gives an empty string when the tool is absent, which ends
    // the call without an error. The arguments go to the process as a list, with no shell between,
    // so a folder name with spaces needs no quoting.
    const QString path = QStandardPaths::findExecutable(program);
    if (!path.isEmpty())
        QProcess::startDetached(path, arguments);
}

// The program path as one argument of a desktop entry's Exec key: quoted, with the
// characters special inside quotes escaped, then the string escapes of the file format.
QString ExecArgument(const QString& path)
{
    QString quoted;
    for (const QChar c : path) {
        // First layer, for the quotes: a folder "a$b" becomes "a\$b".
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\'))
            quoted += QLatin1Char('\\');
        quoted += c;
    }
    // Second layer, for the file format, which itself reads backslashes: "a\$b" becomes "a\\$b",
    // and a single backslash in the path ends as four. Done before the loop, it would not double
    // the backslashes the loop adds.
    quoted.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    // A lone "%" would start a field code such as "%f"; doubled, it stands for itself.
    quoted.replace(QLatin1Char('%'), QStringLiteral("%%"));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

// True when the file now holds `bytes`, whether it had to be written or not; `written`
// tells which.
bool EnsureFile(const QString& path, const QByteArray& bytes, bool force, bool* written)
{
    *written = false;
    QFile current(path);
    // A missing or unreadable file fails to open and falls through to the writing below, as does
    // one whose bytes differ.
    if (!force && current.open(QIODevice::ReadOnly) && current.readAll() == bytes)
        return true;
    current.close();
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    // The bytes go to a temporary file that takes the place of the old one at commit, so a failed
    // write leaves the old file whole.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        return false;
    *written = true;
    return true;
}

} // namespace

// An empty runner, the default argument, is replaced by StartIfInstalled, so Repair can call
// m_runner without testing it.
DesktopIntegration::DesktopIntegration(QString dataHome, QString executable, Runner runner)
    : m_dataHome(std::move(dataHome))
    , m_executable(std::move(executable))
    , m_runner(runner ? std::move(runner) : Runner(StartIfInstalled))
{
}

QString DesktopIntegration::MimePackagePath() const
{
    // The tool is given the "mime" folder and looks for packages below it, so this path and the
    // argument in Repair go together.
    return QDir(m_dataHome).filePath(QStringLiteral("mime/packages/zizarir.xml"));
}

QString DesktopIntegration::DesktopEntryPath() const
{
    return QDir(m_dataHome).filePath(QStringLiteral("applications/zizarir.desktop"));
}

QString DesktopIntegration::IconPath() const
{
    return QDir(m_dataHome).filePath(QStringLiteral("icons/hicolor/scalable/apps/zizarir.svg"));
}

QByteArray DesktopIntegration::MimePackage()
{
    // The type is spelled out here, while the desktop entry takes it from kMimeType: change both
    // together.
    return QByteArrayLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
        "  <mime-type type=\"application/x-zizarir\">\n"
        "    <comment>Modèle Zizarir</comment>\n"
        "    <icon name=\"zizarir\"/>\n"
        "    <glob pattern=\"*.duz\"/>\n"
        "  </mime-type>\n"
        "</mime-info>\n");
}

QByteArray DesktopIntegration::DesktopEntry() const
{
    // Both values go into one arg call, which fills the two places in a single pass; with chained
    // calls a "%" and digit inside the path could be taken for a place. "%f" has no digit and
    // stays as it is.
    const QString entry = QStringLiteral("[Desktop Entry]\n"
                                         "Type=Application\n"
                                         "Name=Zizarir\n"
                                         "Comment=Modélisation de données Merise et UML\n"
                                         "Exec=%1 %f\n"
                                         "Icon=zizarir\n"
                                         "MimeType=%2;\n"
                                         "Terminal=false\n"
                                         "Categories=Development;Database;\n")
                              .arg(ExecArgument(m_executable), kMimeType);
    return entry.toUtf8();
}

QByteArray DesktopIntegration::Icon()
{
    // Two entities joined through an association, as on a model's sheet.
    return QByteArrayLiteral(
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"64\" height=\"64\" viewBox=\"0 0 64 64\">\n"
        "  <rect x=\"2\" y=\"2\" width=\"60\" height=\"60\" rx=\"10\" fill=\"#1f4e79\"/>\n"
        "  <path d=\"M20 22 L32 40 L44 22\" stroke=\"#ffffff\" stroke-width=\"3\" fill=\"none\"/>\n"
        "  <rect x=\"7\" y=\"9\" width=\"24\" height=\"16\" rx=\"2\" fill=\"#ffffff\"/>\n"
        "  <rect x=\"7\" y=\"9\" width=\"24\" height=\"5\" rx=\"2\" fill=\"#f2b134\"/>\n"
        "  <rect x=\"33\" y=\"9\" width=\"24\" height=\"16\" rx=\"2\" fill=\"#ffffff\"/>\n"
        "  <rect x=\"33\" y=\"9\" width=\"24\" height=\"5\" rx=\"2\" fill=\"#f2b134\"/>\n"
        "  <ellipse cx=\"32\" cy=\"46\" rx=\"14\" ry=\"9\" fill=\"#ffffff\"/>\n"
        "  <ellipse cx=\"32\" cy=\"46\" rx=\"14\" ry=\"9\" fill=\"none\" stroke=\"#f2b134\" stroke-width=\"2\"/>\n"
        "</svg>\n");
}

QIcon DesktopIntegration::WindowIcon()
{
    // Drawn at each size a title bar or a task list asks for, rather than scaled down.
    static const QIcon icon = [] {
        QIcon drawn;
        QByteArray bytes = Icon();
        for (const int side : {16, 24, 32, 48, 64}) {
            // Reading uses up the device, so each size gets its own buffer and reader. Without an
            // SVG image plugin the images are null and the icon stays empty.
            QBuffer buffer(&bytes);
            QImageReader reader(&buffer, "svg");
            reader.setScaledSize(QSize(side, side));
            const QImage image = reader.read();
            if (!image.isNull())
                drawn.addPixmap(QPixmap::fromImage(image));
        }
        return drawn;
    }();
    return icon;
}

// The results of EnsureFile are ignored, so one failed file does not hold back the others. The
// tools run after the writing, since they read the folders as they then stand; a new icon alone
// starts none.
bool DesktopIntegration::Repair(bool force)
{
    bool mimeWritten = false, entryWritten = false, iconWritten = false;
    EnsureFile(IconPath(), Icon(), force, &iconWritten);
    EnsureFile(MimePackagePath(), MimePackage(), force, &mimeWritten);
    EnsureFile(DesktopEntryPath(), DesktopEntry(), force, &entryWritten);
    if (mimeWritten)
        m_runner(QStringLiteral("update-mime-database"), {QDir(m_dataHome).filePath(QStringLiteral("mime"))});
    if (entryWritten)
        m_runner(QStringLiteral("update-desktop-database"),
                 {QDir(m_dataHome).filePath(QStringLiteral("applications"))});
    return mimeWritten || entryWritten || iconWritten;
}
