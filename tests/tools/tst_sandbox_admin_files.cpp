// The sandbox's stored file records and app versions over loopback HTTP: the search filters and pages the
// seeded records, an administrator's upload of any type is listed as a record with its business type and
// details, a deletion by its encoded name, a clean-up preview that changes nothing and a real run that removes
// the unused records, a deleted app version gone from the apps answer, and the buyer refused.
#include "sandbox_test_support.h"

#include "features/admin/operations/file_record_display.h"

#include "porlu/config/app_settings.h"
#include "porlu/config/service_settings.h"

#include <QEventLoop>
#include <QHttpMultiPart>
#include <QImage>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <tuple>

using porlu::api::Json;
using porlu::test::SandboxAnswer;
using porlu::test::SandboxSession;

namespace {

// Collects the object names in the order of the answer, so the callers can check the sorting as
// well as the content. An answer without a "data" object, such as a refusal, gives an empty list;
// a record without a name adds an empty string, so the count still matches.
QStringList objectNames(const Json &answer)
{
    QStringList names;
    if (!answer.contains("data") || !answer["data"].is_object())
        return names;
    for (const Json &record : answer["data"]["content"])
        names.append(QString::fromStdString(record.value("objectName", std::string())));
    return names;
}

} // namespace

// Most requests go through m_session.call. The class has its own network manager for the two that
// do not: the multipart upload, and the fetch of a stored file whose content type has to be read
// from the reply's headers.
class SandboxAdminFilesTest : public QObject
{
    Q_OBJECT

    SandboxSession m_session;
    QString m_admin;
    QString m_buyer;
    QNetworkAccessManager m_nam;

    // An empty token means the administrator, so this helper cannot make an anonymous request; the
    // 401 checks use m_session.call directly.
    SandboxAnswer search(const QByteArray &body, const QString &token = {})
    {
        return m_session.call("POST", u"/api/files/records/search"_qs, body, token.isEmpty() ? m_admin : token);
    }

    // Posts a form with the file and three text fields as the administrator and blocks in a local
    // event loop until the reply is there. isPublic is fixed to false. The file part carries no
    // content type, so the type in the record has to be worked out by the sandbox.
    SandboxAnswer upload(const QByteArray &fileName, const QByteArray &bytes, const QByteArray &businessType,
                         const QByteArray &description)
    {
        auto *form = new QHttpMultiPart(QHttpMultiPart::FormDataType);
        QHttpPart file;
        file.setHeader(QNetworkRequest::ContentDispositionHeader,
                       QByteArray("form-data; name=\"file\"; filename=\"" + fileName + "\""));
        file.setBody(bytes);
        form->append(file);
        for (const auto &[name, value] : QList<std::pair<QByteArray, QByteArray>>{
                 {"businessType", businessType}, {"description", description}, {"isPublic", "false"}}) {
            QHttpPart field;
            field.setHeader(QNetworkRequest::ContentDispositionHeader, QByteArray("form-data; name=\"" + name + "\""));
            field.setBody(value);
            form->append(field);
        }
        QNetworkRequest request(QUrl(m_session.origin() + u"/api/files/upload"_qs));
        request.setRawHeader("Authorization", "Bearer " + m_admin.toLatin1());
        QNetworkReply *reply = m_nam.post(request, form);
        // The form must live as long as the request reads from it. As a child of the reply it is
        // deleted together with it.
        form->setParent(reply);
        QEventLoop loop;
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        // Ends the wait after 10 seconds. There is then no status attribute yet, toInt gives 0,
        // and the caller's status comparison fails where the test would otherwise hang.
        QTimer::singleShot(10000, &loop, &QEventLoop::quit);
        loop.exec();
        SandboxAnswer answer;
        answer.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        answer.body = reply->readAll();
        // The status and body are copied out before this; the reply itself goes once control is
        // back in an event loop.
        reply->deleteLater();
        return answer;
    }

private Q_SLOTS:
    // The tests count on each start bringing back the eight seeded records:
    // aDeletionByItsEncodedName removes one, and the clean-up test after it still expects 8.
    void init()
    {
        QString error;
        QVERIFY2(m_session.start(&error), qPrintable(error));
        m_admin = m_session.signIn("admin");
        m_buyer = m_session.signIn("buyer");
        QVERIFY(!m_admin.isEmpty() && !m_buyer.isEmpty());
    }
    void cleanup() { m_session.stop(); }

