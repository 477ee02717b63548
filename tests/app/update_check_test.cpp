// The update check against a small web server on the loopback interface: the version
// record, the news picture and its link text, and what is refused.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QNetworkProxy>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>

#include "app/update_check.h"
#include "support/pump_events.h"
#include "support/png_bytes.h"

namespace {

struct Answer {
    int status = 200;
    QByteArray body;
};

// Answers each GET by its path from a table; anything else is a 404. Keeps the paths
// asked for.
class LoopbackServer : public QObject {
public:
    // Looked up when a request arrives, so a test can change an entry between two checks on the
    // same server.
    QHash<QString, Answer> answers;
    QStringList asked;

    LoopbackServer()
    {
        QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
        // With no port given the system picks a free one, which Address() reads back.
        m_server.listen(QHostAddress::LocalHost);
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            // One signal can stand for several waiting connections, so the queue is emptied each
            // time.
            while (QTcpSocket* socket = m_server.nextPendingConnection()) {
                connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
                connect(socket, &QTcpSocket::readyRead, this, [this, socket] { Serve(socket); });
            }
        });
    }
    // The "/maj" part is why the keys in the answer table start with "/maj/".
    QString Address() const { return QStringLiteral("http://127.0.0.1:%1/maj").arg(m_server.serverPort()); }

private:
    void Serve(QTcpSocket* socket)
    {
        // A request may arrive in several pieces. They are gathered per socket until the blank
        // line that ends the headers; until then nothing is answered.
        QByteArray& request = m_requests[socket];
        request += socket->readAll();
        if (!request.contains("\r\n\r\n"))
            return;
        // The request line "GET /maj/zizarir.ver HTTP/1.1" split at spaces has the target at index
        // 1. A query string stays part of it, so it also counts in the lookup.
        const QString path = QString::fromLatin1(request.split(' ').value(1));
        asked.append(path);
        const Answer answer = answers.value(path, Answer{404, "absent"});
        socket->write("HTTP/1.1 " + QByteArray::number(answer.status) + " X\r\nContent-Length: " +
                      QByteArray::number(answer.body.size()) + "\r\nConnection: close\r\n\r\n");
        socket->write(answer.body);
        // Closes only once the pending bytes are sent; the disconnected signal then deletes the
        // socket.
        socket->disconnectFromHost();
        m_requests.remove(socket);
    }

    QTcpServer m_server;
    QHash<QTcpSocket*, QByteArray> m_requests;
};

struct CheckRun {
    QList<QString> events;
    QString link;
};

// Runs one complete check and returns its signals as text, in order of arrival. The handlers are
// connected before Start() because a check can finish inside that call. If the wait fails, the
// test is marked failed but the events gathered so far are still returned.
CheckRun Check(LoopbackServer& server, const QString& folder, int dismissed)
{
    CUpdateCheck check(server.Address(), folder, dismissed);
    CheckRun run;
    QObject::connect(&check, &CUpdateCheck::newVersion, [&] { run.events.append(QStringLiteral("nouvelle")); });
    QObject::connect(&check, &CUpdateCheck::upToDate,
                     [&](int percent) { run.events.append(QStringLiteral("à jour %1").arg(percent)); });
    QObject::connect(&check, &CUpdateCheck::newsImage, [&](int number, const QString& link) {
        run.events.append(QStringLiteral("image %1").arg(number));
        run.link = link;
    });
    bool done = false;
    QObject::connect(&check, &CUpdateCheck::finished, [&] { done = true; });
    check.Start();
    EXPECT_TRUE(PumpUntil([&] { return done; }));
    return run;
}

} // namespace

TEST(UpdateCheck, TheVersionRecordIsReadFieldByField)
{
    // The version takes up to four characters, the percentage the next three and the picture
    // number follows: "4.1 0200012" splits into "4.1 ", "020" and "0012", giving 20 and 12. A
    // missing percentage gives 20, but one that is not a number gives 0. The two-character "4."
    // yields no version. The row with a zero byte is written as two literals so that the digits
    // after it do not join the octal escape, and its length is explicit because the text would
    // otherwise end there.
    const struct {
        QByteArray bytes;
        QString version;
        int percentage, picture;
    } cases[] = {
        {"4.1 0200012", QStringLiteral("4.1 "), 20, 12},
        {"4.1", QStringLiteral("4.1"), 20, 0},
        {"4.1 01", QStringLiteral("4.1 "), 1, 0},
        {"4.", QString(), 20, 0},
        {"4.2 100042suite", QStringLiteral("4.2 "), 100, 42},
        {QByteArray("4.2 050\0" "0012", 12), QStringLiteral("4.2 "), 50, 0},
        {"4.2 abc0007", QStringLiteral("4.2 "), 0, 7},
    };
    for (const auto& c : cases) {
        const VersionRecord r = ParseVersionRecord(c.bytes);
        EXPECT_EQ(r.version, c.version) << c.bytes.constData();
        EXPECT_EQ(r.percentage, c.percentage) << c.bytes.constData();
        EXPECT_EQ(r.pictureNumber, c.picture) << c.bytes.constData();
    }
}

