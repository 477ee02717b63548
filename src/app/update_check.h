#pragma once
// The update check: at start, one usage ping and the version record of the update server;
// a newer version is announced, otherwise the chance of showing the About box is passed
// on; and when the record names a news picture the user has not dismissed, the picture
// and its link text are downloaded and announced. All of it runs asynchronously and ends
// quietly on any network failure.
#include <QNetworkAccessManager>
#include <QObject>
#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

// The version record: a version tag (3 or 4 characters), the chance in percent that an
// up-to-date program shows its About box, and the number of the news picture (0: none).
struct VersionRecord {
    QString version;
    int percentage = 20;
    int pictureNumber = 0;
};

// Reads the record from the bytes of the version file (at most 100, up to a zero byte).
VersionRecord ParseVersionRecord(const QByteArray& bytes);

// Whether `announced` is a later version than `current`, compared as dotted numbers
// ("4.10" after "4.9"); a tag that is not such a number announces nothing.
bool IsNewerVersion(const QString& announced, const QString& current);

class CUpdateCheck : public QObject {
    Q_OBJECT
public:
    // A larger news picture is not downloaded.
    static constexpr qint64 kMaxPictureBytes = 4 * 1024 * 1024;
    static inline const QString kPictureName = QStringLiteral("DuzizarErore.jpg");

    // `server` is the update server's address (http or https); the news picture is kept
    // in `pictureFolder`; `dismissedPicture` is the number the user asked not to see again.
    CUpdateCheck(const QString& server, const QString& pictureFolder, int dismissedPicture, QObject* parent = nullptr);

    void Start();
    QString PicturePath() const;

Q_SIGNALS:
    void newVersion();
    void upToDate(int percentage);
    // The picture is stored whole at PicturePath() before this is sent.
    void newsImage(int number, const QString& link);
    void finished();

private:
    using Done = std::function<void(std::optional<QByteArray>)>;
    // Gets the first of `paths` that answers with a success status: with `truncate`, its
    // first `limit` bytes; otherwise the whole answer, or a failure when it is larger.
    void Fetch(QStringList paths, qint64 limit, bool truncate, Done done);
    void OnVersion(const std::optional<QByteArray>& bytes);
    void FetchPicture(QStringList paths, int number, const QString& link);

    QString m_server;
    QString m_pictureFolder;
    int m_nDismissed;
    QNetworkAccessManager m_manager;
};