    // The total counts all matching records, not those on the page, so both rows with a size of 3
    // expect 8.
    void theSearchFiltersAndPages_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<int>("total");
        QTest::newRow("first page of 3") << QByteArray(R"({"page":0,"size":3})")
                                         << QStringList{u"user/1001/avatar.png"_qs, u"product/5002-1.png"_qs,
                                                        u"product/5001-1.png"_qs}
                                         << 8;
        // Pages count from 0: of 8 records, pages 0 and 1 take 3 each, and page 2 gets the
        // remaining 2.
        QTest::newRow("third page of 3") << QByteArray(R"({"page":2,"size":3})")
                                         << QStringList{u"temp/draft-notes.txt"_qs, u"temp/old-banner.png"_qs} << 8;
        QTest::newRow("business type") << QByteArray(R"({"businessType":"temp","page":0,"size":20})")
                                       << QStringList{u"temp/draft-notes.txt"_qs, u"temp/old-banner.png"_qs} << 2;
        // The filters apply together; a record has to meet both size bounds and the type.
        QTest::newRow("sizes and type") << QByteArray(
            R"({"minSize":100000,"maxSize":300000,"contentType":"application/pdf","page":0,"size":20})")
                                        << QStringList{u"order/SO20279/invoice.pdf"_qs} << 1;
        // The end is written as midnight of the 11th but stands for that whole day.
        QTest::newRow("days, the end day whole")
            << QByteArray(R"({"startTime":"2026-12-10 00:00:00","endTime":"2026-12-11 00:00:00","uploaderId":1002})")
            << QStringList{u"product/5002-1.png"_qs, u"product/5001-1.png"_qs} << 2;
        // A null filter is treated as absent, so the total stays 8. Page 1 with a size of 5 then
        // holds records 6 to 8.
        QTest::newRow("nulls are no filter")
            << QByteArray(R"({"businessType":null,"minSize":null,"page":1,"size":5})")
            << QStringList{u"store/1002-logo.png"_qs, u"temp/draft-notes.txt"_qs, u"temp/old-banner.png"_qs} << 8;
    }
    void theSearchFiltersAndPages()
    {
        QFETCH(QByteArray, body);
        QFETCH(QStringList, names);
        QFETCH(int, total);
        const SandboxAnswer answer = search(body);
        QCOMPARE(answer.status, 200);
        const Json json = answer.json();
        QCOMPARE(objectNames(json), names);
        QCOMPARE(json["data"]["totalElements"].get<int>(), total);
        QCOMPARE(json["success"].get<bool>(), true);
    }

    // Three kinds of bad input, each answered with 400: a page size of 500, a text where a number
    // belongs, and a time that cannot be read.
    void aBadSearchIsRefused()
    {
        QCOMPARE(search(R"({"size":500})").status, 400);
        QCOMPARE(search(R"({"minSize":"big"})").status, 400);
        QCOMPARE(search(R"({"startTime":"yesterday"})").status, 400);
    }

    void anUploadIsListedAsARecord()
    {
        const SandboxAnswer uploaded = upload("notes.txt", "plain words", "system", "Quarterly notes");
        QCOMPARE(uploaded.status, 200);
        const Json json = search(R"({"businessType":"system","page":0,"size":20})").json();
        // The count of 1 holds only while no seeded record has the business type "system".
        QCOMPARE(json["data"]["totalElements"].get<int>(), 1);
        const Json &record = json["data"]["content"][0];
        QCOMPARE(QString::fromStdString(record["originalFilename"].get<std::string>()), u"notes.txt"_qs);
        QCOMPARE(QString::fromStdString(record["description"].get<std::string>()), u"Quarterly notes"_qs);
        QCOMPARE(QString::fromStdString(record["contentType"].get<std::string>()), u"text/plain"_qs);
        QCOMPARE(record["isPublic"].get<bool>(), false);
        // The form names no uploader, so this id has to come from the administrator's session.
        QCOMPARE(record["uploaderId"].get<int>(), 1004);
    }

    void aDeletionByItsEncodedName()
    {
        // The slashes are part of the object name. Encoded as %2F they keep the name in one path
        // segment, and the record is found under its decoded form.
        QCOMPARE(m_session.call("DELETE", u"/api/files/order%2FSO20279%2Finvoice.pdf"_qs, {}, m_admin).status, 200);
        // A size of 20 puts all the records on one page, so a missing name means a deleted record
        // and not one on a later page.
        QVERIFY(!objectNames(search(R"({"page":0,"size":20})").json()).contains(u"order/SO20279/invoice.pdf"_qs));
        const SandboxAnswer again =
            m_session.call("DELETE", u"/api/files/order%2FSO20279%2Finvoice.pdf"_qs, {}, m_admin);
        QCOMPARE(again.status, 404);
        QCOMPARE(again.json()["success"].get<bool>(), false);
    }

    void aStoredFileIsServedWhereTheProgramAsksForIt_data()
    {
        QTest::addColumn<QString>("objectName");
        QTest::addColumn<QString>("contentType");
        QTest::addColumn<QByteArray>("served"); // the answer's type; empty: refused 404
        QTest::newRow("a picture without an address of its own")
            << u"temp/old-banner.png"_qs << u"image/png"_qs << QByteArray("image/png");
        QTest::newRow("a picture with its own address")
            << u"product/5001-1.png"_qs << u"image/png"_qs << QByteArray("image/png");
        QTest::newRow("a document without an address")
            << u"order/SO20279/invoice.pdf"_qs << u"application/pdf"_qs << QByteArray("application/pdf");
        QTest::newRow("no such record") << u"temp/nothing.png"_qs << u"image/png"_qs << QByteArray();
    }

    // The file pages show a record without an address of its own from the file-serving prefix and its name,
    // with the administrator's session, as the program sends it there (a file that is not public needs it).
    void aStoredFileIsServedWhereTheProgramAsksForIt()
    {
        QFETCH(QString, objectName);
        QFETCH(QString, contentType);
        QFETCH(QByteArray, served);
        // The program's own address helpers build on this setting, so it has to point at the
        // running sandbox before an address is made.
        porlu::config::AppSettings::setApiBaseUrl(m_session.origin() + u"/api"_qs);
        porlu::api::FileRecord record;
        record.objectName = objectName;
        record.contentType = contentType;
        // Pictures and other files get their address by different routes, and both must end in the
        // same prefix plus name. If imageUrlFor yields nothing, the empty string fails the
        // comparison below.
        const QString address = contentType.startsWith(u"image/"_qs)
                                    ? porlu::features::admin::imageUrlFor(record).value_or(QString())
                                    : porlu::config::ServiceSettings::fileServingUrl() + objectName;
        QCOMPARE(address, m_session.origin() + u"/api/files/"_qs + objectName);
        // Fetches the address as it stands and returns status, content type and body. It is a
        // lambda because it runs twice, before and after the deletion. A timeout gives status 0.
        const auto fetch = [this, &address] {
            QNetworkRequest request{QUrl(address)};
            request.setRawHeader("Authorization", "Bearer " + m_admin.toLatin1());
            QNetworkReply *reply = m_nam.get(request);
            QEventLoop loop;
            connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
            QTimer::singleShot(10000, &loop, &QEventLoop::quit);
            loop.exec();
            const auto answer =
                std::tuple{reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(),
                           reply->header(QNetworkRequest::ContentTypeHeader).toByteArray(), reply->readAll()};
            reply->deleteLater();
            return answer;
        };
        const auto [status, type, body] = fetch();
        QCOMPARE(status, served.isEmpty() ? 404 : 200);
        // A row without a record ends here, since the deletion below expects 200 and there is
        // nothing to delete.
        if (served.isEmpty())
            return;
        QCOMPARE(type, served);
        QVERIFY(!body.isEmpty());
        // Decoding the bytes shows that a real picture was sent and not just its content type.
        if (served == "image/png")
            QVERIFY(!QImage::fromData(body).isNull());
        // Gone with its record.
        const QString encoded = QString::fromLatin1(QUrl::toPercentEncoding(objectName));
        QCOMPARE(m_session.call("DELETE", u"/api/files/"_qs + encoded, {}, m_admin).status, 200);
        QCOMPARE(std::get<0>(fetch()), 404);
    }

    // The preview reports what a real run would remove, 2 of the 8 records checked, and the count
    // stays at 8. The real run brings it to 6. Without the dryRun flag the request is refused, so
    // neither mode is a silent default.
    void aCleanUpPreviewChangesNothing()
    {
        const SandboxAnswer preview = m_session.call("POST", u"/api/files/auto-clean?dryRun=true"_qs, {}, m_admin);
        QCOMPARE(preview.status, 200);
        const Json data = preview.json()["data"];
        QCOMPARE(data["totalChecked"].get<int>(), 8);
        QCOMPARE(data["deletedRecords"].get<int>(), 2);
        QCOMPARE(data["deletedFileRecords"].size(), size_t(2));
        QCOMPARE(search(R"({"page":0,"size":20})").json()["data"]["totalElements"].get<int>(), 8);
        QCOMPARE(m_session.call("POST", u"/api/files/auto-clean?dryRun=false"_qs, {}, m_admin).status, 200);
        QCOMPARE(search(R"({"page":0,"size":20})").json()["data"]["totalElements"].get<int>(), 6);
        QCOMPARE(m_session.call("POST", u"/api/files/auto-clean"_qs, {}, m_admin).status, 400);
    }

    void aDeletedVersionIsGoneFromTheApps()
    {
        // Asks for the list anew on each call, and without a token, so the apps answer is open to
        // anonymous requests.
        const auto versionIds = [this] {
            QList<qint64> ids;
            for (const Json &version : m_session.call("POST", u"/api/tovin/deployment/apps"_qs).json())
                ids.append(version["id"].get<qint64>());
            return ids;
        };
        // Version 302 must be there first, or its absence after the deletion would prove nothing.
        QVERIFY(versionIds().contains(302));
        QCOMPARE(m_session.call("DELETE", u"/api/tovin/deployment/versions/302"_qs, {}, m_admin).status, 200);
        QVERIFY(!versionIds().contains(302));
        QCOMPARE(m_session.call("DELETE", u"/api/tovin/deployment/versions/302"_qs, {}, m_admin).status, 404);
    }

    // The file and the version named here exist in the seed data, so a refusal cannot be mistaken
    // for a missing target.
    void theBuyerIsRefused_data()
    {
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QString>("path");
        QTest::newRow("search") << QByteArray("POST") << u"/api/files/records/search"_qs;
        QTest::newRow("delete") << QByteArray("DELETE") << u"/api/files/product%2F5001-1.png"_qs;
        QTest::newRow("clean-up") << QByteArray("POST") << u"/api/files/auto-clean?dryRun=false"_qs;
        QTest::newRow("version") << QByteArray("DELETE") << u"/api/tovin/deployment/versions/302"_qs;
    }
    void theBuyerIsRefused()
    {
        QFETCH(QByteArray, method);
        QFETCH(QString, path);
        QCOMPARE(m_session.call(method, path, "{}", m_buyer).status, 403);
        QCOMPARE(m_session.call(method, path, "{}").status, 401);
        // A refusal must also leave the data alone: a deletion that went through would leave 7
        // records here, and a clean-up 6.
        QCOMPARE(search(R"({"page":0,"size":20})").json()["data"]["totalElements"].get<int>(), 8);
    }
};

// The application object is made before the test object, so the network manager member and the
// local event loops have one to work with.
QTEST_MAIN(SandboxAdminFilesTest)
#include "tst_sandbox_admin_files.moc"
