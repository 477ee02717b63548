/*
 * Asks the update server for a short version record, reports what it says about the version, then
 * downloads a news picture with its link text when the record names a new one. The steps are
 * chained through callbacks: Start leads to OnVersion, and that to FetchPicture, with Fetch as the
 * shared downloader that tries alternative file names in turn. Whichever way a run ends, finished
 * is its last signal. A failed link or picture comes too late to change the version signal, which
 * has already gone out.
 */
#include "app/update_check.h"

#include <QDir>
#include <QImage>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSaveFile>
#include <QStringDecoder>

#include <memory>

#include "common/constants.h"
#include "common/number_helpers.h"

namespace {

constexpr qint64 kVersionBytes = 100;
constexpr qint64 kLinkBytes = 500;
constexpr int kTransferTimeoutMs = 30000;

// The bytes up to the first zero byte.
QByteArray UpToZero(const QByteArray& bytes)
{
    const qsizetype zero = bytes.indexOf('\0');
    return zero < 0 ? bytes : bytes.left(zero);
}

// UTF-8 when the bytes are valid UTF-8, otherwise the Western Windows code page.
QString DecodeText(const QByteArray& bytes)
{
    // Stateless makes a sequence left incomplete at the end an error instead of holding it back
    // for a next call, so hasError judges the whole text.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8(bytes);
    if (!utf8.hasError())
        return text;
    QStringDecoder western("windows-1252");
    // The decoder is invalid where Qt has no converter of that name. Latin-1 then stands in and
    // differs only for the bytes 0x80 to 0x9F.
    return western.isValid() ? western(bytes) : QString::fromLatin1(bytes);
}

// Dotted decimal numbers, or nothing.
std::optional<QList<qint64>> VersionNumbers(const QString& tag)
{
    const QString text = tag.trimmed();
    if (text.isEmpty())
        return std::nullopt;
    QList<qint64> numbers;
    for (const QString& part : text.split(QLatin1Char('.'))) {
        bool ok = false;
        const qint64 n = part.toLongLong(&ok);
        // toLongLong also accepts a sign or surrounding spaces. The test on the first character
        // refuses "+4" or " 4", and an empty part, as in "4..1", fails too.
        if (!ok || part.isEmpty() || !part.front().isDigit() || n < 0)
            return std::nullopt;
        numbers.append(n);
    }
    return numbers;
}

} // namespace

// The fields have fixed widths and no separators: "4.100350012" is cut into "4.10", "035" and
// "0012". A record that stops early leaves the remaining fields at their defaults, 20 percent and
// no picture.
VersionRecord ParseVersionRecord(const QByteArray& bytes)
{
    QString rest = QString::fromLatin1(UpToZero(bytes.left(kVersionBytes)));
    VersionRecord record;
    if (rest.size() >= 4) {
        record.version = rest.left(4);
        rest.remove(0, 4);
    } else {
        // Three characters alone are still a version, such as "4.1". Fewer give an empty one,
        // which IsNewerVersion answers with false.
        record.version = rest.size() == 3 ? rest : QString();
        rest.clear();
    }
    if (rest.size() >= 3) {
        record.percentage = TextToInt(rest.left(3));
        rest.remove(0, 3);
    } else {
        // Two characters are accepted as a percentage ending the record; a single one is dropped
        // and the default stays.
        if (rest.size() == 2)
            record.percentage = TextToInt(rest);
        rest.clear();
    }
    if (rest.size() >= 4)
        record.pictureNumber = TextToInt(rest.left(4));
    else if (rest.size() >= 2)
        record.pictureNumber = TextToInt(rest);
    return record;
}

bool IsNewerVersion(const QString& announced, const QString& current)
{
    const auto a = VersionNumbers(announced);
    const auto c = VersionNumbers(current);
    if (!a || !c)
        return false;
    // A missing part counts as zero: "4.1" equals "4.1.0", while "4.1.1" is later than "4.1"
    // because 1 is compared with 0 at the third place.
    for (qsizetype i = 0; i < std::max(a->size(), c->size()); ++i) {
        const qint64 x = i < a->size() ? a->at(i) : 0;
        const qint64 y = i < c->size() ? c->at(i) : 0;
        if (x != y)
            return x > y;
    }
    return false;
}

CUpdateCheck::CUpdateCheck(const QString& server, const QString& pictureFolder, int dismissedPicture, QObject* parent)
    : QObject(parent)
    , m_server(server.trimmed())
    , m_pictureFolder(pictureFolder)
    , m_nDismissed(dismissedPicture)
{
    // File names are appended directly to the address, hence the closing slash. An empty address
    // becomes "/", which has no scheme and is turned away by Start.
    if (!m_server.endsWith(QLatin1Char('/')))
        m_server += QLatin1Char('/');
}

QString CUpdateCheck::PicturePath() const
{
    return QDir(m_pictureFolder).filePath(kPictureName);
}

