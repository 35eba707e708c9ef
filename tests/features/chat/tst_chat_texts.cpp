// The chat's pure rules: a message's kind from its content, the file-message record, the file-type icons and size
// texts, and what a session row shows of its last message and its time under a fixed clock and zone.
#include "features/chat/domain/chat_message_kind.h"
#include "features/chat/presentation/widgets/chat_session_item.h"

#include "core/ui_kit/kit_theme.h"
#include "core/utils/date_time_formatter.h"

#include "porlu/api/json.h"

#include "app_localizations.h"
#include "localizations_scope.h"

#include <QTest>

using namespace porlu::features::chat;
using porlu::api::ChatSession;
using porlu::api::Json;
using porlu::api::WireDateTime;
using porlu::core::DateTimeFormatter;

// QTest keeps each table cell in a QVariant, so a column type that Qt does not know must be
// declared as a metatype. This has to stand outside any namespace and before the first addColumn
// or QFETCH that uses the type.
Q_DECLARE_METATYPE(ChatMessageType)
Q_DECLARE_METATYPE(porlu::api::ChatSession)

namespace {

// Expected texts are read from the catalogue instead of being written out. They follow the locale
// in force when a _data function runs, which is English from initTestCase on.
const porlu::l10n::AppLocalizations &chatTextsTexts()
{
    return porlu::l10n::catalogue();
}

// An argument left out stays nullopt, which is not the same as empty text or id 0: the previews
// rows cover a missing content and an empty one separately.
ChatSession sessionWith(std::optional<QString> content, std::optional<qint64> latest = std::nullopt,
                        std::optional<qint64> userRead = std::nullopt, std::optional<qint64> partnerRead = std::nullopt)
{
    ChatSession session;
    session.id = u"7_9"_qs;
    session.userId = 7;
    session.partnerId = 9;
    session.latestMessageContent = std::move(content);
    session.latestMessageId = latest;
    session.userReadMessageId = userRead;
    session.partnerReadMessageId = partnerRead;
    return session;
}

// 2026-03-05 09:07 UTC, shown in UTC+8.
const WireDateTime kNow = WireDateTime::fromFields(2026, 3, 5, 9, 7, 0, 0, 0, true);

// The age counts back from kNow, so a negative one gives a later instant: -3600 is 10:07 UTC, used
// by the "in the future" rows.
WireDateTime before(qint64 seconds)
{
    return WireDateTime::fromMillisecondsSinceEpoch(kNow.millisecondsSinceEpoch() - seconds * 1000, true);
}

} // namespace