TEST(UpdateCheck, VersionsAreComparedAsNumbers)
{
    // Parts are compared one by one as numbers, so "4.10" is above "4.1" because 10 is above 1. A
    // missing part counts as zero, which makes "4.1.0" equal to "4.1". Trailing spaces do not
    // matter, and text that does not start with a number is never newer.
    const struct {
        const char* announced;
        bool newer;
    } cases[] = {{"4.2", true}, {"4.1 ", false}, {"4.1", false}, {"4.0", false}, {"3.9", false},
                 {"4.10", true}, {"5", true}, {"4.1.0", false}, {"4.1.1", true}, {"v4.2", false}, {"", false}};
    for (const auto& c : cases)
        EXPECT_EQ(IsNewerVersion(QString::fromLatin1(c.announced), QStringLiteral("4.1")), c.newer) << c.announced;
    // Compared as text, "4.10" would sort below "4.9".
    EXPECT_TRUE(IsNewerVersion(QStringLiteral("4.10"), QStringLiteral("4.9")));
}

TEST(UpdateCheck, OnlyANewerVersionIsAnnouncedAndOnce)
{
    QTemporaryDir folder;
    LoopbackServer server;
    // The expected events take 4.1 as the running version. A record without a percentage, even the
    // unreadable "x", still reports up to date with the default 20.
    const struct {
        QByteArray record;
        QStringList events;
    } cases[] = {
        {"4.0 030", {QStringLiteral("à jour 30")}},
        {"4.1 030", {QStringLiteral("à jour 30")}},
        {"4.1", {QStringLiteral("à jour 20")}},
        {"4.2 030", {QStringLiteral("nouvelle")}},
        {"x", {QStringLiteral("à jour 20")}},
    };
    for (const auto& c : cases) {
        server.answers[QStringLiteral("/maj/zizarir.ver")] = {200, c.record};
        // Cleared so that the counter request found below belongs to this run.
        server.asked.clear();
        EXPECT_EQ(Check(server, folder.path(), 0).events, c.events) << c.record.constData();
        EXPECT_TRUE(server.asked.contains(QStringLiteral("/maj/compteur_exe41-64.php?verif=zizarir")));
    }
    // A server that answers with an error announces nothing at all.
    server.answers[QStringLiteral("/maj/zizarir.ver")] = {500, "4.2 030"};
    EXPECT_TRUE(Check(server, folder.path(), 0).events.isEmpty());
}

TEST(UpdateCheck, ANewsPictureIsKeptAndAnnouncedUnlessDismissed)
{
    QTemporaryDir folder;
    const QString picture = QDir(folder.path()).filePath(QStringLiteral("nouvelles/DuzizarErore.jpg"));
    LoopbackServer server;
    server.answers[QStringLiteral("/maj/zizarir.ver")] = {200, "4.1 0200012"};
    // The lower-case name fails, so the link text can only come from the capitalised one.
    server.answers[QStringLiteral("/maj/zizarir.lien")] = {404, ""};
    server.answers[QStringLiteral("/maj/Zizarir.lien")] = {200, "10;20;300;80;https://exemple.org/é\r\n"};
    server.answers[QStringLiteral("/maj/zizarir.jpg")] = {200, PngBytes()};
    // The test does not create this folder; the check has to make it before it can store the
    // picture.
    const QString pictures = QDir(folder.path()).filePath(QStringLiteral("nouvelles"));

    CheckRun run = Check(server, pictures, 0);
    EXPECT_EQ(run.events, (QStringList{QStringLiteral("à jour 20"), QStringLiteral("image 12")}));
    EXPECT_EQ(run.link, QStringLiteral("10;20;300;80;https://exemple.org/é\r\n"));
    QFile file(picture);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), PngBytes());
    // Windows does not delete a file that is still open, and the removal below needs it gone.
    file.close();

    // The picture the user dismissed is not fetched again.
    QFile::remove(picture);
    server.asked.clear();
    // The dismissed number equals the 12 in the record, so only the version result is left.
    run = Check(server, pictures, 12);
    EXPECT_EQ(run.events, QStringList{QStringLiteral("à jour 20")});
    EXPECT_FALSE(server.asked.contains(QStringLiteral("/maj/zizarir.jpg")));
    EXPECT_FALSE(QFile::exists(picture));
}

TEST(UpdateCheck, AnOversizedOrNonPictureDownloadIsIgnored)
{
    QTemporaryDir folder;
    LoopbackServer server;
    server.answers[QStringLiteral("/maj/zizarir.ver")] = {200, "4.1 0200012"};
    // The first body is served under the lower-case picture name, the second under the capitalised
    // one, so neither name offers a usable picture. The oversized body starts with a valid PNG and
    // passes the limit by the length of that PNG, so its size is what rules it out.
    const struct {
        const char* name;
        QByteArray first, second;
    } cases[] = {
        {"not a picture", "<html>pas une image</html>", "GIF89a tronqué"},
        {"oversized", PngBytes() + QByteArray(CUpdateCheck::kMaxPictureBytes, 'x'), QByteArray()},
    };
    for (const auto& c : cases) {
        server.answers[QStringLiteral("/maj/zizarir.jpg")] = {200, c.first};
        server.answers[QStringLiteral("/maj/Zizarir.jpg")] = {200, c.second};
        const CheckRun run = Check(server, folder.path(), 0);
        EXPECT_EQ(run.events, QStringList{QStringLiteral("à jour 20")}) << c.name;
        // An empty folder also shows that no partial download was left behind.
        EXPECT_TRUE(QDir(folder.path()).isEmpty()) << c.name;
    }
    // A server address that is not on the web is not used.
    CUpdateCheck local(QStringLiteral("file:///etc/"), folder.path(), 0);
    QSignalSpy finished(&local, &CUpdateCheck::finished);
    QSignalSpy upToDate(&local, &CUpdateCheck::upToDate);
    local.Start();
    // No events are pumped after Start(), so the check must have finished within the call.
    EXPECT_EQ(finished.size(), 1);
    EXPECT_EQ(upToDate.size(), 0);
}