void CUpdateCheck::Start()
{
    // Only the web: an address of another kind would read local files.
    const QUrl base(m_server);
    if (!base.isValid() || (base.scheme() != QStringLiteral("http") && base.scheme() != QStringLiteral("https"))) {
        // Sent from within Start itself, so a receiver has to be connected before Start is called.
        Q_EMIT finished();
        return;
    }
    // The usage ping: its answer is not looked at.
    QNetworkRequest ping(QUrl(m_server + QStringLiteral("compteur_exe") + BUILD_TAG + QStringLiteral(".php?verif=zizarir")));
    ping.setTransferTimeout(kTransferTimeoutMs);
    ping.setHeader(QNetworkRequest::UserAgentHeader, QStringLiteral("Zizarir - Connection internet"));
    QNetworkReply* reply = m_manager.get(ping);
    connect(reply, &QNetworkReply::finished, reply, &QObject::deleteLater);

    Fetch({QStringLiteral("zizarir.ver")}, kVersionBytes, true,
          [this](const std::optional<QByteArray>& bytes) { OnVersion(bytes); });
}

void CUpdateCheck::OnVersion(const std::optional<QByteArray>& bytes)
{
    if (!bytes) {
        Q_EMIT finished();
        return;
    }
    const VersionRecord record = ParseVersionRecord(*bytes);
    if (IsNewerVersion(record.version.toLower(), VERSION_TAG))
        Q_EMIT newVersion();
    else
        Q_EMIT upToDate(record.percentage);

    const int number = record.pictureNumber;
    // The user dismisses a picture by number, so a picture published under another number is shown
    // again.
    if (number == 0 || number == m_nDismissed) {
        Q_EMIT finished();
        return;
    }
    // Both spellings are tried because a server may tell capitals from small letters. A missing
    // link does not stop the picture, which is then announced with an empty text.
    Fetch({QStringLiteral("zizarir.lien"), QStringLiteral("Zizarir.lien")}, kLinkBytes, true,
          [this, number](const std::optional<QByteArray>& link) {
              const QString text = link ? DecodeText(UpToZero(*link)) : QString();
              FetchPicture({QStringLiteral("zizarir.jpg"), QStringLiteral("Zizarir.jpg")}, number, text);
          });
}

// Takes one name per call instead of handing Fetch the whole list: a success status may still
// carry something that is no picture, such as an error page, and the next name must then be tried.
void CUpdateCheck::FetchPicture(QStringList paths, int number, const QString& link)
{
    if (paths.isEmpty()) {
        Q_EMIT finished();
        return;
    }
    const QString path = paths.takeFirst();
    Fetch({path}, kMaxPictureBytes, false, [this, paths, number, link](const std::optional<QByteArray>& bytes) {
        // Only a picture is kept, written whole or not at all.
        if (bytes && !QImage::fromData(*bytes).isNull() && QDir().mkpath(m_pictureFolder)) {
            // QSaveFile replaces the target at commit. If any step before fails, the previous
            // picture stays as it was.
            QSaveFile file(PicturePath());
            if (file.open(QIODevice::WriteOnly) && file.write(*bytes) == bytes->size() && file.commit()) {
                Q_EMIT newsImage(number, link);
                Q_EMIT finished();
                return;
            }
        }
        FetchPicture(paths, number, link);
    });
}

// Runs one request and, on failure, calls itself with the remaining names, so `done` receives
// either the bytes or, once the list is empty, nothing.
void CUpdateCheck::Fetch(QStringList paths, qint64 limit, bool truncate, Done done)
{
    if (paths.isEmpty()) {
        done(std::nullopt);
        return;
    }
    const QString path = paths.takeFirst();
    QNetworkRequest request(QUrl(m_server + path));
    request.setTransferTimeout(kTransferTimeoutMs);
    request.setHeader(QNetworkRequest::UserAgentHeader, QStringLiteral("Zizarir - Connection internet"));
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    QNetworkReply* reply = m_manager.get(request);

    struct State {
        QByteArray bytes;
        bool enough = false;   // the first `limit` bytes are in: the rest is not needed
        bool tooLarge = false; // more than `limit` bytes where the whole answer is needed
    };
    auto state = std::make_shared<State>();
    const auto take = [reply, state, limit, truncate] {
        // The abort below leads to the finished handler, which calls this again. The flags are set
        // before the abort so that the second call adds nothing.
        if (state->enough || state->tooLarge)
            return;
        // Reads at most one byte past the limit, the one that shows the answer is longer. With a
        // limit of 100 and 60 bytes held, up to 41 are read; exactly 100 in total is not too
        // large.
        state->bytes += reply->read(limit + 1 - state->bytes.size());
        if (state->bytes.size() > limit) {
            if (truncate) {
                state->bytes.truncate(limit);
                state->enough = true;
            } else {
                state->tooLarge = true;
            }
            reply->abort();
        }
    };
    connect(reply, &QNetworkReply::readyRead, this, take);
    connect(reply, &QNetworkReply::metaDataChanged, this, [reply, state, limit, truncate] {
        // Announced too large: not worth waiting for.
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        if (!truncate && length.isValid() && length.toLongLong() > limit) {
            state->tooLarge = true;
            reply->abort();
        }
    });
    connect(reply, &QNetworkReply::finished, this, [this, reply, state, take, paths, limit, truncate, done] {
        reply->deleteLater();
        take();
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        // After a deliberate abort the reply reports an error, so `enough` has to count as success
        // by itself. A reply without an HTTP status gives 0 and is refused below.
        const bool complete = state->enough || reply->error() == QNetworkReply::NoError;
        if (!state->tooLarge && complete && status >= 1 && status <= 299)
            done(state->bytes);
        else
            Fetch(paths, limit, truncate, done);
    });
}