// QTest pairs each slot with the one named like it plus _data and runs it once per row. A failed
// QCOMPARE returns from that row alone, and cleanup still runs after it.
class ChatTextsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs before the first _data function, so the rows that take words from the catalogue get the
    // English ones.
    void initTestCase() { porlu::l10n::LocalizationsScope::instance().setLocale(u"en"_qs); }

    // Clock and zone are static state that outlives a row. They are given back here and not at the
    // end of times(), because a failed comparison there returns early.
    void cleanup()
    {
        DateTimeFormatter::setClock({});
        DateTimeFormatter::setTimeZone(QTimeZone());
    }

    // A file is a JSON object that has the fileType key. An image is an address that starts with
    // http and has a lower-case picture extension somewhere in it. Whatever fits neither stays
    // text, so nothing is rejected.
    void messageKinds_data()
    {
        QTest::addColumn<QString>("content");
        QTest::addColumn<ChatMessageType>("kind");
        QTest::newRow("empty") << QString() << ChatMessageType::text;
        QTest::newRow("plain text") << u"hello"_qs << ChatMessageType::text;
        QTest::newRow("empty JSON object") << u"{}"_qs << ChatMessageType::text;
        QTest::newRow("JSON without fileType") << u"{\"fileName\":\"a.pdf\"}"_qs << ChatMessageType::text;
        // The key being there decides, not its value: a null fileType still makes a file, while
        // the row above, without the key, is text.
        QTest::newRow("JSON with a null fileType") << u"{\"fileType\":null}"_qs << ChatMessageType::file;
        QTest::newRow("JSON file record")
            << u"{\"fileName\":\"a.pdf\",\"fileType\":\"application/pdf\"}"_qs << ChatMessageType::file;
        QTest::newRow("JSON list") << u"[1,2]"_qs << ChatMessageType::text;
        QTest::newRow("image with a query") << u"https://x.test/a.png?w=200"_qs << ChatMessageType::image;
        // The extension is matched by case here, unlike in isValidImageUrl, where the "capital
        // extension" row is accepted. The two rules must not be merged without changing one of
        // these tables.
        QTest::newRow("upper-case extension") << u"https://x.test/a.PNG"_qs << ChatMessageType::text;
        QTest::newRow("text before http") << u"see https://x.test/a.png"_qs << ChatMessageType::text;
        // The extension need not end the address: ".gifts" contains ".gif" and counts, just as
        // "?w=200" may follow ".png" in the row above.
        QTest::newRow(".gif followed by letters") << u"http://x.test/a.gifts"_qs << ChatMessageType::image;
        QTest::newRow("http without a picture") << u"https://x.test/page"_qs << ChatMessageType::text;
    }
    void messageKinds()
    {
        QFETCH(QString, content);
        QFETCH(ChatMessageType, kind);
        // Comparing the names and not the enum values lets a mismatch be reported in readable
        // words.
        QCOMPARE(toString(messageTypeOf(content)), toString(kind));
        // Ties the two functions together: fileDataOf has a value exactly when the kind is file,
        // so code that saw a file kind can count on having its data.
        QCOMPARE(fileDataOf(content).has_value(), kind == ChatMessageType::file);
    }

    // Reading is lenient: a value of the wrong type is converted or replaced by a default, and no
    // row makes the whole record fail.
    void fileDataReading_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<QString>("name");
        QTest::addColumn<qint64>("size");
        QTest::newRow("size as an integer") << u"{\"fileName\":\"a\",\"fileSize\":2048}"_qs << u"a"_qs << qint64(2048);
        QTest::newRow("size as text") << u"{\"fileName\":\"a\",\"fileSize\":\"2048\"}"_qs << u"a"_qs << qint64(2048);
        // A number written with a fraction is not taken as an integer even when it is whole, so
        // 2048.0 gives 0 and not 2048.
        QTest::newRow("size as 2048.0") << u"{\"fileName\":\"a\",\"fileSize\":2048.0}"_qs << u"a"_qs << qint64(0);
        // The text must be a number as a whole. The leading 2 is not picked out, so the size is 0.
        QTest::newRow("size as 2 KB") << u"{\"fileName\":\"a\",\"fileSize\":\"2 KB\"}"_qs << u"a"_qs << qint64(0);
        // A number is turned into text here, while the session preview refuses such a name and
        // shows the raw content: see its "file name not text" row.
        QTest::newRow("name as a number") << u"{\"fileName\":42}"_qs << u"42"_qs << qint64(0);
        QTest::newRow("nothing") << u"{}"_qs << QString() << qint64(0);
    }
    // Calls fromJson directly because these records have no fileType, and fileDataOf would give no
    // value for them.
    void fileDataReading()
    {
        QFETCH(QString, json);
        QFETCH(QString, name);
        QFETCH(qint64, size);
        const FileMessageData data = FileMessageData::fromJson(porlu::api::parseJson(json));
        QCOMPARE(data.fileName, name);
        QCOMPARE(data.fileSize, size);
        // No row has an address, an id or a thumbnail. The missing address reads as empty text,
        // the two optional members as no value, and toJson depends on that difference.
        QCOMPARE(data.fileUrl, QString());
        QVERIFY(!data.fileId);
        QVERIFY(!data.thumbnailUrl);
    }

    void fileDataRoundTrip_data()
    {
        QTest::addColumn<bool>("optionals");
        QTest::newRow("with id and thumbnail") << true;
        QTest::newRow("without them") << false;
    }
    void fileDataRoundTrip()
    {
        QFETCH(bool, optionals);
        FileMessageData data;
        data.fileName = u"清單.pdf"_qs;
        data.fileUrl = u"https://files.test/1"_qs;
        // Five billion is more than 32 bits can hold (4,294,967,295 at most), so a size narrowed
        // anywhere on the way would come back different.
        data.fileSize = 5'000'000'000LL;
        data.fileType = u"application/pdf"_qs;
        if (optionals) {
            data.fileId = u"f-1"_qs;
            data.thumbnailUrl = u"https://files.test/1.png"_qs;
        }
        const Json written = data.toJson();
        // All six keys are written in both rows: a missing id or thumbnail becomes null and is not
        // left out.
        QCOMPARE(written.size(), std::size_t(6));
        // Sorted keys would put fileId first, so this also checks that the record keeps the order
        // in which it was written.
        QCOMPARE(written.begin().key(), std::string("fileName"));
        // With the optionals set, is_null() must be false, and without them true; the inequality
        // states both cases at once.
        QVERIFY(written.at("fileId").is_null() != optionals);
        QCOMPARE(FileMessageData::fromJson(written), data);
        // The longer way round, as a message travels: the record becomes text, is recognised as a
        // file by its content and is read again. An optional without a value would not equal data.
        QCOMPARE(fileDataOf(QString::fromStdString(porlu::api::dumpJson(written))), data);
    }

    // The type may be a MIME type or a bare extension. It is searched for known parts in a fixed
    // order, so the first part found wins, whatever else the type contains.
    void fileIcons_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("icon");
        // "officedocument" contains "doc", which is looked for before the spreadsheet parts, so
        // this type gets the document icon although a bare "xlsx" gets the table.
        QTest::newRow("spreadsheet MIME: doc comes first")
            << u"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet"_qs << u"description"_qs;
        QTest::newRow("text/plain has no txt") << u"text/plain"_qs << u"insert_drive_file"_qs;
        QTest::newRow("video/mp4") << u"video/mp4"_qs << u"videocam"_qs;
        QTest::newRow("svg image") << u"image/svg+xml"_qs << u"image"_qs;
        QTest::newRow("upper-case PDF") << u"PDF"_qs << u"picture_as_pdf"_qs;
        QTest::newRow("xlsx") << u"xlsx"_qs << u"table_chart"_qs;
        QTest::newRow("pptx") << u"pptx"_qs << u"slideshow"_qs;
        QTest::newRow("txt") << u"txt"_qs << u"text_snippet"_qs;
        QTest::newRow("7z") << u"application/x-7z"_qs << u"archive"_qs;
        QTest::newRow("flac") << u"audio/flac"_qs << u"audiotrack"_qs;
        QTest::newRow("empty") << QString() << u"insert_drive_file"_qs;
    }
    void fileIcons()
    {
        QFETCH(QString, type);
        QFETCH(QString, icon);
        QCOMPARE(fileTypeIconName(type), icon);
        // The picture test and the icon must agree on each row, or a file could carry the picture
        // icon without being treated as one.
        QCOMPARE(isImageFileType(type), icon == u"image");
        // An icon name is plain text, so a misspelt one would compile. Asking the kit catches it,
        // and the message names the icon.
        QVERIFY2(porlu::core::kitIconExists(icon), qPrintable(icon));
    }

    // The unit is chosen from the exact byte count and the number rounded to one decimal
    // afterwards, in steps of 1024: 1536 / 1024 gives "1.5 KB".
    void sizeTexts_data()
    {
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("512") << qint64(512) << u"512 B"_qs;
        QTest::newRow("1023") << qint64(1023) << u"1023 B"_qs;
        QTest::newRow("1024") << qint64(1024) << u"1.0 KB"_qs;
        QTest::newRow("1536") << qint64(1536) << u"1.5 KB"_qs;
        // One byte short of a megabyte is still counted in KB: 1048575 / 1024 is 1023.999, which
        // rounds to 1024.0. The unit is not raised after rounding.
        QTest::newRow("1048575") << qint64(1048575) << u"1024.0 KB"_qs;
        QTest::newRow("1048576") << qint64(1048576) << u"1.0 MB"_qs;
        QTest::newRow("1073741823") << qint64(1073741823) << u"1024.0 MB"_qs;
        QTest::newRow("1073741824") << qint64(1073741824) << u"1.0 GB"_qs;
    }
    void sizeTexts()
    {
        QFETCH(qint64, bytes);
        QFETCH(QString, text);
        QCOMPARE(fileSizeText(bytes), text);
    }

    void displayTexts_data()
    {
        QTest::addColumn<QString>("content");
        QTest::addColumn<QString>("shown");
        // Longer than the 50 characters at which a session preview cuts, to show that
        // displayContentOf does not shorten.
        const QString longText(80, u'x');
        QTest::newRow("text uncut") << longText << longText;
        QTest::newRow("file") << u"{\"fileName\":\"a.pdf\",\"fileType\":\"pdf\"}"_qs << u"📎 a.pdf"_qs;
        // Without a name only the sign and its blank are left. The session preview puts the word
        // for a file there instead.
        QTest::newRow("file of only a null type") << u"{\"fileType\":null}"_qs << u"📎 "_qs;
        QTest::newRow("image") << u"https://x.test/a.jpg"_qs << (u"🖼️ "_qs + chatTextsTexts().image());
    }
    void displayTexts()
    {
        QFETCH(QString, content);
        QFETCH(QString, shown);
        QCOMPARE(displayContentOf(content), shown);
    }

    // A session does not say who wrote its latest message, so that is worked out from the read
    // marks. It is the user's own when its id is above the user's mark, or when the partner's mark
    // has reached it.
    void previews_data()
    {
        QTest::addColumn<ChatSession>("session");
        QTest::addColumn<QString>("preview");
        const QString fifty(50, u'a');
        const QString me = chatTextsTexts().me() + u": "_qs;
        QTest::newRow("none") << sessionWith(std::nullopt) << chatTextsTexts().noMessages();
        QTest::newRow("empty") << sessionWith(QString()) << chatTextsTexts().noMessages();
        QTest::newRow("50 characters whole") << sessionWith(fifty) << fifty;
        // The limit is 50 characters: 50 stay whole, and of 51 the first 50 are kept and three
        // dots added.
        QTest::newRow("51 characters cut") << sessionWith(fifty + u"b"_qs) << fifty + u"..."_qs;
        QTest::newRow("image") << sessionWith(u"http://x.test/a.webp"_qs) << u"🖼️ "_qs + chatTextsTexts().image();
        QTest::newRow("capital PNG is text") << sessionWith(u"http://x.test/a.PNG"_qs) << u"http://x.test/a.PNG"_qs;
        QTest::newRow("file with name") << sessionWith(u"{\"fileType\":\"pdf\",\"fileName\":\"b.pdf\"}"_qs)
                                        << u"📎 b.pdf"_qs;
        QTest::newRow("file without name")
            << sessionWith(u"{\"fileType\":\"pdf\"}"_qs) << u"📎 "_qs + chatTextsTexts().file();
        // A name that is not text makes the preview fall back to the content as it stands. At 31
        // characters it is under the limit and is not cut.
        QTest::newRow("file name not text: plain")
            << sessionWith(u"{\"fileType\":\"pdf\",\"fileName\":7}"_qs) << u"{\"fileType\":\"pdf\",\"fileName\":7}"_qs;
        QTest::newRow("own: past the user's read mark") << sessionWith(u"hi"_qs, 12, 11) << me + u"hi"_qs;
        QTest::newRow("not own: at the user's read mark") << sessionWith(u"hi"_qs, 12, 12) << u"hi"_qs;
        QTest::newRow("own: the partner read it") << sessionWith(u"hi"_qs, 12, std::nullopt, 12) << me + u"hi"_qs;
        // The user has no mark here and the partner's 11 is below the latest id 12, so nothing
        // shows that the message is the user's own.
        QTest::newRow("not own: the partner read less") << sessionWith(u"hi"_qs, 12, std::nullopt, 11) << u"hi"_qs;
        QTest::newRow("not own: no latest id") << sessionWith(u"hi"_qs, std::nullopt, 1, 1) << u"hi"_qs;
        QTest::newRow("own image") << sessionWith(u"https://x.test/a.gif"_qs, 5, 4)
                                   << me + u"🖼️ "_qs + chatTextsTexts().image();
        QTest::newRow("own file") << sessionWith(u"{\"fileType\":\"zip\",\"fileName\":\"z.zip\"}"_qs, 5, 4)
                                  << me + u"📎 z.zip"_qs;
        // The prefix is put on after the cut and does not count towards the 50: of 52 characters,
        // 50 remain behind "Me"-style wording and before the dots.
        QTest::newRow("own, cut") << sessionWith(fifty + u"bc"_qs, 5, 4) << me + fifty + u"..."_qs;
    }
    void previews()
    {
        QFETCH(ChatSession, session);
        QFETCH(QString, preview);
        QCOMPARE(ChatSessionItem::getDisplayMessage(session), preview);
    }

    // As people write them, in each language: a count with its plural form and a blank in English and Thai,
    // the words joined in Chinese; a date after a week.
    void times_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<qint64>("secondsAgo");
        QTest::addColumn<QString>("shown");
        // Thirteen ages in four languages make 52 rows. Ages are rounded down: 59 * 60 + 59
        // seconds is still 59 minutes, and one second short of 8 days is still 7 days.
        const struct {
            const char *name;
            qint64 seconds;
            QString en, th, zh, zhTw;
        } rows[] = {
            {"59 s", 59, u"Just now"_qs, u"เมื่อสักครู่"_qs, u"刚刚"_qs, u"剛剛"_qs},
            {"60 s", 60, u"1 minute ago"_qs, u"1 นาทีที่แล้ว"_qs, u"1分钟前"_qs, u"1分鐘前"_qs},
            {"2 min", 120, u"2 minutes ago"_qs, u"2 นาทีที่แล้ว"_qs, u"2分钟前"_qs, u"2分鐘前"_qs},
            {"59 min", 59 * 60 + 59, u"59 minutes ago"_qs, u"59 นาทีที่แล้ว"_qs, u"59分钟前"_qs, u"59分鐘前"_qs},
            {"1 h", 3600, u"1 hour ago"_qs, u"1 ชั่วโมงที่แล้ว"_qs, u"1小时前"_qs, u"1小時前"_qs},
            {"21 h", 21 * 3600, u"21 hours ago"_qs, u"21 ชั่วโมงที่แล้ว"_qs, u"21小时前"_qs, u"21小時前"_qs},
            {"23 h 59 min", 24 * 3600 - 1, u"23 hours ago"_qs, u"23 ชั่วโมงที่แล้ว"_qs, u"23小时前"_qs, u"23小時前"_qs},
            {"1 day", 24 * 3600, u"1 day ago"_qs, u"1 วันที่แล้ว"_qs, u"1天前"_qs, u"1天前"_qs},
            {"5 days", 5 * 24 * 3600, u"5 days ago"_qs, u"5 วันที่แล้ว"_qs, u"5天前"_qs, u"5天前"_qs},
            {"7 days 23 h", 8 * 24 * 3600 - 1, u"7 days ago"_qs, u"7 วันที่แล้ว"_qs, u"7天前"_qs, u"7天前"_qs},
            // 8 days before 2026-03-05 17:07 in UTC+8.
            {"8 days: the local date", 8 * 24 * 3600, u"Feb 25"_qs, u"25 ก.พ."_qs, u"2月25日"_qs, u"2月25日"_qs},
            // The local date differs from the UTC date: 2026-02-20 23:30 UTC is 21 February in UTC+8.
            {"date in the local zone",
             (kNow.millisecondsSinceEpoch()
              - WireDateTime::fromFields(2026, 2, 20, 23, 30, 0, 0, 0, true).millisecondsSinceEpoch())
                 / 1000,
             u"Feb 21"_qs, u"21 ก.พ."_qs, u"2月21日"_qs, u"2月21日"_qs},
            {"in the future", -3600, u"Just now"_qs, u"เมื่อสักครู่"_qs, u"刚刚"_qs, u"剛剛"_qs},
        };
        // addRow builds the name by format, so each age appears once per language under a name of
        // its own.
        for (const auto &row : rows) {
            QTest::addRow("en %s", row.name) << u"en"_qs << row.seconds << row.en;
            QTest::addRow("th %s", row.name) << u"th"_qs << row.seconds << row.th;
            QTest::addRow("zh %s", row.name) << u"zh"_qs << row.seconds << row.zh;
            QTest::addRow("zh_TW %s", row.name) << u"zh_TW"_qs << row.seconds << row.zhTw;
        }
    }
    void times()
    {
        QFETCH(QString, locale);
        QFETCH(qint64, secondsAgo);
        QFETCH(QString, shown);
        porlu::l10n::LocalizationsScope::instance().setLocale(locale);
        // A fixed offset of 28800 seconds has no summer time and does not depend on the machine,
        // so the expected dates hold anywhere.
        DateTimeFormatter::setTimeZone(QTimeZone(8 * 3600));
        // before() counts from the same kNow, so the age the formatter sees is exactly the row's
        // seconds, however long the test takes.
        DateTimeFormatter::setClock([] { return kNow; });
        QCOMPARE(ChatSessionItem::formatTime(before(secondsAgo)), shown);
        // A local value of the same instant reads the same.
        QCOMPARE(ChatSessionItem::formatTime(before(secondsAgo).toLocal()), shown);
        // cleanup does not touch the locale and initTestCase ran only once, so English is put back
        // here for what follows.
        porlu::l10n::LocalizationsScope::instance().setLocale(u"en");
    }

    // The scheme must be lower-case http or https, but the extension may be in capitals. An
    // address without an extension passes only when its host is a known one.
    void imageAddresses_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("valid");
        QTest::newRow("empty") << QString() << false;
        QTest::newRow("no scheme") << u"x.test/a.png"_qs << false;
        QTest::newRow("upper-case scheme") << u"HTTPS://x.test/a.png"_qs << false;
        QTest::newRow("capital extension") << u"https://x.test/a.PNG"_qs << true;
        QTest::newRow("svg") << u"http://x.test/a.svg"_qs << true;
        QTest::newRow("known host, no extension") << u"https://www.gravatar.com/avatar/abc"_qs << true;
        QTest::newRow("object storage") << u"https://objectstorage.ap.test/p/avatar"_qs << true;
        QTest::newRow("unknown host, no extension") << u"https://x.test/avatar"_qs << false;
    }
    void imageAddresses()
    {
        QFETCH(QString, url);
        QFETCH(bool, valid);
        QCOMPARE(ChatSessionItem::isValidImageUrl(url), valid);
    }
};

// The class is declared in a .cpp file, so its meta-object code has to be included after it, at
// the end of this file.
QTEST_MAIN(ChatTextsTest)
#include "tst_chat_texts.moc"
