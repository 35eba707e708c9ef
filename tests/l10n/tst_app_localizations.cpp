// The message catalogue: locale resolution, the fallbacks between locale classes, given texts, and rules
// that hold across the data (every text present, placeholders, digest keys and their readable accessors, the
// generator's naming of them, the texts the two Chinese
// catalogues share or keep apart, each catalogue's script, punctuation and words, texts pages map back to
// values, the glossary's barred forms, Thai numbers set apart from words). The Chinese rules are data in
// message_rules.json next to this file; the texts kept as given although they step outside those rules are
// listed in verbatim_keys.json beside the catalogue, and their texts in kept_texts.json here.
#include "app_localizations.h"
#include "localizations_scope.h"
#include "message_format.h"
#include "test_paths.h"

#include <algorithm>

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using namespace porlu::l10n;

namespace {

// Takes a file name in the folder that PORLU_L10N_DIR names and gives its top-level JSON object. A
// file that cannot be opened, that does not parse or that holds an array gives an empty object
// instead of an error, so a test that walks the result checks its size first, as
// taiwanTextsOnlyWhereTheyDiffer does with its 3000.
QJsonObject readData(const QString &name)
{
    QFile f(qEnvironmentVariable("PORLU_L10N_DIR") + QLatin1Char('/') + name);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(f.readAll()).object();
}

// Takes a full path and returns the whole document, since the files differ at the top:
// confirmed_txt_keys.json is an array, while message_rules.json, verbatim_keys.json and
// kept_texts.json are objects. A failed open gives a null document, whose array() and object() are
// both empty.
QJsonDocument readDocument(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(f.readAll());
}

// The rules are parsed at the first call and kept for the rest of the run, so the reference stays
// valid for callers that hold it and the many data functions do not read the file again.
const QJsonObject &rules()
{
    static const QJsonObject r =
        readDocument(porlu::test::folderFromEnvironment("PORLU_L10N_TEST_DIR") + QStringLiteral("/message_rules.json"))
            .object();
    return r;
}

// A name the rules do not hold gives an empty list, the same as a rule with no keys. The data
// functions built on these lists therefore check a least count before adding rows, so that a
// renamed rule shows up as a failure and not as a test without work.
QStringList ruleKeys(const char *name)
{
    QStringList out;
    for (const auto &v : rules().value(QLatin1String(name)).toArray())
        out.append(v.toString());
    return out;
}

// The keys whose prefix puts them among the shared Chinese texts.
QStringList sharedByPrefix()
{
    const QStringList prefixes = ruleKeys("sharedChinesePrefixes");
    const QStringList exceptions = ruleKeys("sharedChinesePrefixExceptions");
    QStringList out;
    for (int i = 0; i < AppLocalizations::messageCount; ++i) {
        const QString key = AppLocalizations::keyAt(i).toString();
        // An exception is compared as a whole key, not as a prefix, and is taken out before any
        // prefix is tried. A key that stands here can still be shared, but then it has to be
        // listed by itself under sharedChinese.
        if (exceptions.contains(key))
            continue;
        // The loop goes on after a match, so a key that begins with two of the prefixes is added
        // twice: with prefixes "ab" and "abc" the key "abcX" appears two times. Lookups with
        // contains() do not mind, but a caller that makes one test row per key removes the
        // duplicates first.
        for (const QString &prefix : prefixes)
            if (key.startsWith(prefix))
                out.append(key);
    }
    return out;
}

// The keys come back in the order of the file, neither sorted nor made unique, because
// confirmedTxtKeysAreComplete compares this very list with a sorted copy of itself. Tidying the
// list here would take that check its meaning.
QStringList confirmedTxtKeys()
{
    QStringList out;
    const auto doc = readDocument(qEnvironmentVariable("PORLU_L10N_DIR") + QStringLiteral("/confirmed_txt_keys.json"));
    for (const auto &v : doc.array())
        out.append(v.toString());
    return out;
}

// The keys whose text, as the locale shows it, is kept exactly as given even where it breaks a rule below.
QStringList keptAsGiven(const char *locale)
{
    QStringList out;
    // The file is read anew at each call. Callers fetch the list once before they loop over the
    // messages, and isOwnText keeps one list per locale, since a read for each of some thousand
    // keys would make the tests crawl.
    const auto doc = readDocument(qEnvironmentVariable("PORLU_L10N_DIR") + QStringLiteral("/verbatim_keys.json"));
    for (const auto &v : doc.object().value(QLatin1String(locale)).toArray())
        out.append(v.toString());
    return out;
}

// The glossary beside the catalogue: the domain's words per language and the forms the program's own texts
// do not use.
const QJsonObject &glossary()
{
    // Read once and shared by the lookups below, which are called for each message of a catalogue.
    // A reference into a function's static object also spares a copy of the object at each of
    // those calls.
    static const QJsonObject g = readData(QStringLiteral("glossary.json"));
    return g;
}

// The barred forms of the glossary that a text of the locale holds; a form inside one of its except words
// does not count.
QStringList barredFormsIn(const QString &locale, const QString &text)
{
    QStringList found;
    // The forms are reported in the order of the glossary's entries, not in the order they stand
    // in the text, and each entry adds its form at most once however often the text holds it.
    // Tests that compare the whole list depend on both.
    for (const auto &v : glossary().value(QStringLiteral("forbidden")).toObject().value(locale).toArray()) {
        const QJsonObject entry = v.toObject();
        // Each entry starts again from the full text, because the except words of one form must
        // not hide another form. If 合併 is an except word of 併, then 合併訂單 is cut to 訂單 and passes,
        // while 提交併公開後合併 is cut to 提交併公開後, where the slip 併 is still found.
        QString rest = text;
        for (const auto &allowed : entry.value(QStringLiteral("except")).toArray())
            rest.remove(allowed.toString());
        const QString form = entry.value(QStringLiteral("form")).toString();
        if (rest.contains(form))
            found.append(form);
    }
    return found;
}

// The other words that a text of the locale names a glossary term by, where the glossary gives the term one
// word: each as "other→word". The term's own word is taken out first, so an other word inside it does not count.
QStringList otherWordsIn(const QString &locale, const QString &text)
{
    QStringList found;
    for (const auto &v : glossary().value(QStringLiteral("terms")).toArray()) {
        const QJsonObject term = v.toObject();
        const QJsonArray others = term.value(QStringLiteral("others")).toObject().value(locale).toArray();
        // A term without other words for this locale has nothing to report. The skip also keeps
        // locales apart: a word that only Taiwan replaces by another is no finding in a mainland
        // text.
        if (others.isEmpty())
            continue;
        const QString word = term.value(locale).toString();
        QString rest = text;
        // Without this step the right word would accuse itself, since a short other word may be
        // part of it. With 應用程式 as the word and 應用 as the other one, 安裝應用程式 is cut to 安裝 and
        // passes, while 清除應用快取 stays whole and gives 應用→應用程式.
        rest.remove(word);
        for (const auto &other : others)
            if (rest.contains(other.toString()))
                found.append(other.toString() + QChar(0x2192) + word);
    }
    return found;
}

// A line of code that joins a catalogue text and a number with `+`, so that no catalogue text with an argument,
// and none of its spacing rules, stands between them. A line that says, or follows a comment line that says,
// it is "not shown in Thai"
// is let off.
bool joinsALabelToANumber(QStringView line)
{
    // A catalogue text in code is recognised by the usual names of its holder (l10n, l, loc or
    // catalogue()), then a dot or arrow, then a method called with empty parentheses. A method
    // that takes an argument does not match, and that is the point: demandOffersCount(count)
    // already lets the catalogue place the number.
    static const QRegularExpression accessor(
        QStringLiteral("\\b(?:l10n|l|loc|catalogue\\(\\))(?:\\.|->)[a-z][A-Za-z0-9]*\\(\\)"));
    // The ways code turns a number into text: QString::number, a toString on a QLocale, and
    // functions whose names begin with formatAmount, formatNumber or formatCount. The pattern ends
    // at the opening parenthesis, so what is being formatted plays no part.
    static const QRegularExpression number(QStringLiteral(
        "(?:QString::number|QLocale\\b[^;+]*\\.toString|\\bformat(?:Amount|Number|Count)[A-Za-z]*)\\s*\\("));
    static const QRegularExpression accessorThenNumber(accessor.pattern() + QStringLiteral("\\s*\\+\\s*") +
                                                        number.pattern());
    // For the number first, the pattern has to step over the call's own arguments up to a closing
    // parenthesis before the plus sign. It takes as little as it can and does not cross a
    // semicolon, so a number in one statement is not tied to a label in the next one on the same
    // line.
    static const QRegularExpression numberThenAccessor(number.pattern() +
                                                        QStringLiteral("[^;]*?\\)\\s*\\+\\s*") +
                                                        accessor.pattern());
    // This looks at the line alone. The marker on the comment line before it is the caller's part,
    // in codeJoinsNoLabelToANumber, because only the caller has the neighbouring lines at hand.
    if (line.contains(u"not shown in Thai"))
        return false;
    const QString text = line.toString();
    return accessorThenNumber.match(text).hasMatch() || numberThenAccessor.match(text).hasMatch();
}

// A placeholder or a digit written against a Thai letter, with no blank between.
bool gluesANumberToAThaiWord(QStringView text)
{
    // The range U+0E01 to U+0E4F holds the Thai consonants together with the vowel signs and tone
    // marks, so a word that ends in a mark counts as a word too. The two halves cover a number
    // before a letter and a number after one. A colon, a parenthesis or a blank between them is
    // enough to pass.
    static const QRegularExpression glued(
        QStringLiteral("(\\{[0-9]+\\}|[0-9])[\\x{0E01}-\\x{0E4F}]|[\\x{0E01}-\\x{0E4F}](\\{[0-9]+\\}|[0-9])"));
    return glued.match(text).hasMatch();
}

// Whether the locale's text of the key is the program's own translation, held to the glossary: not kept as
// given, not the text a confirmed digest key was made from (which the Taiwan catalogue shows too unless it
// has its own), and for Simplified Chinese not one of the texts both catalogues share in Traditional
// characters (those are held to the Taiwan forms).
bool isOwnText(const QString &locale, const QString &key)
{
    // These lists are loaded at the first call and stay for the run, because the function is asked
    // for each key of each locale under test. They hold what the data files said at that moment; a
    // test that changed the files later would not be seen here.
    static const QJsonObject taiwanOwn = readData(QStringLiteral("messages.zh_TW.json"));
    static const QStringList confirmed = confirmedTxtKeys();
    static const QStringList shared = ruleKeys("sharedChinese") + sharedByPrefix();
    static QHash<QString, QStringList> kept;
    // The kept list depends on the locale, so it is loaded when a locale is first asked for. The
    // three locales the rules are run for, th, zh and zh_TW, end up with one entry each.
    if (!kept.contains(locale))
        kept.insert(locale, keptAsGiven(qPrintable(locale)));
    if (kept.value(locale).contains(key))
        return false;
    // For Taiwan a confirmed digest key counts only when messages.zh_TW.json has an entry for it.
    // Without one the user sees the Simplified catalogue's text, whose wording is fixed by its
    // digest, so no glossary rule could ask for a change there.
    if (locale == u"zh_TW")
        return !(confirmed.contains(key) && !taiwanOwn.contains(key));
    // A shared text is left out here even though it comes from the Simplified catalogue, as its
    // characters are Traditional ones. ownTextsNameTermsByTheGlossarysWord adds these texts back
    // for its own check, so a change here moves the set that test reads as well.
    if (locale == u"zh")
        return !confirmed.contains(key) && !shared.contains(key);
    // Thai gets here after the kept list alone, so a Thai text under a digest key is held to the
    // rules: the digest was made from the Chinese text and says nothing about the Thai one.
    return true;
}

// Common characters that the two Chinese scripts write apart, as (Simplified, Traditional) pairs. The
// rules' character lists hold every such character the catalogue uses today; these keep guarding the
// common ones a new text may bring. The table stays partial on purpose: a full one runs to thousands of
// pairs, most of which no shop text ever meets.
constexpr char16_t kScriptPairs[][2] = {
    {u'订', u'訂'}, {u'载', u'載'}, {u'这', u'這'}, {u'为', u'為'}, {u'说', u'說'}, {u'实', u'實'}, {u'现', u'現'},
    {u'运', u'運'}, {u'营', u'營'}, {u'级', u'級'}, {u'输', u'輸'}, {u'赢', u'贏'}, {u'单', u'單'}, {u'价', u'價'},
    {u'货', u'貨'}, {u'买', u'買'}, {u'卖', u'賣'}, {u'发', u'發'}, {u'开', u'開'}, {u'关', u'關'}, {u'门', u'門'},
    {u'员', u'員'}, {u'时', u'時'}, {u'间', u'間'}, {u'电', u'電'}, {u'话', u'話'}, {u'讯', u'訊'}, {u'号', u'號'},
    {u'务', u'務'}, {u'户', u'戶'}, {u'帐', u'帳'}, {u'钱', u'錢'}, {u'银', u'銀'}, {u'费', u'費'}, {u'优', u'優'},
    {u'码', u'碼'}, {u'网', u'網'}, {u'页', u'頁'}, {u'图', u'圖'}, {u'东', u'東'}, {u'乐', u'樂'}, {u'馆', u'館'},
    {u'层', u'層'}, {u'厅', u'廳'}, {u'确', u'確'}, {u'认', u'認'}, {u'仅', u'僅'}, {u'让', u'讓'}, {u'还', u'還'}};

// Joins one column of the table into a string that is used as a set of characters. Side 0 is the
// Simplified one and begins 订载这, side 1 the Traditional one and begins 訂載這; no other index is
// valid, since each pair holds two characters.
QString scriptPairSide(int side)
{
    QString out;
    for (const auto &pair : kScriptPairs)
        out.append(QChar(pair[side]));
    return out;
}

// A digest key is exactly 13 characters: "txt" and ten lower-case hexadecimal digits, such as
// txt82feed51ff. Both ends are anchored, so a readable key that happens to begin with "txt" is not
// taken for one.
bool isDigestKey(QStringView key)
{
    static const QRegularExpression pattern(QStringLiteral("^txt[0-9a-f]{10}$"));
    return pattern.match(key).hasMatch();
}

// The key holds the first ten hexadecimal digits, that is the first 5 of the 32 bytes, of the
// SHA-256 of the text in UTF-8. Blanks, line breaks and the width of punctuation all count, so
// even a colon swapped for its full-width form leads to another key.
QString digestKeyOf(const QString &text)
{
    return QLatin1String("txt")
           + QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha256).toHex().left(10));
}

// Texts kept exactly as given, per locale. For zh_TW the text is what a Taiwan user sees: the Taiwan
// catalogue's own text, or the Simplified one it falls back to.
struct KeptText {
    // Keys and locale names are plain ASCII and are read with fromLatin1, while the text is UTF-8
    // and is read with fromUtf8. Mixing the two up would garble each Thai and Chinese text.
    const char *key;
    const char *locale;
    const char *text;
};

// One row pins one key in one locale, and the pair is also the name of the test row, so a pair
// should stand here once. A key may be listed for some locales only: adminPageProducts is pinned
// for zh_TW alone, and its other languages are free to change as far as this table goes.
constexpr KeptText kTextsKeptAsGiven[] = {
    {"adminColdWalletCreatedAt", "zh_TW", "創建時間"},
    {"adminColdWalletSuspended", "zh_TW", "暫停"},
    {"adminFileCleanupSemantics", "zh_TW", "清理未使用文件"},
    {"adminNavSlotBetRecords", "zh", "Slot 投注記錄"},
    {"adminNavSlotBetRecords", "zh_TW", "Slot 投注記錄"},
    {"adminNavSlotPaytableConfig", "zh", "Slot 賠率設定"},
    {"adminNavSlotPaytableConfig", "zh_TW", "Slot 賠率設定"},
    {"adminNavSlotRevenue", "zh", "Slot 收益統計"},
    {"adminNavSlotRevenue", "zh_TW", "Slot 收益統計"},
    {"adminPageBettingMarkets", "zh_TW", "投注市場管理"},
    {"adminPageBettingRecords", "zh_TW", "投注記錄管理"},
    {"adminPageCustomerIssues", "zh_TW", "客戶問題管理"},
    {"adminPageExchangeRate", "zh_TW", "匯率範圍管理"},
    {"adminPageInterestRecords", "zh_TW", "收益發放記錄"},
    {"adminPageProducts", "zh_TW", "產品管理"},
    {"adminPageStaking", "zh_TW", "質押訂單管理"},
    {"adminStakeDateRangeHint", "zh_TW", "請選擇日期區間"},
    {"adminStakeEarnedRewards", "zh_TW", "累計收益"},
    {"adminStakeLoadApiError", "zh_TW", "API 調用失敗，請檢查網路連線"},
    {"adminStakeLoadFailed", "zh_TW", "載入質押訂單列表失敗"},
    {"adminStakeLoadFormatError", "zh_TW", "資料格式錯誤，請聯繫技術支援"},
    {"adminStakeLoadServerError", "zh_TW", "伺服器內部錯誤，請稍後重試"},
    {"answerCall", "zh", "接听"},
    {"answerCall", "zh_TW", "接聽"},
    {"authRelogin", "th", "ลงชื่อเข้าใช้อีกครั้ง"},
    {"authRelogin", "zh", "重新登录"},
    {"authRelogin", "zh_TW", "重新登入"},
    {"authSessionExpiredMessage", "th", "เซสชันของคุณหมดอายุแล้ว โปรดลงชื่อเข้าใช้อีกครั้งเพื่อปกป้องบัญชีของคุณ"},
    {"authSessionExpiredMessage", "zh", "您的登录会话已过期，为了保护您的账户安全，请重新登录。"},
    {"authSessionExpiredMessage", "zh_TW", "您的登入會話已過期，為了保護您的帳戶安全，請重新登入。"},
    {"authSessionExpiredTitle", "th", "เซสชั่นหมดอายุแล้ว"},
    {"authSessionExpiredTitle", "zh", "登录已过期"},
    {"authSessionExpiredTitle", "zh_TW", "登入已過期"},
    {"bettingStatusLost", "zh_TW", "已輸"},
    {"bettingStatusWon", "zh_TW", "已贏"},
    {"buyerNextStepReturnRejectedTitle", "zh", "退货被拒绝"},
    {"buyerNextStepReturnRejectedTitle", "zh_TW", "退貨被拒絕"},
    {"categoryBaby", "zh_TW", "嬰兒用品"},
    {"changeStatusAction", "th", "เปลี่ยนสถานะ"},
    {"changeStatusAction", "zh", "修改状态"},
    {"changeStatusAction", "zh_TW", "修改狀態"},
    {"coldWalletMaintenance", "th", "การบำรุงรักษา"},
    {"coldWalletMaintenance", "zh", "維護中"},
    {"coldWalletMaintenance", "zh_TW", "維護中"},
    {"earnings", "zh_TW", "收入"},
    {"enabled", "zh", "激活"},
    {"enabled", "zh_TW", "激活"},
    {"finished", "zh_TW", "已完成"},
    {"hangUp", "th", "วางสาย"},
    {"hangUp", "zh", "挂断"},
    {"hangUp", "zh_TW", "掛斷"},
    {"homePageBuyer", "zh", "买家首页"},
    {"homePageBuyer", "zh_TW", "買家首頁"},
    {"homePageDeliveryer", "zh", "配送员首页"},
    {"homePageDeliveryer", "zh_TW", "外送員首頁"},
    {"orderDelivered", "th", "จัดส่งแล้ว"},
    {"orderDelivered", "zh", "已送达"},
    {"orderDelivered", "zh_TW", "已送達"},
    {"orderRefundRequested", "th", "ร้องขอการส่งคืน"},
    {"orderRefundRequested", "zh", "退货申请中"},
    {"orderRefundRequested", "zh_TW", "退貨申請中"},
    {"orderStatusDeliveryAssigned", "th", "จัดส่งที่ได้รับมอบหมาย"},
    {"orderStatusDeliveryAssigned", "zh", "已指派配送员/物流"},
    {"orderStatusDeliveryAssigned", "zh_TW", "已指派配送員/物流"},
    {"orderStatusPendingShipment", "th", "รอจัดส่ง"},
    {"orderStatusPendingShipment", "zh", "待卖家发货"},
    {"orderStatusPendingShipment", "zh_TW", "待賣家出貨"},
    {"orderStatusShipped", "th", "จัดส่งแล้ว"},
    {"orderStatusShipped", "zh", "卖家已发货"},
    {"orderStatusShipped", "zh_TW", "賣家已出貨"},
    {"pickupServiceHomeDelivery", "th", "จัดส่งถึงบ้าน"},
    {"pickupServiceHomeDelivery", "zh", "宅配到府"},
    {"pickupServiceHomeDelivery", "zh_TW", "宅配到府"},
    {"productId", "th", "รหัสผลิตภัณฑ์"},
    {"productId", "zh", "商品ID"},
    {"productId", "zh_TW", "商品ID"},
    {"pushEnableOneTap", "th", "เปิดใช้งานการแจ้งเตือนแบบพุช"},
    {"pushEnableOneTap", "zh", "一键启用推送通知"},
    {"pushEnableOneTap", "zh_TW", "一鍵啟用推送通知"},
    {"pushProcessing", "th", "กำลังประมวลผล..."},
    {"pushProcessing", "zh", "处理中..."},
    {"pushProcessing", "zh_TW", "處理中..."},
    {"reviewContentLabel", "zh", "评价内容"},
    {"reviewContentLabel", "zh_TW", "評價內容"},
    {"shippingDescription", "zh_TW", "運送說明"},
    {"temporarilyUnavailableAction", "th", "ไม่สามารถใช้งานได้ชั่วคราว"},
    {"temporarilyUnavailableAction", "zh", "暂不可操作"},
    {"temporarilyUnavailableAction", "zh_TW", "暫不可操作"},
    {"transactionBetRefund", "zh_TW", "投注退款"},
    {"transactionBetWin", "zh_TW", "投注中獎"},
    {"transactionManualAdjust", "zh_TW", "人工調帳"},
    {"transactionMarketCreation", "zh_TW", "市場建立"},
    {"transactionUnknown", "zh_TW", "交易類型待更新"},
    {"userHomeOrderPendingShipment", "th", "รอจัดส่ง"},
    {"userHomeOrderPendingShipment", "zh", "待出货"},
    {"userHomeOrderPendingShipment", "zh_TW", "待出貨"},
    {"userId", "zh_TW", "用戶ID"},
    {"videoCall", "zh", "视频通话"},
    {"videoCall", "zh_TW", "視訊通話"},
    {"withdrawId", "zh_TW", "提款ID"},
};

// Given Thai texts that said something else than they meant ("swimming pool" for a pool of bets, "minutes" for
// a minimum, "buyer's house" for the buyer's home page, "succeeded" after its count, charging a battery for a
// deposit, shipping for its fee, a role named after its value), or whose lines ran together where the English
// breaks them, mended; the rules below hold them now.
constexpr KeptText kMendedThaiTexts[] = {
    {"adminAiDraftProductTypePhysical", "th", "สินค้าที่จับต้องได้ (PHYSICAL)"},
    {"adminColdWalletSubmitFailed", "th", "{1} กระเป๋าเงินไม่สำเร็จ:{2}"},
    {"adminFileBatchUploadComplete", "th", "การอัปโหลดเป็นกลุ่มเสร็จสมบูรณ์: สำเร็จ {1} รายการ ล้มเหลว {2} รายการ"},
    {"bettingOptionStats", "th", "มีผู้เดิมพัน {1} คน รวม {2}"},
    {"checkoutPartialOrdersCreated", "th", "สร้างคำสั่งซื้อได้บางส่วน: สำเร็จ {1} รายการ ล้มเหลว {2} รายการ\n{3}"},
    {"checkoutProxyQuoteTitle", "th", "ใบเสนอราคาฝากซื้อ {1}"},
    {"confirmSwitchRole", "th", "คุณแน่ใจหรือไม่ว่าต้องการเปลี่ยนไปใช้บทบาท {1}?"},
    {"deliveryBackendRequiredFields", "th", "{1}\nช่องที่แบ็กเอนด์กำหนดให้กรอก:{2}"},
    {"demandShippingFee", "th", "ค่าจัดส่ง {1}"},
    {"depositUsingSuggestedAmount", "th", "ใช้จำนวนเงินที่แนะนำ ${1} เพื่อเติมเงิน..."},
    {"estimatedArrivalTime", "th", "มาถึงโดยประมาณ {1}"},
    {"evidenceImageSelectionTrimmed", "th", "อัปโหลดได้สูงสุด 5 ภาพ เลือกรูปภาพไว้ {2} ภาพ"},
    {"jsTemplateParseResultFailed", "th", "ไม่สามารถแยกวิเคราะห์ผลลัพธ์ JavaScript:{1}\nเนื้อหาที่ส่งคืน:{2}"},
    {"productImportPartialResult", "th", "นำเข้าเสร็จสมบูรณ์: สำเร็จ {1} รายการ ล้มเหลว {2} รายการ"},
    {"sellerProductBulkStatusUpdated", "th", "{1} สินค้า {2} รายการเรียบร้อยแล้ว"},
    {"sellerProductFormPhysicalProduct", "th", "สินค้าที่จับต้องได้ (PHYSICAL)"},
    {"templateExecutorLogComplete", "th", "[เทมเพลต] การแปลงเสร็จสมบูรณ์: สำเร็จ {1} รายการ ล้มเหลว {2} รายการ"},
    {"transactionViewDetailSemantics", "th", "ดูรายละเอียดธุรกรรม {1}"},
    {"adminNavPickupStores", "th", "การจัดการจุดรับสินค้า"},
    {"adminStakeNextSettle", "th", "การสรุปยอดครั้งถัดไป:{1}"},
    {"answerCall", "th", "รับสาย"},
    {"bettingAmountHintMin", "th", "ขั้นต่ำ {1}"},
    {"bettingPool", "th", "เงินกองกลาง:{1}"},
    {"buyerNextStepReturnRejectedTitle", "th", "การคืนสินค้าถูกปฏิเสธ"},
    {"checkoutAndMore", "th", " และอีก {1} รายการ"},
    {"homePageBuyer", "th", "หน้าแรกผู้ซื้อ"},
    {"homePageDeliveryer", "th", "หน้าแรกไรเดอร์"},
    {"ratingStars", "th", "ให้ {1} ดาว"},
    {"reviewContentLabel", "th", "เนื้อหารีวิว"},
    {"sellerProductStockLabel", "th", "สต็อก:{1}"},
    {"shippingFeeAmount", "th", "ค่าจัดส่ง {1}"},
    {"storefrontHomeLineCount", "th", "{1} บรรทัด"},
    {"videoCall", "th", "วิดีโอคอล"},
};

// The program's own words a reader would change, as changed: Thai amount beside quantity, the product page's
// spacing, one name for the demand pool, pickup points, held funds and staking yields; Taiwan error messages,
// digital and lists; mainland withdrawals applied for and stakes started.
constexpr KeptText kMendedOwnTexts[] = {
    {"adminNavInterestRecords", "th", "ประวัติการจ่ายผลตอบแทน"},
    {"adminPageInterestRecords", "th", "ประวัติผลตอบแทน"},
    {"adminPagePickupStores", "th", "การจัดการจุดรับสินค้า"},
    {"amount", "th", "จำนวนเงิน"},
    {"categoryFilter", "th", "หมวดหมู่ {1}"},
    {"demandAdminPageTitle", "th", "พิจารณาพูลความต้องการ"},
    {"demandErrorDatabase", "th", "ขณะนี้พูลความต้องการไม่สามารถดำเนินการนี้ได้ กรุณาลองใหม่ภายหลัง"},
    {"demandErrorNetwork", "th", "ขณะนี้ไม่สามารถเชื่อมต่อบริการพูลความต้องการได้ กรุณาลองใหม่ภายหลัง"},
    {"demandErrorServiceUnavailable", "th", "บริการพูลความต้องการยังไม่พร้อมใช้งาน กรุณาลองใหม่ภายหลัง"},
    {"demandLoginRequired", "th", "กรุณาเข้าสู่ระบบก่อนใช้พูลความต้องการ"},
    {"interest", "th", "ผลตอบแทน"},
    {"stakeFlexibleBullets", "th",
     "• ไม่มีระยะเวลาตายตัว ยกเลิกได้ทุกเมื่อ\n• จ่ายผลตอบแทนทุกวัน\n• รับผลตอบแทนได้เมื่อครบระยะเวลาสเตกและสถานะเป็นกำลังสเตก"},
    {"stakeFlexibleInfo", "th", "จ่ายผลตอบแทนทุกวัน รับผลตอบแทนได้เมื่อครบระยะเวลาสเตกและสถานะเป็นกำลังสเตก"},
    {"transactionInterest", "th", "ผลตอบแทน"},
    {"walletFrozenAmount", "th", "จำนวนเงินที่ถูกระงับ"},
    {"stakeFormTitle", "zh", "发起质押"},
    {"withdrawCancelCreateSemantics", "zh", "取消提现"},
    {"withdrawConfirmCreateSemantics", "zh", "确认提现"},
    {"withdrawCreateRequestSemantics", "zh", "提交提现申请"},
    {"backToOrderList", "zh_TW", "返回訂單清單"},
    {"browseProducts", "zh_TW", "瀏覽商品清單"},
    {"buyerNextStepOrderCompletedDescription", "zh_TW", "目前無需操作，您可稍後返回訂單清單查看記錄。"},
    {"cartEmptyDescription", "zh_TW", "您的購物車是空的，返回商品清單挑選商品吧。"},
    {"closeErrorMessage", "zh_TW", "關閉錯誤訊息"},
    {"copyErrorMessage", "zh_TW", "複製錯誤訊息"},
    {"customerIssueStatusSectionSubtitle", "zh_TW", "按目前處理階段切換清單，新問題會先進入待處理。"},
    {"deliveryAvailableOrderList", "zh_TW", "可接訂單清單"},
    {"deliveryCurrentTasksHasOrderHint", "zh_TW", "請先完成進行中的配送，再返回可接訂單清單。"},
    {"deliveryTaskCancelledExceptionRecovery", "zh_TW", "如路線或收益仍顯示異常，請重新整理清單或聯絡客服。"},
    {"deliveryTaskCancelledNextStep", "zh_TW", "已取消：此配送已無需處理，返回清單查看其他任務。"},
    {"deliveryTaskDeliveredNextStep", "zh_TW", "已完成：無需操作，返回清單處理下一單配送。"},
    {"deliveryTaskUnknownExceptionRecovery", "zh_TW", "如重新整理後狀態仍不明確，請返回清單或聯絡客服。"},
    {"deliveryTaskUnknownNextStep", "zh_TW", "暫無明確的下一步，請重新整理或返回清單確認任務狀態。"},
    {"mcpToolsCatalogAddressSummary", "zh_TW", "讀取會員地址清單及預設收貨地址。"},
    {"mcpToolsCatalogCopied", "zh_TW", "MCP 工具清單已複製"},
    {"mcpToolsCatalogCopyAll", "zh_TW", "複製完整清單"},
    {"mcpToolsCatalogOrdersSummary", "zh_TW", "查詢會員訂單、訂單詳情及買家訂單清單。"},
    {"mcpToolsCatalogTitle", "zh_TW", "會員 MCP 工具清單"},
    {"orderDetailErrorCopied", "zh_TW", "錯誤訊息已複製"},
    {"orderDetailLoadFailedDescription", "zh_TW", "請稍後再試。如問題持續發生，請複製錯誤訊息並發送給客服。"},
    {"orderRatingOrderNotFoundDescription", "zh_TW", "未找到可評價的訂單，請返回訂單清單查看其狀態。"},
    {"productImportNotConfirmed", "zh_TW", "伺服器未確認此商品，請先檢查商品清單再重新匯入。"},
    {"productNotFoundDescription", "zh_TW", "此商品可能已下架或連結已失效。請返回商品清單重新選擇。"},
    {"sellerCategoryDefaultTagsElectronics", "zh_TW", "3C,數位,裝置"},
    {"sellerDashboardAfterSalesDetail", "zh_TW", "在訂單清單中處理退貨、退款或爭議。"},
    {"sellerOrderNextStepClosedDescription", "zh_TW", "沒有待處理的事項，返回清單處理其他訂單。"},
    {"sellerProductListView", "zh_TW", "清單檢視"},
    {"storefrontHomeAiPromptPlatformListExample", "zh_TW", "平台商品清單範例："},
    {"storefrontHomeAiPromptRuleProductList", "zh_TW", "至少包含一個 <porlu-product-list> 平台商品清單區塊。"},
    {"storefrontHomeValidationPassed", "zh_TW", "檢查通過：已包含平台商品清單，購買將使用 Porlu 標準流程。"},
    {"storefrontHomeValidationRequiredProductList", "zh_TW", "自訂商店首頁必須包含平台商品清單區塊，且購買必須使用 Porlu 標準流程。"},
    {"transactionUnavailableDescription", "zh_TW", "此交易可能已被刪除或暫時無法讀取，請返回交易清單重新查看。"},
    {"userOrderRefreshOrderList", "zh_TW", "正在重新整理訂單清單"},
};

// Maps the exact names used in this test to one object per locale, built at the first call and
// alive until the end, so references to them can be kept. It resolves nothing: "zh-TW" or a
// misspelled name falls through to English. How real locale names are resolved is tested through
// lookupAppLocalizations.
const AppLocalizations &catalogue(QStringView localeName)
{
    static const AppLocalizationsEn en;
    static const AppLocalizationsEnUs us;
    static const AppLocalizationsTh th;
    static const AppLocalizationsZh zh;
    static const AppLocalizationsZhTw tw;
    if (localeName == u"en_US")
        return us;
    if (localeName == u"th")
        return th;
    if (localeName == u"zh")
        return zh;
    if (localeName == u"zh_TW")
        return tw;
    return en;
}

QString textOf(QStringView localeName, const QString &key)
{
    // A key the catalogue does not have gives -1, which must not reach rawText. The text "<no key
    // ...>" is returned in its place, so that the comparison in the calling test fails with the
    // name of the key in its message.
    const int i = AppLocalizations::indexOf(key);
    return i < 0 ? QStringLiteral("<no key %1>").arg(key) : catalogue(localeName).rawText(i).toString();
}

// Lists the argument markers of a text so that two languages can be compared. A marker that is
// used twice is listed twice, so a translation that drops one of two uses is told apart from one
// that keeps both.
QStringList placeholdersOf(QStringView text)
{
    // "{1}" and the "{1, plural, ...}" choice both place the first argument.
    static const QRegularExpression marker(QStringLiteral("\\{([0-9]+)(?:\\}|\\s*,\\s*plural\\s*,)"));
    QStringList out;
    auto it = marker.globalMatch(text);
    while (it.hasNext())
        out.append(u'{' + it.next().captured(1) + u'}');
    // Languages may place the arguments in different orders. Sorted, "total={2}, hasMore={1}" and
    // a text that names {1} first both give {1}, {2} and count as equal.
    out.sort();
    return out;
}

// Does for a catalogue object what textOf does for a locale's name. The result is a string of its
// own, so a test may pass a temporary catalogue and use the text after that object is gone.
QString text(const AppLocalizations &l, const char *key)
{
    const int i = AppLocalizations::indexOf(QString::fromLatin1(key));
    return i < 0 ? QStringLiteral("<no key %1>").arg(QLatin1String(key)) : l.rawText(i).toString();
}

// A small catalogue for the generator in a directory of its own: the schema's keys with their English texts.
bool writeCatalogue(const QString &dir, const QList<QPair<QString, QString>> &englishTexts)
{
    // A JSON object of Qt keeps its keys sorted, so the order of the given pairs is lost on the
    // way into the files. The tests may list the keys in any order, and the positions the
    // generator gives them follow the sorted names.
    QJsonObject schema, en;
    for (const auto &[key, value] : englishTexts) {
        schema.insert(key, QJsonObject{});
        en.insert(key, value);
    }
    // Thai and Simplified Chinese simply repeat the English texts, so that those files carry each
    // key. The files for en_US, zh_TW and the toolkit labels are written as empty objects: they
    // exist, but override nothing.
    const QList<QPair<QString, QJsonObject>> files = {
        {QStringLiteral("messages.schema.json"), schema}, {QStringLiteral("messages.en.json"), en},
        {QStringLiteral("messages.en_US.json"), {}},      {QStringLiteral("messages.th.json"), en},
        {QStringLiteral("messages.zh.json"), en},         {QStringLiteral("messages.zh_TW.json"), {}},
        {QStringLiteral("toolkit_labels.json"), {}}};
    // Each file is closed when its turn of the loop ends, which writes out what is still buffered.
    // The generator is another process and starts after this function returns, so it finds whole
    // files. The first file that fails ends the loop and leaves the earlier ones in place.
    for (const auto &[name, object] : files) {
        QFile f(dir + QLatin1Char('/') + name);
        if (!f.open(QIODevice::WriteOnly) || f.write(QJsonDocument(object).toJson()) < 0)
            return false;
    }
    return true;
}

// The result of one run of the generator. The -1 stands until a run has ended normally, so a
// generator that could not start, crashed or took too long is told apart both from success (0) and
// from a refusal (1).
struct GeneratorRun {
    int exitCode = -1;
    QString output;
};

GeneratorRun runGenerator(const QStringList &arguments)
{
    QProcess p;
    // The generator's error output is joined to its normal output, because the tests look for the
    // words of a refusal in it and print it when a run fails. Read apart, the two streams would
    // need two checks.
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(qEnvironmentVariable("PORLU_L10N_GEN"), arguments);
    // A wait that fails covers a program that did not start as well as one that runs for more than
    // 60 seconds. In the second case the QProcess object kills the generator when it goes out of
    // scope, so no process is left working in a temporary folder.
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit)
        return {};
    return {p.exitCode(), QString::fromUtf8(p.readAll())};
}

// A file that cannot be opened reads as empty, so a comparison with the expected content fails
// without a separate check for the file's existence. Raw bytes, and not parsed JSON, let a test
// see a change in layout or order too.
QByteArray readBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// Qt Test runs the slots in the order they are declared. A slot with the ending _data fills a
// table first, and the slot of the same name then runs once per row, fetching the columns by name
// and type; a column renamed on one side has to be renamed on the other. A slot added here needs
// its definition below and nothing else, as the slots are found through the meta-object.
class TestAppLocalizations : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void localeResolution_data();
    void localeResolution();
    void unsupportedLanguage_data();
    void unsupportedLanguage();
    void enUsDiffersOnlyInItsOverrides();
    void zhTwFallsBackToSimplifiedChinese();
    void givenTexts_data();
    void givenTexts();
    void textsKeptAsGiven_data();
    void textsKeptAsGiven();
    void mendedThaiTexts_data();
    void mendedThaiTexts();
    void mendedOwnTexts_data();
    void mendedOwnTexts();
    void thaiAmountIsNoQuantity();
    void accessorsPlaceArguments();
    void oneByOneSubstitution();
    void noMissingTexts_data();
    void noMissingTexts();
    void everyLanguageCarriesTheEnglishPlaceholders_data();
    void everyLanguageCarriesTheEnglishPlaceholders();
    void confirmedTxtTextsMatchTheirDigest_data();
    void confirmedTxtTextsMatchTheirDigest();
    void confirmedTxtKeysAreComplete();
    void digestKeysHaveOneReadableAccessor();
    void readableAccessorsGiveTheDigestText_data();
    void readableAccessorsGiveTheDigestText();
    void generatorNamesDigestKeysStably();
    void generatorRefusesUnnamedDigestKeys();
    void sharedChineseTexts_data();
    void sharedChineseTexts();
    void simplifiedTextsInBothChineseCatalogues_data();
    void simplifiedTextsInBothChineseCatalogues();
    void taiwanWords_data();
    void taiwanWords();
    void mixedScriptTextsHaveTraditionalTaiwanTexts_data();
    void mixedScriptTextsHaveTraditionalTaiwanTexts();
    void taiwanTextsOnlyWhereTheyDiffer();
    void chineseCataloguesKeepTheirScript_data();
    void chineseCataloguesKeepTheirScript();
    void thaiPutsNoBlankAfterAColonBeforeAnArgument();
    void thaiUnknownStatusLabelsSayUnknown_data();
    void thaiUnknownStatusLabelsSayUnknown();
    void chineseLabelsEndInAFullWidthColon_data();
    void chineseLabelsEndInAFullWidthColon();
    void taiwanTextsQuoteInCornerBrackets();
    void taiwanTextsAvoidConvertedWords_data();
    void taiwanTextsAvoidConvertedWords();
    void taiwanSubmitLabelsSaySend();
    void everyKeyHasATaiwanTextOrIsShared();
    void carriersGoByTheirTradeNames_data();
    void carriersGoByTheirTradeNames();
    void chatTimeWordsAreBareWords_data();
    void chatTimeWordsAreBareWords();
    void mappedTextsDifferWithinEachLanguage_data();
    void mappedTextsDifferWithinEachLanguage();
    void scopeTellsPagesOfLocaleChanges();
    void glossaryNamesEveryTermInEveryLanguage();
    void barredFormsAreFoundOutsideTheirExceptWords_data();
    void barredFormsAreFoundOutsideTheirExceptWords();
    void ownTextsAvoidTheGlossarysBarredForms_data();
    void ownTextsAvoidTheGlossarysBarredForms();
    void thaiNumbersStandApartFromWords();
    void otherWordsForATermAreFound_data();
    void otherWordsForATermAreFound();
    void ownTextsNameTermsByTheGlossarysWord_data();
    void ownTextsNameTermsByTheGlossarysWord();
    void labelsJoinedToNumbersInCodeAreFound_data();
    void labelsJoinedToNumbersInCodeAreFound();
    void codeJoinsNoLabelToANumber();
    void ownTextsKeepTheNamesProgramsRead_data();
    void ownTextsKeepTheNamesProgramsRead();
    void assistantTextsKeepToolNamesInEveryLanguage_data();
    void assistantTextsKeepToolNamesInEveryLanguage();
    void textsKeptAsGivenStayAsRecorded_data();
    void textsKeptAsGivenStayAsRecorded();
};

void TestAppLocalizations::localeResolution_data()
{
    // The first column is a name as a system might report it, the second the catalogue it must
    // lead to. The rows fix several rules: a hyphen works like an underscore, an unknown region
    // falls back to its language, and for Chinese the region decides, so that zh_HK gets zh while
    // zh_Hant_TW gets zh_TW.
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("localeName");
    QTest::newRow("en") << "en"
                        << "en";
    QTest::newRow("en_GB") << "en_GB"
                           << "en";
    QTest::newRow("en_US") << "en_US"
                           << "en_US";
    QTest::newRow("en-US") << "en-US"
                           << "en_US";
    QTest::newRow("zh_HK") << "zh_HK"
                           << "zh";
    QTest::newRow("zh_CN") << "zh_CN"
                           << "zh";
    QTest::newRow("zh_TW") << "zh_TW"
                           << "zh_TW";
    QTest::newRow("zh_Hant_TW") << "zh_Hant_TW"
                                << "zh_TW";
    QTest::newRow("th_TH") << "th_TH"
                           << "th";
    QTest::newRow("th") << "th"
                        << "th";
}

void TestAppLocalizations::localeResolution()
{
    QFETCH(QString, locale);
    QFETCH(QString, localeName);
    const auto l = lookupAppLocalizations(locale);
    QCOMPARE(l->localeName(), localeName);
    // The regional catalogues are classes of their own. Checking the type as well as the name
    // makes sure that the object handed out carries the regional overrides, not just the regional
    // name.
    if (localeName == u"en_US")
        QVERIFY(dynamic_cast<const AppLocalizationsEnUs *>(l.get()));
    if (localeName == u"zh_TW")
        QVERIFY(dynamic_cast<const AppLocalizationsZhTw *>(l.get()));
}

void TestAppLocalizations::unsupportedLanguage_data()
{
    QTest::addColumn<QString>("language");
    // The expected name is given with the quotation marks that the error message puts around it.
    // For the outdated code iw the message names he, the present code of the same language, so the
    // error shows the name after it was brought up to date.
    QTest::addColumn<QString>("reported");
    QTest::newRow("he") << "he"
                        << "\"he\"";
    QTest::newRow("deprecated iw") << "iw"
                                   << "\"he\"";
    QTest::newRow("ja_JP") << "ja_JP"
                           << "\"ja_JP\"";
}

void TestAppLocalizations::unsupportedLanguage()
{
    QFETCH(QString, language);
    QFETCH(QString, reported);
    // The check takes a bare language code, so the first two letters are cut from the row's name:
    // "ja_JP" is asked as "ja". It has to agree with the lookup below, which gets the full name.
    QVERIFY(!isSupportedLocale(QStringView(language).left(2)));
    // The lookup has to throw. If it returns, QFAIL ends the test at once, and the line after the
    // try block is not reached.
    try {
        lookupAppLocalizations(language);
        QFAIL("expected UnsupportedLocaleError");
    } catch (const UnsupportedLocaleError &e) {
        const QString message = QString::fromUtf8(e.what());
        // Only the beginning of the message is fixed, up to the full stop after the quoted name.
        // Further sentences may follow it without breaking the test.
        QVERIFY(message.startsWith(QStringLiteral("AppLocalizations.delegate failed to load unsupported locale ")
                                   + reported + QLatin1Char('.')));
    }
    QVERIFY(isSupportedLocale(u"en") && isSupportedLocale(u"th") && isSupportedLocale(u"zh"));
}

// Compares the two English catalogues message by message and expects the exact list of keys that
// differ. A new override for en_US therefore has to be added to the list here, and one that is
// lost shows up as a missing entry.
void TestAppLocalizations::enUsDiffersOnlyInItsOverrides()
{
    const AppLocalizationsEn en;
    const AppLocalizationsEnUs us;
    QStringList differing;
    for (int i = 0; i < AppLocalizations::messageCount; ++i)
        if (en.rawText(i) != us.rawText(i))
            differing.append(AppLocalizations::keyAt(i).toString());
    QCOMPARE(differing, QStringList{QStringLiteral("storefrontHomeSampleHtmlLang")});
    QCOMPARE(us.storefrontHomeSampleHtmlLang(), QStringLiteral("en-US"));
    QCOMPARE(en.storefrontHomeSampleHtmlLang(), QStringLiteral("en"));
    // A text with an argument is also checked through its accessor, since the loop above reads
    // only the raw texts with their markers still in them.
    QCOMPARE(us.adminProductDataValidationFailed(QStringLiteral("x")),
             en.adminProductDataValidationFailed(QStringLiteral("x")));
}

void TestAppLocalizations::zhTwFallsBackToSimplifiedChinese()
{
    const AppLocalizationsZh zh;
    const AppLocalizationsZhTw tw;
    QCOMPARE(tw.localeName(), QStringLiteral("zh_TW"));
    QCOMPARE(zh.localeName(), QStringLiteral("zh"));
    // Given in Traditional characters already, and not repeated for Taiwan.
    QCOMPARE(tw.txt0b6995b82f(), QString::fromUtf8("返回首頁"));
    // An accessor on the Taiwan catalogue has to reach the Simplified table for a key Taiwan does
    // not carry. Here the two results are compared with each other, not with a literal, so the
    // check holds whatever the text says.
    QCOMPARE(tw.txte91321086b(), zh.txte91321086b());
    QCOMPARE(tw.english(), QStringLiteral("English"));
    QCOMPARE(tw.sevenEleven(), zh.sevenEleven());
    // A text of its own where it differs.
    QCOMPARE(tw.search(), QString::fromUtf8("搜尋"));
    QCOMPARE(zh.search(), QString::fromUtf8("搜索"));
    // Nothing that zh_TW does not override differs from zh.
    const QJsonObject own = readData(QStringLiteral("messages.zh_TW.json"));
    // An empty object would mean that the file was not read. Each key would then count as one
    // Taiwan does not override, and the loop would report the first real Taiwan text as an error
    // and point away from the cause.
    QVERIFY(!own.isEmpty());
    for (int i = 0; i < AppLocalizations::messageCount; ++i) {
        const QString key = AppLocalizations::keyAt(i).toString();
        if (!own.contains(key))
            QVERIFY2(tw.rawText(i) == zh.rawText(i), qPrintable(key));
    }
}

void TestAppLocalizations::givenTexts_data()
{
    // One row holds a key and its text in four catalogues, each row picked for a detail that is
    // easily lost on the way from the data to the program: blanks, line breaks, quotation marks,
    // the width of a colon, characters beyond the basic plane. The texts keep their {1} markers,
    // as no arguments are put in.
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("en");
    QTest::addColumn<QString>("th");
    QTest::addColumn<QString>("zh");
    QTest::addColumn<QString>("zhTw");
    QTest::newRow("Thai without blanks") << "autoUpdateDaysAgo"
                                         << "Updated {1} days ago" << QString::fromUtf8("อัปเดตแล้ว{1}วันที่ผ่านมา")
                                         << QString::fromUtf8("{1} 天前更新") << QString::fromUtf8("{1} 天前更新");
    QTest::newRow("corner brackets") << "shareProductTitle"
                                     << "Recommended product: {1}" << QString::fromUtf8("สินค้าแนะนำ:{1}")
                                     << QString::fromUtf8("推荐商品「{1}」") << QString::fromUtf8("推薦商品「{1}」");
    QTest::newRow("full-width colon") << "operationFailedWithError"
                                      << "Operation failed: {1}" << QString::fromUtf8("การดำเนินการล้มเหลว:{1}")
                                      << QString::fromUtf8("操作失败：{1}") << QString::fromUtf8("操作失敗：{1}");
    QTest::newRow("same in every Chinese") << "sevenEleven"
                                           << "7-ELEVEN" << QString::fromUtf8("เซเว่น-อีเลฟเว่น") << "7-ELEVEN"
                                           << "7-ELEVEN";
    QTest::newRow("toolkit label in English")
        << "delete"
        << "Delete" << QString::fromUtf8("ลบ") << QString::fromUtf8("删除") << QString::fromUtf8("刪除");
    QTest::newRow("line breaks, Thai without")
        << "checkoutOrderCreateFailed"
        << "Failed to create order:\n{1}" << QString::fromUtf8("ไม่สามารถสร้างคำสั่งซื้อได้:{1}")
        << QString::fromUtf8("订单创建失败：\n{1}") << QString::fromUtf8("訂單創建失敗：\n{1}");
    QTest::newRow("quotation marks") << "confirmDeleteNotificationMessage"
                                     << "Are you sure you want to delete \"{1}\"?"
                                     << QString::fromUtf8("คุณแน่ใจหรือไม่ว่าต้องการลบ \"{1}\"?")
                                     << QString::fromUtf8("确定要删除“{1}”吗？")
                                     << QString::fromUtf8("確定要刪除「{1}」嗎？");
    QTest::newRow("emoji") << "pushEnabledSuccessToast" << QString::fromUtf8("🎉 Push notifications enabled!")
                           << QString::fromUtf8("🎉 เปิดใช้งานการแจ้งเตือนแบบพุชแล้ว!")
                           << QString::fromUtf8("🎉 推送通知已成功啟用！")
                           << QString::fromUtf8("🎉 推送通知已成功啟用！");
    QTest::newRow("emoji with variation selector")
        << "txt82feed51ff" << QString::fromUtf8("\u2764\uFE0F HEART×3 Multiplier")
        << QString::fromUtf8("\u2764\uFE0F หัวใจ×3 ตัวคูณ") << QString::fromUtf8("\u2764\uFE0F HEART×3 倍率")
        << QString::fromUtf8("\u2764\uFE0F HEART×3 倍率");
    QTest::newRow("ASCII colon in Chinese")
        << "pushSubscribeFailed"
        << "Subscription failed: {1}" << QString::fromUtf8("สมัครรับการแจ้งเตือนล้มเหลว:{1}")
        << QString::fromUtf8("订阅失败: {1}") << QString::fromUtf8("訂閱失敗: {1}");
    QTest::newRow("Tab kept in Chinese") << "userOrderTabSwitchedTo"
                                         << "Tab switched to: {1}" << QString::fromUtf8("แท็บเปลี่ยนเป็น:{1}")
                                         << QString::fromUtf8("Tab 切换到: {1}")
                                         << QString::fromUtf8("Tab 切換到: {1}");
    // The English text ends in a blank and the others in a colon without one. The comparison
    // includes that last blank, so a tool that trims the ends of texts would be caught by this
    // row.
    QTest::newRow("prefix without its argument") << "depositCreateFailed"
                                                 << "Deposit failed: " << QString::fromUtf8("การฝากเงินล้มเหลว:")
                                                 << QString::fromUtf8("储值失败：") << QString::fromUtf8("儲值失敗：");
    // This Thai text has a blank between the colon and {2}, which is against the habit of the
    // catalogue. thaiPutsNoBlankAfterAColonBeforeAnArgument names the same key as its single
    // exception, so the two tests have to change together.
    QTest::newRow("Thai blank kept") << "productImportTestProductTitle"
                                     << "Product {1}: {2}" << QString::fromUtf8("สินค้า{1}: {2}")
                                     << QString::fromUtf8("商品 {1}: {2}") << QString::fromUtf8("商品 {1}: {2}");
    QTest::newRow("Traditional in both") << "demandRecommendedOffer"
                                         << "Recommended: {1}" << QString::fromUtf8("แนะนำ:{1}")
                                         << QString::fromUtf8("推薦：{1}") << QString::fromUtf8("推薦：{1}");
    QTest::newRow("parentheses") << "shareStoreRatingCount"
                                 << "({1} reviews)" << QString::fromUtf8("({1}บทวิจารณ์)")
                                 << QString::fromUtf8("({1} 条评价)") << QString::fromUtf8("({1} 評價)");
}

void TestAppLocalizations::givenTexts()
{
    QFETCH(QString, key);
    QFETCH(QString, en);
    QFETCH(QString, th);
    QFETCH(QString, zh);
    QFETCH(QString, zhTw);
    // The bytes are kept in a variable of their own because the calls below take a plain pointer
    // into them. It has to live until the last comparison.
    const QByteArray k = key.toUtf8();
    // An English count text reads as given for every count but one: its "other" branch is the given text, which
    // a count that is no number (the marker itself) picks.
    QCOMPARE(formatMessage(text(AppLocalizationsEn(), k.constData()), {u"{1}", u"{2}", u"{3}"}), en);
    // These three are compared as raw text, while the English one goes through formatMessage
    // first. A Thai or Chinese text that was written as a plural choice would fail here, because
    // its raw form would no longer equal the given wording.
    QCOMPARE(text(AppLocalizationsTh(), k.constData()), th);
    QCOMPARE(text(AppLocalizationsZh(), k.constData()), zh);
    QCOMPARE(text(AppLocalizationsZhTw(), k.constData()), zhTw);
}

void TestAppLocalizations::textsKeptAsGiven_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("text");
    // The row's name joins key and locale, since most keys stand in the table for two or three
    // locales and the key alone would not tell which of them failed.
    for (const KeptText &kept : kTextsKeptAsGiven)
        QTest::addRow("%s %s", kept.key, kept.locale)
            << QString::fromLatin1(kept.key) << QString::fromLatin1(kept.locale) << QString::fromUtf8(kept.text);
}

void TestAppLocalizations::textsKeptAsGiven()
{
    QFETCH(QString, key);
    QFETCH(QString, locale);
    QFETCH(QString, text);
    // The key is looked up before its text is compared, so that a key removed from the schema is
    // reported as just that, by name.
    QVERIFY2(AppLocalizations::indexOf(key) >= 0, qPrintable(key));
    QCOMPARE(textOf(locale, key), text);
}

void TestAppLocalizations::mendedThaiTexts_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("text");
    // The locale in these rows is not read: the test below compares with the Thai catalogue in
    // each case. A mended text of another language belongs in kMendedOwnTexts, whose test takes
    // the locale from the row.
    for (const KeptText &mended : kMendedThaiTexts)
        QTest::newRow(mended.key) << QString::fromLatin1(mended.key) << QString::fromUtf8(mended.text);
}

void TestAppLocalizations::mendedThaiTexts()
{
    QFETCH(QString, key);
    QFETCH(QString, text);
    QCOMPARE(textOf(u"th", key), text);
    // No longer let off the rules.
    QVERIFY2(isOwnText(QStringLiteral("th"), key), qPrintable(key));
}

void TestAppLocalizations::mendedOwnTexts_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("text");
    for (const KeptText &mended : kMendedOwnTexts)
        QTest::addRow("%s %s", mended.key, mended.locale)
            << QString::fromLatin1(mended.key) << QString::fromLatin1(mended.locale) << QString::fromUtf8(mended.text);
}

void TestAppLocalizations::mendedOwnTexts()
{
    QFETCH(QString, key);
    QFETCH(QString, locale);
    QFETCH(QString, text);
    // A row has to pass two checks: the text is the agreed one, and isOwnText still counts it as
    // the program's own. Adding such a key to verbatim_keys.json, or for zh to the shared texts,
    // would take it out of the glossary rules and so fails the second.
    QCOMPARE(textOf(locale, key), text);
    QVERIFY2(isOwnText(locale, key), qPrintable(key));
}

// The seller's cards and ship dialog show both side by side.
void TestAppLocalizations::thaiAmountIsNoQuantity()
{
    // The Thai word for quantity is the beginning of the word for amount, so a shortened amount
    // label would read as a quantity. Both texts are compared in full, which keeps the ending that
    // tells them apart.
    QCOMPARE(textOf(u"th", QStringLiteral("amount")), QString::fromUtf8("จำนวนเงิน"));
    QCOMPARE(textOf(u"th", QStringLiteral("quantity")), QString::fromUtf8("จำนวน"));
}

void TestAppLocalizations::accessorsPlaceArguments()
{
    const AppLocalizationsTh th;
    // The Thai text puts the number straight after the word, and the accessor adds no blank of its
    // own: "ขายแล้ว" and 12 give "ขายแล้ว12". Spacing is a matter of the catalogue's texts, not of
    // the code that fills them.
    QCOMPARE(th.productCardSoldCount(12), QString::fromUtf8("ขายแล้ว12"));
    const AppLocalizationsEn en;
    // The second argument stands before the first.
    QCOMPARE(en.userOrderListUpdateComplete(QStringLiteral("true"), 20),
             QStringLiteral("Order list update complete: total=20, hasMore=true"));
    // Checks the same order in both languages. The two values are chosen to be easy to find in the
    // result, and 987654 also shows that a number is placed as plain digits, without separators
    // for the thousands.
    for (const AppLocalizations *l : std::initializer_list<const AppLocalizations *>{&en, &th}) {
        const QString t = l->userOrderListUpdateComplete(QStringLiteral("HAS"), 987654);
        QVERIFY2(t.indexOf(QStringLiteral("987654")) < t.indexOf(QStringLiteral("HAS")), qPrintable(t));
    }
}

void TestAppLocalizations::oneByOneSubstitution()
{
    // The template is read once from left to right and a value that was put in is not read again.
    // Here {1} becomes the text "{2}", which stays as it is, and only the template's own {2}
    // becomes x. User input that looks like a marker is thus shown as typed.
    QCOMPARE(formatMessage(u"{1} and {2}", {u"{2}", u"x"}), QStringLiteral("{2} and x"));
    // An argument may be used more than once and in any order: {2}{1}{2} with a and b gives b, a,
    // b.
    QCOMPARE(formatMessage(u"{2}{1}{2}", {u"a", u"b"}), QStringLiteral("bab"));
    // Markers that no argument answers to are left in the text. {3} has no third value here, {0}
    // is outside the numbering, which starts at 1, and {x} is no number. No error is raised for
    // any of them.
    QCOMPARE(formatMessage(u"{3} stays, {0} too, {x} too", {u"a"}), QStringLiteral("{3} stays, {0} too, {x} too"));
    // A brace that opens at the very end has no closing partner. The formatter has to print it and
    // stop, not read on past the end of the template.
    QCOMPARE(formatMessage(u"ends with {", {u"a"}), QStringLiteral("ends with {"));
}

void TestAppLocalizations::noMissingTexts_data()
{
    QTest::addColumn<QString>("locale");
    // An empty file name tells the test to stop after the checks on the resolved texts. That suits
    // Taiwan, whose file holds only a part of the keys.
    QTest::addColumn<QString>("dataFile");
    QTest::newRow("th") << "th"
                        << "messages.th.json";
    QTest::newRow("zh") << "zh"
                        << "messages.zh.json";
    // Taiwan falls back to Simplified Chinese by design: only the chain must not reach English.
    QTest::newRow("zh_TW") << "zh_TW"
                           << "";
}

void TestAppLocalizations::noMissingTexts()
{
    QFETCH(QString, locale);
    QFETCH(QString, dataFile);
    // The catalogue names its own gaps here. The message on failure gives the total and the first
    // 20 keys, so that a language that is missing altogether does not flood the log.
    const QStringList missing = AppLocalizations::missingTexts(locale);
    QVERIFY2(missing.isEmpty(), qPrintable(QString::number(missing.size()) + QStringLiteral(" missing: ")
                                           + missing.mid(0, 20).join(QStringLiteral(", "))));
    // A second look, at the texts themselves: a key may be present and still hold nothing but
    // blanks, which a user would see as an empty button or line.
    QStringList blank;
    const AppLocalizations &l = catalogue(locale);
    for (int i = 0; i < AppLocalizations::messageCount; ++i)
        if (l.rawText(i).trimmed().isEmpty())
            blank.append(AppLocalizations::keyAt(i).toString());
    QVERIFY2(blank.isEmpty(), qPrintable(blank.join(QStringLiteral(", "))));
    if (dataFile.isEmpty())
        return;
    // The data file itself holds every key, not only the generated tables.
    const QJsonObject own = readData(dataFile);
    // The equal count and the loop below work together. The loop shows that each key of the schema
    // has a text in the file, and with the count equal there is no room for a key in the file that
    // the schema does not know.
    QCOMPARE(own.size(), AppLocalizations::messageCount);
    for (int i = 0; i < AppLocalizations::messageCount; ++i) {
        const QString key = AppLocalizations::keyAt(i).toString();
        QVERIFY2(!own.value(key).toString().trimmed().isEmpty(), qPrintable(key));
    }
}

void TestAppLocalizations::everyLanguageCarriesTheEnglishPlaceholders_data()
{
    QTest::addColumn<QString>("locale");
    // English is the measure the others are held to, so it has no row. The two regional catalogues
    // are included, because their overrides may lose a marker even when the base text is right.
    for (const char *locale : {"en_US", "th", "zh", "zh_TW"})
        QTest::newRow(locale) << QString::fromLatin1(locale);
}

void TestAppLocalizations::everyLanguageCarriesTheEnglishPlaceholders()
{
    QFETCH(QString, locale);
    const AppLocalizations &en = catalogue(u"en");
    const AppLocalizations &l = catalogue(locale);
    // The keys are collected and reported together at the end, as in most loops of this file. A
    // check inside the loop would stop at the first wrong key and take one run per mistake to find
    // them all.
    QStringList mismatches;
    for (int i = 0; i < AppLocalizations::messageCount; ++i) {
        const QStringView text = l.rawText(i);
        // Full-width braces would be a placeholder the formatter never fills.
        if (placeholdersOf(text) != placeholdersOf(en.rawText(i)) || text.contains(u'｛') || text.contains(u'｝'))
            mismatches.append(AppLocalizations::keyAt(i).toString());
    }
    QVERIFY2(mismatches.isEmpty(), qPrintable(mismatches.join(QStringLiteral(", "))));
}

void TestAppLocalizations::confirmedTxtTextsMatchTheirDigest_data()
{
    QTest::addColumn<QString>("key");
    const QStringList keys = confirmedTxtKeys();
    // A record that was not found would give an empty list and no rows at all. The check inside
    // the data function turns that into a failure.
    QVERIFY(keys.size() > 500);
    for (const QString &key : keys)
        QTest::newRow(qPrintable(key)) << key;
}

void TestAppLocalizations::confirmedTxtTextsMatchTheirDigest()
{
    QFETCH(QString, key);
    // The form and the existence of the key are checked before its text is hashed, so a typing
    // error in the record is not mistaken for a changed text.
    QVERIFY(isDigestKey(key));
    QVERIFY(AppLocalizations::indexOf(key) >= 0);
    // The resolved text: a toolkit label stands in the data as a marker.
    QCOMPARE(digestKeyOf(textOf(u"zh", key)), key);
}

void TestAppLocalizations::confirmedTxtKeysAreComplete()
{
    // The record has to be sorted and free of duplicates, which keeps changes to it easy to
    // compare. An equal sorted copy proves both at once.
    const QStringList confirmed = confirmedTxtKeys();
    QStringList sorted = confirmed;
    sorted.sort();
    sorted.removeDuplicates();
    QCOMPARE(confirmed, sorted);
    // A digest key left out of the record has a text written anew, which its digest cannot match.
    int digestKeys = 0;
    for (int i = 0; i < AppLocalizations::messageCount; ++i) {
        const QString key = AppLocalizations::keyAt(i).toString();
        if (!isDigestKey(key))
            continue;
        ++digestKeys;
        // The reverse of the test before. When a key outside the record has a text whose digest
        // equals the key, that text is the given one after all and the key belongs in the record.
        if (!confirmed.contains(key))
            QVERIFY2(digestKeyOf(textOf(u"zh", key)) != key, qPrintable(key));
    }
    // At least one digest key has to lie outside the record, or the check in the loop had nothing
    // to work on. With the 568 digest keys counted in the next test and more than 500 in the
    // record, the record can hold between 501 and 567 keys.
    QVERIFY(digestKeys > confirmed.size());
}

void TestAppLocalizations::digestKeysHaveOneReadableAccessor()
{
    const QList<AppLocalizations::NamedAccessor> named = AppLocalizations::namedAccessors();
    QStringList digestKeys;
    // The digest keys are gathered from the catalogue and not from the list of names, so that a
    // digest key without a readable name is noticed when the two lists are compared.
    for (int i = 0; i < AppLocalizations::messageCount; ++i)
        if (isDigestKey(AppLocalizations::keyAt(i)))
            digestKeys.append(AppLocalizations::keyAt(i).toString());
    QStringList namedKeys;
    QSet<QString> names;
    for (const auto &entry : named) {
        namedKeys.append(entry.key.toString());
        const QString name = entry.name.toString();
        // Two keys with the same readable name would need two methods with the same signature in
        // one class. The name is reported before it is added, so the message shows the one that is
        // used twice.
        QVERIFY2(!names.contains(name), qPrintable(name));
        names.insert(name);
        // A readable name is no key of its own, so it cannot stand for another message.
        QVERIFY2(AppLocalizations::indexOf(name) < 0, qPrintable(name));
        QVERIFY2(!isDigestKey(name), qPrintable(name));
    }
    digestKeys.sort();
    namedKeys.sort();
    // Sorted lists are compared, not sets, so a key with two readable names would appear twice on
    // the left and fail, just as a key with none would be missing there.
    QCOMPARE(namedKeys, digestKeys);
    // The exact number is fixed on purpose of comparison: adding or removing a digest key changes
    // it, and the figure here has to be changed along with accessor_names.json.
    QCOMPARE(digestKeys.size(), 568);

    // The names are the stored ones, every stored one a digest key's.
    const QJsonObject stored = readData(QStringLiteral("accessor_names.json"));
    // The sizes have to match first. The loop only walks the accessors of the program, so a name
    // left in the file for a key that is gone would otherwise go unseen.
    QCOMPARE(stored.size(), named.size());
    for (const auto &entry : named)
        QCOMPARE(stored.value(entry.key.toString()).toString(), entry.name.toString());

    const AppLocalizationsEn en;
    QCOMPARE(en.defaultHomeType(), en.txt30a889bcc2());
    QCOMPARE(en.backToHome(), QStringLiteral("Back to Home"));
}

void TestAppLocalizations::readableAccessorsGiveTheDigestText_data()
{
    QTest::addColumn<QString>("locale");
    for (const char *locale : {"en", "en_US", "th", "zh", "zh_TW"})
        QTest::newRow(locale) << QString::fromLatin1(locale);
}

void TestAppLocalizations::readableAccessorsGiveTheDigestText()
{
    QFETCH(QString, locale);
    const AppLocalizations &l = catalogue(locale);
    QStringList differing;
    for (const auto &entry : AppLocalizations::namedAccessors()) {
        // The entries hold pointers to member functions, which are called here on the catalogue of
        // the row's locale. Three results have to agree: the readable accessor, the one named
        // after the digest, and the raw text found by key. Both accessors are called without
        // arguments, so a digest text takes none.
        const QString digest = (l.*entry.digest)();
        if ((l.*entry.readable)() != digest || digest != textOf(locale, entry.key.toString()))
            differing.append(entry.key.toString());
    }
    QVERIFY2(differing.isEmpty(), qPrintable(differing.join(QStringLiteral(", "))));
}

void TestAppLocalizations::generatorNamesDigestKeysStably()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The generator keeps the names in the data folder itself, beside the messages. The test
    // reads, deletes and compares this one file between the runs, so the order of the steps below
    // matters.
    const QString names = dir.filePath(QStringLiteral("accessor_names.json"));
    QVERIFY(writeCatalogue(
        dir.path(), {{QStringLiteral("productStatus"), QStringLiteral("Product Status")},
                     {QStringLiteral("txt0000000001"), QStringLiteral("Product Status")},
                     {QStringLiteral("txt0000000002"), QStringLiteral("Product Status")},
                     {QStringLiteral("txt0000000003"), QStringLiteral("Manage Web Push notifications and permissions")},
                     {QStringLiteral("txt0000000004"), QStringLiteral("6 hours")},
                     {QStringLiteral("txt0000000005"), QStringLiteral("RTP Contribution %")}}));
    // With --extend-names the generator writes names for the digest keys that have none. The
    // build's run, near the end of this test, uses --out and takes the names from the file.
    const QStringList extend = {QStringLiteral("--data"), dir.path(), QStringLiteral("--extend-names")};
    GeneratorRun run = runGenerator(extend);
    QVERIFY2(run.exitCode == 0, qPrintable(run.output));
    // The expected names also show how a text becomes an identifier. A C++ name cannot start with
    // a digit, so "6 hours" gives sixHours; the sign % is spelled out as Percent; and the capitals
    // of RTP turn into rtp, as a method starts in lower case.
    const QJsonObject first = QJsonDocument::fromJson(readBytes(names)).object();
    // A name taken by a key or by an earlier digest key gets a number; a long text its first words.
    QCOMPARE(first, (QJsonObject{{QStringLiteral("txt0000000001"), QStringLiteral("productStatus2")},
                                 {QStringLiteral("txt0000000002"), QStringLiteral("productStatus3")},
                                 {QStringLiteral("txt0000000003"), QStringLiteral("manageWebPushNotifications")},
                                 {QStringLiteral("txt0000000004"), QStringLiteral("sixHours")},
                                 {QStringLiteral("txt0000000005"), QStringLiteral("rtpContributionPercent")}}));

    // From scratch again, the same names.
    const QByteArray stored = readBytes(names);
    // The stored names have to go before the second run. With the file in place the generator
    // would keep what it finds, and the run would not show that the names can be made again from
    // the texts alone.
    QVERIFY(QFile::remove(names));
    run = runGenerator(extend);
    QVERIFY2(run.exitCode == 0, qPrintable(run.output));
    // Compared as bytes, so the order and the layout of the file have to be the same too.
    // Otherwise each run could rewrite the file and show changes where no name has changed.
    QCOMPARE(readBytes(names), stored);

    // A reworded text keeps its name; a new key with a taken text goes around the stored names.
    QVERIFY(writeCatalogue(dir.path(), {{QStringLiteral("productStatus"), QStringLiteral("Product Status")},
                                        {QStringLiteral("txt0000000000"), QStringLiteral("Product Status")},
                                        {QStringLiteral("txt0000000001"), QStringLiteral("Item Status")},
                                        {QStringLiteral("txt0000000002"), QStringLiteral("Product Status")},
                                        {QStringLiteral("txt0000000003"), QStringLiteral("Manage push alerts")},
                                        {QStringLiteral("txt0000000004"), QStringLiteral("6 hours")},
                                        {QStringLiteral("txt0000000005"), QStringLiteral("RTP Contribution %")}}));
    // The names file is left in place this time. The key txt0000000000 is new and sorts before the
    // others, so a generator that numbered from scratch would move all of them along.
    run = runGenerator(extend);
    QVERIFY2(run.exitCode == 0, qPrintable(run.output));
    // Starts from the names of the first run and adds a single entry. productStatus2 stays with
    // txt0000000001 although its text is now "Item Status", 3 is taken as well, and so the new key
    // gets productStatus4.
    QJsonObject expected = first;
    expected.insert(QStringLiteral("txt0000000000"), QStringLiteral("productStatus4"));
    QCOMPARE(QJsonDocument::fromJson(readBytes(names)).object(), expected);

    // The build's run reads the names as stored and emits both accessors.
    const QString out = dir.filePath(QStringLiteral("out"));
    run = runGenerator({QStringLiteral("--data"), dir.path(), QStringLiteral("--out"), out});
    QVERIFY2(run.exitCode == 0, qPrintable(run.output));
    const QByteArray header = readBytes(out + QStringLiteral("/app_localizations.h"));
    QVERIFY(header.contains("QString txt0000000001() const;"));
    QVERIFY(header.contains("QString productStatus2() const;"));
    const QByteArray source = readBytes(out + QStringLiteral("/app_localizations.cpp"));
    // Both accessors read the text at position 2, which follows from the sorted keys:
    // productStatus is 0, txt0000000000 is 1 and txt0000000001 is 2. A new key that sorts before
    // them would shift the number in both lines.
    QVERIFY(source.contains("QString AppLocalizations::txt0000000001() const { return textAt(2); }"));
    QVERIFY(source.contains("QString AppLocalizations::productStatus2() const { return textAt(2); }"));
}

void TestAppLocalizations::generatorRefusesUnnamedDigestKeys()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // One digest key and no names file. The run with --out has to end with 1 and name the key in
    // its message, so that a build stops instead of going on with a digest key that has no
    // readable accessor.
    QVERIFY(writeCatalogue(dir.path(), {{QStringLiteral("txt0000000001"), QStringLiteral("Odds")}}));
    const QString out = dir.filePath(QStringLiteral("out"));
    GeneratorRun run = runGenerator({QStringLiteral("--data"), dir.path(), QStringLiteral("--out"), out});
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.output.contains(QStringLiteral("\"txt0000000001\": digest key without a readable name")),
             qPrintable(run.output));
    // The refused run must not write a names file by itself. Names are stored only by a run with
    // --extend-names, which keeps the choice of a name a separate step.
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("accessor_names.json"))));

    // A stored name that another accessor already has is refused, not renamed.
    QFile names(dir.filePath(QStringLiteral("accessor_names.json")));
    QVERIFY(names.open(QIODevice::WriteOnly));
    // The stored name is the very name of the digest accessor, so the class would get the same
    // method twice. It is the smallest clash that can be built with a single key.
    names.write(R"({"txt0000000001": "txt0000000001"})");
    // Closing writes the bytes out before the generator, a separate process, opens the file.
    names.close();
    run = runGenerator({QStringLiteral("--data"), dir.path(), QStringLiteral("--extend-names")});
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.output.contains(QStringLiteral("is taken by another accessor")), qPrintable(run.output));
    // The file is read again after the refusal to show that the generator left it as it was, with
    // the wrong name still in it for a person to mend.
    QCOMPARE(readBytes(names.fileName()), QByteArray(R"({"txt0000000001": "txt0000000001"})"));
}

void TestAppLocalizations::sharedChineseTexts_data()
{
    QTest::addColumn<QString>("key");
    QStringList keys = ruleKeys("sharedChinese") + sharedByPrefix();
    // A key may be listed by itself and match a prefix too, or match two prefixes. Without this
    // step it would become two test rows of the same name.
    keys.removeDuplicates();
    QVERIFY(keys.size() > 700);
    for (const QString &key : keys)
        QTest::newRow(qPrintable(key)) << key;
}

void TestAppLocalizations::sharedChineseTexts()
{
    QFETCH(QString, key);
    static const QJsonObject own = readData(QStringLiteral("messages.zh_TW.json"));
    // The rule is one long string that serves as a set of characters: each character of a text is
    // looked up in it. The order of the characters has no meaning.
    static const QString simplifiedOnly = rules().value(QStringLiteral("simplifiedOnlyCharacters")).toString();
    QVERIFY(AppLocalizations::indexOf(key) >= 0);
    const QString zh = textOf(u"zh", key);
    // The text a Taiwan user sees has to be the Simplified catalogue's own. Since both places show
    // it, the loop at the end then makes sure that it holds none of the characters that only the
    // Simplified script has.
    QCOMPARE(textOf(u"zh_TW", key), zh);
    // One text, kept once: a Taiwan entry may only name the toolkit's label.
    QVERIFY(!own.contains(key) || own.value(key).toString().startsWith(QLatin1String("@toolkit:")));
    for (const QChar c : zh)
        QVERIFY2(!simplifiedOnly.contains(c), qPrintable(zh));
}

void TestAppLocalizations::simplifiedTextsInBothChineseCatalogues_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("text");
    // The rule maps a key to its full text, not just to a list of keys, since these texts are let
    // off the check of the Taiwan script. In exchange their exact wording is fixed in both
    // catalogues.
    const QJsonObject texts = rules().value(QStringLiteral("simplifiedInBoth")).toObject();
    QVERIFY(texts.size() >= 8);
    for (auto it = texts.begin(); it != texts.end(); ++it)
        QTest::newRow(qPrintable(it.key())) << it.key() << it.value().toString();
}

void TestAppLocalizations::simplifiedTextsInBothChineseCatalogues()
{
    QFETCH(QString, key);
    QFETCH(QString, text);
    QCOMPARE(textOf(u"zh", key), text);
    QCOMPARE(textOf(u"zh_TW", key), text);
}

void TestAppLocalizations::taiwanWords_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("simplifiedWord");
    QTest::addColumn<QString>("taiwanWord");
    const QJsonObject words = rules().value(QStringLiteral("taiwanWords")).toObject();
    QVERIFY(words.size() >= 7);
    for (auto it = words.begin(); it != words.end(); ++it) {
        // Each entry holds two words under the key of a message: the Simplified catalogue's word
        // first and Taiwan's second. Swapped, the test would fail at its first check.
        const QJsonArray pair = it.value().toArray();
        QTest::newRow(qPrintable(it.key())) << it.key() << pair.at(0).toString() << pair.at(1).toString();
    }
}

void TestAppLocalizations::taiwanWords()
{
    QFETCH(QString, key);
    QFETCH(QString, simplifiedWord);
    QFETCH(QString, taiwanWord);
    const QString zh = textOf(u"zh", key);
    const QString tw = textOf(u"zh_TW", key);
    // First the Simplified text must still use the word the rule names. If it was reworded, the
    // entry in the rules is out of date, and this check says so before the Taiwan text is looked
    // at.
    QVERIFY2(zh.contains(simplifiedWord), qPrintable(zh));
    QVERIFY2(tw.contains(taiwanWord) && !tw.contains(simplifiedWord), qPrintable(tw));
    // Apart from the word, the two texts are the same.
    QCOMPARE(QString(zh).replace(simplifiedWord, taiwanWord), tw);
}

void TestAppLocalizations::mixedScriptTextsHaveTraditionalTaiwanTexts_data()
{
    QTest::addColumn<QString>("key");
    const QStringList keys = ruleKeys("mixedScriptSimplified");
    QVERIFY(keys.size() >= 31);
    for (const QString &key : keys)
        QTest::newRow(qPrintable(key)) << key;
}

void TestAppLocalizations::mixedScriptTextsHaveTraditionalTaiwanTexts()
{
    QFETCH(QString, key);
    static const QString simplifiedOnly = rules().value(QStringLiteral("simplifiedOnlyCharacters")).toString();
    const QString tw = textOf(u"zh_TW", key);
    // These Simplified texts mix both scripts, so Taiwan cannot take them over and needs a text of
    // its own. The two being equal would mean that the Taiwan entry is missing or was copied.
    QVERIFY(tw != textOf(u"zh", key));
    for (const QChar c : tw)
        QVERIFY2(!simplifiedOnly.contains(c), qPrintable(tw));
}

void TestAppLocalizations::taiwanTextsOnlyWhereTheyDiffer()
{
    const QJsonObject own = readData(QStringLiteral("messages.zh_TW.json"));
    QVERIFY(own.size() > 3000);
    QStringList repeated;
    for (auto it = own.begin(); it != own.end(); ++it) {
        // An entry that begins with this mark names a label of the toolkit instead of giving a
        // text. Its resolved text may well equal the Simplified one, and that is no repetition,
        // since the entry is there to choose the label.
        if (it.value().toString().startsWith(QLatin1String("@toolkit:")))
            continue;
        // The resolved texts are compared, not the entries of the files. A Taiwan entry that gives
        // what the fallback gives anyway would have to be kept in step by hand, so it is reported
        // for removal.
        if (textOf(u"zh_TW", it.key()) == textOf(u"zh", it.key()))
            repeated.append(it.key());
    }
    QVERIFY2(repeated.isEmpty(), qPrintable(repeated.join(QStringLiteral(", "))));
}

void TestAppLocalizations::chineseCataloguesKeepTheirScript_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("foreign");
    QTest::addColumn<QStringList>("exempt");
    const QJsonObject r = rules();
    // The Simplified catalogue holds some texts with Traditional characters by agreement: those
    // shared with Taiwan, those of mixed script, and those that differ from Taiwan in one word
    // only. Each group has a test of its own above, so leaving them out here does not leave them
    // unchecked.
    QStringList traditionalInSimplified = ruleKeys("sharedChinese") + sharedByPrefix()
                                          + ruleKeys("mixedScriptSimplified")
                                          + r.value(QStringLiteral("taiwanWords")).toObject().keys();
    // For the Simplified catalogue the foreign characters are the Traditional ones: the list in
    // the rules joined with side 1 of the pairs. The Taiwan row below is built the other way
    // round, with side 0.
    QTest::newRow("zh") << "zh" << r.value(QStringLiteral("traditionalOnlyCharacters")).toString() + scriptPairSide(1)
                        << traditionalInSimplified;
    // What a Taiwan user sees: the Taiwan text, or the Simplified one it falls back to.
    QTest::newRow("zh_TW") << "zh_TW"
                           << r.value(QStringLiteral("simplifiedOnlyCharacters")).toString() + scriptPairSide(0)
                           << r.value(QStringLiteral("simplifiedInBoth")).toObject().keys()
                                  + ruleKeys("mixedScriptTaiwan");
}

void TestAppLocalizations::chineseCataloguesKeepTheirScript()
{
    QFETCH(QString, locale);
    QFETCH(QString, foreign);
    QFETCH(QStringList, exempt);
    // The table of pairs brings 49 characters, so a set of more than 300 can only be reached when
    // the list from the rules was read as well.
    QVERIFY(foreign.size() > 300);
    const AppLocalizations &l = catalogue(locale);
    QStringList wrong;
    for (int i = 0; i < AppLocalizations::messageCount; ++i) {
        const QString key = AppLocalizations::keyAt(i).toString();
        if (exempt.contains(key))
            continue;
        for (const QChar c : l.rawText(i))
            if (foreign.contains(c)) {
                wrong.append(key + QLatin1Char(' ') + c);
                // One character is enough to report a text. Going on would add the same key again
                // for each further foreign character.
                break;
            }
    }
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QStringLiteral(", "))));
}

void TestAppLocalizations::thaiPutsNoBlankAfterAColonBeforeAnArgument()
{
    // Finds a colon, one blank and a marker in a row. Thai texts here write the argument straight
    // after the colon, as in "ราคา:{2}"; the colon itself keeps the number apart from the word.
    static const QRegularExpression blankAfterColon(QStringLiteral(": \\{[0-9]+\\}"));
    const AppLocalizations &th = catalogue(u"th");
    QStringList found;
    for (int i = 0; i < AppLocalizations::messageCount; ++i)
        if (blankAfterColon.match(th.rawText(i)).hasMatch())
            found.append(AppLocalizations::keyAt(i).toString());
    // The one Thai text given with the blank.
    QCOMPARE(found, QStringList{QStringLiteral("productImportTestProductTitle")});
}

void TestAppLocalizations::thaiUnknownStatusLabelsSayUnknown_data()
{
    QTest::addColumn<QString>("key");
    // The labels come from different parts of the shop: orders, transactions, deposits,
    // withdrawals and stakes. Each of them has to contain the Thai text of the key "unknown", so
    // changing that one text affects all the rows.
    for (const char *key : {"orderUnknownStatus", "unknownStatus", "transactionUnknown", "depositStatusUnknown",
                            "withdrawStatusUnknown", "stakeStatusUnknown"})
        QTest::newRow(key) << QString::fromLatin1(key);
}

void TestAppLocalizations::thaiUnknownStatusLabelsSayUnknown()
{
    QFETCH(QString, key);
    // Shown for a status the page does not know, so it must not read like the real pending status.
    const QString label = textOf(u"th", key);
    QVERIFY2(label.contains(textOf(u"th", QStringLiteral("unknown"))), qPrintable(label));
    const AppLocalizations &en = catalogue(u"en");
    const AppLocalizations &th = catalogue(u"th");
    // The pending labels are found by their English text, which has to be exactly "Pending", and
    // not by a list of keys. A label added later with that text is included without any change
    // here.
    int pendingLabels = 0;
    for (int i = 0; i < AppLocalizations::messageCount; ++i) {
        if (en.rawText(i) != u"Pending")
            continue;
        ++pendingLabels;
        QVERIFY2(!label.contains(th.rawText(i)),
                 qPrintable(label + QStringLiteral(" reads like ") + AppLocalizations::keyAt(i).toString()));
    }
    // If the English wording changed, the loop would find nothing to compare with. At least five
    // labels have to be found for the result to mean anything.
    QVERIFY(pendingLabels >= 5);
}

void TestAppLocalizations::chineseLabelsEndInAFullWidthColon_data()
{
    QTest::addColumn<QString>("locale");
    for (const char *locale : {"zh", "zh_TW"})
        QTest::newRow(locale) << QString::fromLatin1(locale);
}

void TestAppLocalizations::chineseLabelsEndInAFullWidthColon()
{
    QFETCH(QString, locale);
    // Looks at the end of a text only, with blanks after the colon allowed. A colon inside is not
    // touched: "订阅失败: {1}" ends in a marker and so is no case for this rule.
    static const QRegularExpression plainColonAtEnd(QStringLiteral(":\\s*$"));
    // A text without a single Chinese character, such as a technical name that stays in Latin
    // letters, may end in a plain colon. The rule is about Chinese labels.
    static const QRegularExpression han(QStringLiteral("\\p{Han}"));
    const QStringList given = keptAsGiven(qPrintable(locale));
    QVERIFY(!given.isEmpty());
    // Each key let off the rule has to exist. This keeps renamed and removed keys from staying in
    // the list of exceptions without notice.
    for (const QString &key : given)
        QVERIFY2(AppLocalizations::indexOf(key) >= 0, qPrintable(key));
    const AppLocalizations &l = catalogue(locale);
    QStringList wrong;
    for (int i = 0; i < AppLocalizations::messageCount; ++i) {
        const QString key = AppLocalizations::keyAt(i).toString();
        const QString text = l.rawText(i).toString();
        if (!given.contains(key) && han.match(text).hasMatch() && plainColonAtEnd.match(text).hasMatch())
            wrong.append(key);
    }
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QStringLiteral(", "))));
}

void TestAppLocalizations::taiwanTextsQuoteInCornerBrackets()
{
    const QStringList given = keptAsGiven("zh_TW");
    const AppLocalizations &tw = catalogue(u"zh_TW");
    QStringList wrong;
    for (int i = 0; i < AppLocalizations::messageCount; ++i) {
        const QString key = AppLocalizations::keyAt(i).toString();
        if (given.contains(key))
            continue;
        for (const QChar c : tw.rawText(i))
            if (c == u'\u201C' || c == u'\u201D' || c == u'\u2018' || c == u'\u2019') {
                wrong.append(key);
                break;
            }
    }
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QStringLiteral(", "))));
}

void TestAppLocalizations::taiwanTextsAvoidConvertedWords_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<QString>("taiwanWord");
    // Words a script converter leaves behind or makes up, and what Taiwan says instead.
    QTest::newRow("postal code") << QString::fromUtf8("郵政編碼") << QString::fromUtf8("郵遞區號");
    QTest::newRow("source code") << QString::fromUtf8("來原始碼") << QString::fromUtf8("來源代碼");
    QTest::newRow("information security") << QString::fromUtf8("資訊保安") << QString::fromUtf8("資訊安全");
    QTest::newRow("request parameters") << QString::fromUtf8("請求引數") << QString::fromUtf8("請求參數");
    QTest::newRow("confidence") << QString::fromUtf8("置信度") << QString::fromUtf8("信賴度");
    QTest::newRow("operations") << QString::fromUtf8("運營") << QString::fromUtf8("營運");
    QTest::newRow("address bar") << QString::fromUtf8("位址列") << QString::fromUtf8("網址列");
    QTest::newRow("ship") << QString::fromUtf8("發貨") << QString::fromUtf8("出貨");
    QTest::newRow("out for delivery") << QString::fromUtf8("派送") << QString::fromUtf8("配送");
}

void TestAppLocalizations::taiwanTextsAvoidConvertedWords()
{
    QFETCH(QString, word);
    QFETCH(QString, taiwanWord);
    const QStringList given = keptAsGiven("zh_TW");
    const AppLocalizations &tw = catalogue(u"zh_TW");
    QStringList wrong;
    // The row has a second half: the word Taiwan uses has to occur in the catalogue at least once.
    // That shows that the replacement named in the row is one the texts really use.
    bool taiwanWordUsed = false;
    for (int i = 0; i < AppLocalizations::messageCount; ++i) {
        const QStringView text = tw.rawText(i);
        taiwanWordUsed = taiwanWordUsed || text.contains(taiwanWord);
        // A text kept as given may hold the converted word, but it can also supply the Taiwan
        // word, as the line before reads each text without asking for exceptions.
        if (text.contains(word) && !given.contains(AppLocalizations::keyAt(i).toString()))
            wrong.append(AppLocalizations::keyAt(i).toString());
    }
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QStringLiteral(", "))));
    QVERIFY(taiwanWordUsed);
}

void TestAppLocalizations::taiwanSubmitLabelsSaySend()
{
    // A button or action that submits reads 送出 in Taiwan; 提交 stays only in running prose (a sentence).
    static const QRegularExpression submitLabel(QStringLiteral("^Submit(ting)?\\b"));
    // A full stop ends a sentence when no other full stop stands before it and a blank or the end
    // comes after it. So "Submitting..." still counts as a label, while a text like "Submit the
    // form. Then wait." is prose and is left out.
    static const QRegularExpression sentenceEnd(QStringLiteral("[^.]\\.(\\s|$)"));
    const AppLocalizations &en = catalogue(u"en");
    const AppLocalizations &tw = catalogue(u"zh_TW");
    const QStringList kept = keptAsGiven("zh_TW");
    QStringList wrong;
    int labels = 0;
    for (int i = 0; i < AppLocalizations::messageCount; ++i) {
        if (!submitLabel.match(en.rawText(i)).hasMatch() || sentenceEnd.match(en.rawText(i)).hasMatch())
            continue;
        ++labels;
        if (tw.rawText(i).contains(QString::fromUtf8("提交")) && !kept.contains(AppLocalizations::keyAt(i).toString()))
            wrong.append(AppLocalizations::keyAt(i).toString());
    }
    // The labels are found by their English wording, so the check on their number makes sure that
    // a change to that wording does not empty the test.
    QVERIFY(labels >= 20);
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QStringLiteral(", "))));
    // The plain label is checked by its key once more, and here the list of kept texts does not
    // let it off.
    QVERIFY(!text(tw, "submit").endsWith(QString::fromUtf8("提交")));
}

void TestAppLocalizations::everyKeyHasATaiwanTextOrIsShared()
{
    // A Taiwan user must never see a Simplified text by accident: each key either has a Taiwan text or is
    // declared as one of the texts the two catalogues share.
    const QJsonObject own = readData(QStringLiteral("messages.zh_TW.json"));
    const QJsonObject r = rules();
    // Four groups may do without a Taiwan entry: keys shared by name, keys shared by prefix, texts
    // kept as given and the Simplified texts that both show. Each is a decision written down in a
    // data file, so a key in none of them is a text that was forgotten.
    QStringList declared = ruleKeys("sharedChinese") + sharedByPrefix() + keptAsGiven("zh_TW")
                           + r.value(QStringLiteral("simplifiedInBoth")).toObject().keys();
    QStringList undeclared;
    for (int i = 0; i < AppLocalizations::messageCount; ++i) {
        const QString key = AppLocalizations::keyAt(i).toString();
        if (!own.contains(key) && !declared.contains(key))
            undeclared.append(key);
    }
    QVERIFY2(undeclared.isEmpty(), qPrintable(undeclared.join(QStringLiteral(", "))));
}

void TestAppLocalizations::carriersGoByTheirTradeNames_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("english");
    QTest::addColumn<QString>("simplified");
    QTest::addColumn<QString>("taiwan");
    QTest::addColumn<QString>("thai");
    // A small helper so that each carrier fits on one line. The order of its arguments after the
    // key is English, Simplified, Taiwan and Thai, the order of the columns; the strings have the
    // same type, so the compiler would not notice two of them swapped.
    const auto row = [](const char *key, const char *english, const char *simplified, const char *taiwan,
                        const char *thai) {
        QTest::newRow(key) << QString::fromLatin1(key) << QString::fromUtf8(english) << QString::fromUtf8(simplified)
                           << QString::fromUtf8(taiwan) << QString::fromUtf8(thai);
    };
    // The return form's carriers and pickup stores. T-Join is not Pelican (Home Delivery Express, 宅配通); Kerry
    // is Kerry TJ. The seller's Chunghwa Post label keeps its given Thai name.
    row("shippingCompanyBlackCat", "Black Cat Express", "黑猫宅急便", "黑貓宅急便", "Black Cat Express");
    row("shippingCompanyHCT", "HCT Logistics", "新竹物流", "新竹物流", "HCT Logistics");
    row("shippingCompanyTJoin", "T-Join Freight", "大荣货运", "大榮貨運", "T-Join Freight");
    row("shippingCompanyKerry", "Kerry Logistics", "嘉里大荣物流", "嘉里大榮物流", "Kerry TJ Logistics");
    row("shippingCompanySFExpress", "SF Express", "顺丰速运", "順豐速運", "SF Express");
    row("shippingCompanyChunghwaPost", "Chunghwa Post", "中华邮政", "中華郵政", "ไปรษณีย์ไต้หวัน (Chunghwa Post)");
    row("sellerShippingCompanyChunghwaPost", "Chunghwa Post", "中华邮政", "中華郵政", "ชองฮวาโพสต์");
    row("familyMart", "FamilyMart", "全家便利商店", "全家便利商店", "แฟมิลี่มาร์ท");
    row("sevenEleven", "7-ELEVEN", "7-ELEVEN", "7-ELEVEN", "เซเว่น-อีเลฟเว่น");
    row("hilife", "Hi-Life", "莱尔富", "萊爾富", "ไฮ-ไลฟ์");
    row("okMart", "OK Mart", "OK超商", "OK超商", "โอเค มาร์ท");
    row("shippingCompanyHomeDeliveryExpress", "Home Delivery Express", "宅配通", "宅配通", "Pelican Express");
    row("shippingCompanyTaiwanHomeDelivery", "Taiwan Home Delivery", "台湾宅配", "台灣宅配", "Taiwan Home Delivery");
}

void TestAppLocalizations::carriersGoByTheirTradeNames()
{
    QFETCH(QString, key);
    QFETCH(QString, english);
    QFETCH(QString, simplified);
    QFETCH(QString, taiwan);
    QFETCH(QString, thai);
    QCOMPARE(textOf(u"en", key), english);
    QCOMPARE(textOf(u"zh", key), simplified);
    QCOMPARE(textOf(u"zh_TW", key), taiwan);
    QCOMPARE(textOf(u"th", key), thai);
}

void TestAppLocalizations::chatTimeWordsAreBareWords_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("key");
    // Three languages and five words give 15 rows. English is not among them, so the rule below
    // says nothing about how the English words are written.
    for (const char *locale : {"th", "zh", "zh_TW"})
        for (const char *key : {"chatMinutesAgo", "chatHoursAgo", "chatDaysAgo", "chatMonth", "chatDay"})
            QTest::addRow("%s %s", locale, key) << QString::fromLatin1(locale) << QString::fromLatin1(key);
}

void TestAppLocalizations::chatTimeWordsAreBareWords()
{
    QFETCH(QString, locale);
    QFETCH(QString, key);
    // The chat list joins these to numbers without blanks, so each is a word: letters and marks only.
    const QString word = textOf(locale, key);
    QVERIFY(!word.isEmpty());
    // Thai vowel signs and tone marks are marks and not letters in Unicode, so both kinds are
    // allowed. A blank, a digit, a full stop or the brace of a marker fails, and with it a text
    // that expects an argument.
    for (const QChar c : word)
        QVERIFY2(c.isLetter() || c.isMark(), qPrintable(word));
}

void TestAppLocalizations::mappedTextsDifferWithinEachLanguage_data()
{
    QTest::addColumn<QString>("locale");
    for (const char *locale : {"en", "en_US", "th", "zh", "zh_TW"})
        QTest::newRow(locale) << QString::fromLatin1(locale);
}

void TestAppLocalizations::mappedTextsDifferWithinEachLanguage()
{
    QFETCH(QString, locale);
    const QJsonObject schema = readData(QStringLiteral("messages.schema.json"));
    QStringList mapped;
    // Picks the keys whose entry in the schema carries the flag "mapped". An entry without flags
    // gives an empty list and is passed over, so the flag alone decides which texts are held to
    // this rule.
    for (auto it = schema.begin(); it != schema.end(); ++it)
        if (it.value()
                .toObject()
                .value(QStringLiteral("flags"))
                .toVariant()
                .toStringList()
                .contains(QStringLiteral("mapped")))
            mapped.append(it.key());
    // The number is exact, so a fifth mapped text has to be entered here as well, which brings the
    // rule to the notice of whoever adds it.
    QCOMPARE(mapped.size(), 4);
    const auto l = lookupAppLocalizations(locale);
    QSet<QString> seen;
    for (const QString &key : mapped)
        seen.insert(l->rawText(AppLocalizations::indexOf(key)).toString());
    // The texts went into a set, where equal ones become a single entry. Four keys and four
    // entries mean that each text leads back to one value only; with two alike, a page could not
    // tell which value was chosen.
    QCOMPARE(seen.size(), mapped.size());
    // A tab without a status must not read like one that has one.
    for (const QString &key : ruleKeys("orderTabLabelsWithoutStatus")) {
        // The key is checked before its text is read, since rawText needs a valid position and the
        // names here come from a data file.
        QVERIFY(AppLocalizations::indexOf(key) >= 0);
        QVERIFY2(!seen.contains(l->rawText(AppLocalizations::indexOf(key)).toString()), qPrintable(key));
    }
}

void TestAppLocalizations::scopeTellsPagesOfLocaleChanges()
{
    auto &scope = LocalizationsScope::instance();
    // The spy has to exist before the first change, as it counts only the signals sent after it
    // was connected.
    QSignalSpy spy(&scope, &LocalizationsScope::localeChanged);
    scope.setLocale(u"zh", u"TW");
    QCOMPARE(AppLocalizations::of()->localeName(), QStringLiteral("zh_TW"));
    scope.setLocale(u"th_TH");
    QCOMPARE(AppLocalizations::of()->localeName(), QStringLiteral("th"));
    // Two changes of the catalogue, first to zh_TW and then to th, give two signals. The same
    // count is asked for again at the end, after the steps that must not send any.
    QCOMPARE(spy.count(), 2);
    // The same locale again changes nothing; an unsupported one keeps the current catalogue.
    scope.setLocale(u"th");
    // The exception has to come before anything is changed: the catalogue is still Thai afterwards
    // and no signal was sent. The scope is shared by the whole process and stays on Thai after
    // this test; the tests that follow name their locale themselves.
    QVERIFY_THROWS_EXCEPTION(UnsupportedLocaleError, scope.setLocale(u"he"));
    QCOMPARE(AppLocalizations::of()->localeName(), QStringLiteral("th"));
    QCOMPARE(spy.count(), 2);
}

void TestAppLocalizations::glossaryNamesEveryTermInEveryLanguage()
{
    const QJsonArray terms = glossary().value(QStringLiteral("terms")).toArray();
    QVERIFY(terms.size() >= 40);
    QSet<QString> names;
    for (const auto &v : terms) {
        const QJsonObject term = v.toObject();
        const QString name = term.value(QStringLiteral("term")).toString();
        // The name identifies a term in the messages below, so it has to be there and be used
        // once. It is checked before the words, since a failure there is reported under this name.
        QVERIFY2(!name.isEmpty() && !names.contains(name), qPrintable(name));
        names.insert(name);
        for (const char *locale : {"en", "th", "zh", "zh_TW"}) {
            const QString word = term.value(QLatin1String(locale)).toString();
            QVERIFY2(!word.trimmed().isEmpty(), qPrintable(name + QLatin1Char(' ') + QLatin1String(locale)));
            // The glossary's own word is never one it bars.
            if (qstrcmp(locale, "en") != 0)
                QVERIFY2(barredFormsIn(QLatin1String(locale), word).isEmpty(), qPrintable(word));
        }
    }
    // The second half checks the barred forms themselves. A language without any would make
    // ownTextsAvoidTheGlossarysBarredForms pass without looking at a thing, so an empty list fails
    // here.
    for (const char *locale : {"th", "zh", "zh_TW"}) {
        const QJsonArray barred =
            glossary().value(QStringLiteral("forbidden")).toObject().value(QLatin1String(locale)).toArray();
        QVERIFY2(!barred.isEmpty(), locale);
        for (const auto &v : barred) {
            const QJsonObject entry = v.toObject();
            const QString form = entry.value(QStringLiteral("form")).toString();
            const QString use = entry.value(QStringLiteral("use")).toString();
            // The advice must not contain the form it replaces, because a text that followed it
            // would hold the barred form again and need an except word to get through.
            QVERIFY2(!form.isEmpty() && !use.isEmpty() && !use.contains(form), qPrintable(form));
        }
    }
}

void TestAppLocalizations::barredFormsAreFoundOutsideTheirExceptWords_data()
{
    // The rows try the lookup on short made-up texts, both ones it has to catch and ones it has to
    // let pass. They use the real glossary, so a change to its entries or except words can change
    // the outcome of a row.
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("forms");
    QTest::newRow("Taiwan fetch") << "zh_TW" << QString::fromUtf8("無法獲取位置")
                                  << QStringList{QString::fromUtf8("獲取")};
    QTest::newRow("Taiwan merge is no slip") << "zh_TW" << QString::fromUtf8("合併訂單") << QStringList{};
    QTest::newRow("Taiwan conjunction slip")
        << "zh_TW" << QString::fromUtf8("提交併公開後合併") << QStringList{QString::fromUtf8("併")};
    QTest::newRow("Taiwan news is no message") << "zh_TW" << QString::fromUtf8("好消息") << QStringList{};
    QTest::newRow("mainland deposit") << "zh" << QString::fromUtf8("储值金额")
                                      << QStringList{QString::fromUtf8("储值")};
    QTest::newRow("carrier's name") << "zh" << QString::fromUtf8("宅配通") << QStringList{};
    QTest::newRow("Thai staking") << "th" << QString::fromUtf8("จำนวนเงินปักหลัก")
                                  << QStringList{QString::fromUtf8("ปักหลัก")};
    QTest::newRow("Taiwan software support") << "zh_TW" << QString::fromUtf8("支持多種格式")
                                             << QStringList{QString::fromUtf8("支持")};
    QTest::newRow("Taiwan thanks for the backing") << "zh_TW" << QString::fromUtf8("感謝您的支持") << QStringList{};
    // This row and the next belong together: 保存 is fine when a person keeps a thing with care, but
    // not for saving data. The first passes through an except word and the second has none to
    // cover it.
    QTest::newRow("Taiwan keeping a thing safe") << "zh_TW" << QString::fromUtf8("請妥善保存備份碼") << QStringList{};
    QTest::newRow("Taiwan saving data") << "zh_TW" << QString::fromUtf8("保存設定")
                                        << QStringList{QString::fromUtf8("保存")};
    QTest::newRow("Thai free is no pool") << "th" << QString::fromUtf8("ข้อความอิสระ") << QStringList{};
    // Four forms in one text have to come back as four entries. The comparison includes their
    // order, which is the order of the entries in the glossary, so moving them there would change
    // what is expected here.
    QTest::newRow("Thai spellings") << "th" << QString::fromUtf8("อัพโหลดลิงค์ เซสชั่น อีเมล์")
                                    << QStringList{QString::fromUtf8("อัพ"), QString::fromUtf8("ลิงค์"),
                                                   QString::fromUtf8("เซสชั่น"), QString::fromUtf8("อีเมล์")};
    QTest::newRow("Thai settled spellings") << "th" << QString::fromUtf8("อัปโหลดลิงก์ เซสชัน อีเมล") << QStringList{};
    QTest::newRow("Thai pool of water") << "th" << QString::fromUtf8("สระว่ายน้ำ")
                                        << QStringList{QString::fromUtf8("สระ")};
}

void TestAppLocalizations::barredFormsAreFoundOutsideTheirExceptWords()
{
    QFETCH(QString, locale);
    QFETCH(QString, text);
    QFETCH(QStringList, forms);
    QCOMPARE(barredFormsIn(locale, text), forms);
}

void TestAppLocalizations::ownTextsAvoidTheGlossarysBarredForms_data()
{
    QTest::addColumn<QString>("locale");
    for (const char *locale : {"th", "zh", "zh_TW"})
        QTest::newRow(locale) << QString::fromLatin1(locale);
}

void TestAppLocalizations::ownTextsAvoidTheGlossarysBarredForms()
{
    QFETCH(QString, locale);
    // What a user of the locale sees: for Taiwan also the Simplified texts it takes over.
    const AppLocalizations &l = catalogue(locale);
    QStringList wrong;
    int checked = 0;
    for (int i = 0; i < AppLocalizations::messageCount; ++i) {
        const QString key = AppLocalizations::keyAt(i).toString();
        if (!isOwnText(locale, key))
            continue;
        ++checked;
        const QStringList forms = barredFormsIn(locale, l.rawText(i).toString());
        if (!forms.isEmpty())
            wrong.append(key + QLatin1Char(' ') + forms.join(QLatin1Char('/')));
    }
    // The count covers the texts that isOwnText let through. If one of the lists of exceptions
    // grew by mistake, the number would drop and fail here, while the check below would look
    // better than before.
    QVERIFY(checked > 2500);
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QStringLiteral(", "))));
}

void TestAppLocalizations::thaiNumbersStandApartFromWords()
{
    // The helper is tried on three samples before it judges the catalogue. The first two glue a
    // marker and a number to a word. In the third, blanks, a parenthesis and the colon each keep
    // the numbers apart, so it has to pass.
    QVERIFY(gluesANumberToAThaiWord(u"ภายใน{1}วัน"));
    QVERIFY(gluesANumberToAThaiWord(QString::fromUtf8("ภายใน 24ชั่วโมง")));
    QVERIFY(!gluesANumberToAThaiWord(QString::fromUtf8("ภายใน {1} วัน (24 ชั่วโมง) ราคา:{2}")));
    const AppLocalizations &th = catalogue(u"th");
    QStringList glued;
    for (int i = 0; i < AppLocalizations::messageCount; ++i) {
        const QString key = AppLocalizations::keyAt(i).toString();
        if (isOwnText(QStringLiteral("th"), key) && gluesANumberToAThaiWord(th.rawText(i)))
            glued.append(key);
    }
    QVERIFY2(glued.isEmpty(), qPrintable(glued.join(QStringLiteral(", "))));
}

void TestAppLocalizations::otherWordsForATermAreFound_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("found");
    // The arrow U+2192 is the one otherWordsIn puts between the word it found and the word to use.
    // The expected entries are built with it here so that they match character for character.
    const QString arrow(QChar(0x2192));
    QTest::newRow("mainland withdrawal") << "zh" << QString::fromUtf8("提款金额")
                                         << QStringList{QString::fromUtf8("提款") + arrow + QString::fromUtf8("提现")};
    QTest::newRow("mainland glossary word") << "zh" << QString::fromUtf8("提现金额") << QStringList{};
    QTest::newRow("Taiwan user") << "zh_TW" << QString::fromUtf8("用戶名稱")
                                 << QStringList{QString::fromUtf8("用戶") + arrow + QString::fromUtf8("使用者")};
    // The text has 點擊 before 模板, yet 模板 is expected first: the findings follow the order of the
    // terms in the glossary and not the order in the text. Moving a term in the glossary would
    // change the order here.
    QTest::newRow("Taiwan template and click")
        << "zh_TW" << QString::fromUtf8("點擊模板")
        << QStringList{QString::fromUtf8("模板") + arrow + QString::fromUtf8("範本"),
                       QString::fromUtf8("點擊") + arrow + QString::fromUtf8("點選")};
    QTest::newRow("Taiwan glossary words") << "zh_TW" << QString::fromUtf8("點選範本後重設使用者名稱")
                                           << QStringList{};
    QTest::newRow("Thai dispute") << "th" << QString::fromUtf8("สร้างข้อโต้แย้ง")
                                  << QStringList{QString::fromUtf8("ข้อโต้แย้ง") + arrow +
                                                 QString::fromUtf8("ข้อพิพาท")};
    QTest::newRow("Taiwan push") << "zh_TW" << QString::fromUtf8("推送通知")
                                 << QStringList{QString::fromUtf8("推送") + arrow + QString::fromUtf8("推播通知")};
    // This row and the one after next to it show both sides of one term. 應用 by itself is found,
    // but as a part of 應用程式 it is not, since the glossary's word is taken out before the search.
    QTest::newRow("Taiwan app") << "zh_TW" << QString::fromUtf8("清除應用快取")
                                << QStringList{QString::fromUtf8("應用") + arrow + QString::fromUtf8("應用程式")};
    QTest::newRow("Taiwan app, the glossary's word") << "zh_TW" << QString::fromUtf8("安裝應用程式") << QStringList{};
    QTest::newRow("Taiwan undo, unbind, mailbox")
        << "zh_TW" << QString::fromUtf8("無法撤銷；解綁郵箱")
        << QStringList{QString::fromUtf8("撤銷") + arrow + QString::fromUtf8("復原"),
                       QString::fromUtf8("解綁") + arrow + QString::fromUtf8("解除綁定"),
                       QString::fromUtf8("郵箱") + arrow + QString::fromUtf8("電子郵件")};
    QTest::newRow("Taiwan open, visit, configure")
        << "zh_TW" << QString::fromUtf8("打開訪問配置")
        << QStringList{QString::fromUtf8("打開") + arrow + QString::fromUtf8("開啟"),
                       QString::fromUtf8("訪問") + arrow + QString::fromUtf8("造訪"),
                       QString::fromUtf8("配置") + arrow + QString::fromUtf8("設定")};
    QTest::newRow("Thai product") << "th" << QString::fromUtf8("ค้นหาผลิตภัณฑ์")
                                  << QStringList{QString::fromUtf8("ผลิตภัณฑ์") + arrow + QString::fromUtf8("สินค้า")};
    QTest::newRow("Thai deposit") << "th" << QString::fromUtf8("ยกเลิกการฝากเงิน")
                                  << QStringList{QString::fromUtf8("ฝากเงิน") + arrow + QString::fromUtf8("การเติมเงิน")};
}

void TestAppLocalizations::otherWordsForATermAreFound()
{
    QFETCH(QString, locale);
    QFETCH(QString, text);
    QFETCH(QStringList, found);
    QCOMPARE(otherWordsIn(locale, text), found);
}

void TestAppLocalizations::ownTextsNameTermsByTheGlossarysWord_data()
{
    QTest::addColumn<QString>("locale");
    for (const char *locale : {"th", "zh", "zh_TW"})
        QTest::newRow(locale) << QString::fromLatin1(locale);
}

void TestAppLocalizations::ownTextsNameTermsByTheGlossarysWord()
{
    QFETCH(QString, locale);
    // A text both Chinese catalogues show is read in both places: it must use a word both glossaries accept, or
    // each catalogue needs a text of its own.
    static const QStringList shared = ruleKeys("sharedChinese") + sharedByPrefix();
    static const QStringList confirmed = confirmedTxtKeys();
    static const QStringList keptInSimplified = keptAsGiven("zh");
    // Widens isOwnText for the Simplified catalogue by the shared texts, which that function
    // leaves out. Confirmed and kept texts stay out even when they are shared, because their
    // wording is fixed and a finding could not be acted on.
    const auto ownOrShared = [&locale](const QString &key) {
        if (isOwnText(locale, key))
            return true;
        return locale == u"zh" && shared.contains(key) && !confirmed.contains(key) && !keptInSimplified.contains(key);
    };
    const AppLocalizations &l = catalogue(locale);
    QStringList wrong;
    int checked = 0;
    for (int i = 0; i < AppLocalizations::messageCount; ++i) {
        const QString key = AppLocalizations::keyAt(i).toString();
        if (!ownOrShared(key))
            continue;
        const QString text = l.rawText(i).toString();
        ++checked;
        const QStringList others = otherWordsIn(locale, text);
        if (!others.isEmpty())
            wrong.append(key + QLatin1Char(' ') + others.join(QLatin1Char('/')));
    }
    QVERIFY(checked > 2500);
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QStringLiteral(", "))));
}

void TestAppLocalizations::labelsJoinedToNumbersInCodeAreFound_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("joins");
    // Each row is a line of code as the search through the sources would see it. The rows go
    // through both orders, label first and number first, and then through three lines that look
    // alike but must not be reported.
    QTest::newRow("label then number") << "chip->setText(l10n.demandOffers() + QString::number(count));" << true;
    QTest::newRow("number then label") << "return QString::number(n) + l.chatDay();" << true;
    QTest::newRow("label then locale number")
        << "label->setText(catalogue().deadline() + QLocale().toString(date, fmt));" << true;
    QTest::newRow("catalogue text with an argument") << "chip->setText(l10n.demandOffersCount(count));" << false;
    QTest::newRow("label then own text") << "title = l10n.orders() + QStringLiteral(\" · \") + name;" << false;
    QTest::newRow("let off") << "return QString::number(m) + l.chatMonth(); // not shown in Thai" << false;
}

void TestAppLocalizations::labelsJoinedToNumbersInCodeAreFound()
{
    QFETCH(QString, line);
    QFETCH(bool, joins);
    QCOMPARE(joinsALabelToANumber(line), joins);
}

void TestAppLocalizations::codeJoinsNoLabelToANumber()
{
    // A number joined to a label in code escapes the catalogue's rules (in Thai: a blank between a word and a
    // number), so the program composes such texts through catalogue texts with arguments.
    const QString root = porlu::test::folderFromEnvironment("PORLU_APP_SOURCE_DIR");
    QDirIterator it(root, {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                    QDirIterator::Subdirectories);
    QStringList found;
    int files = 0;
    while (it.hasNext()) {
        QFile f(it.next());
        QVERIFY(f.open(QIODevice::ReadOnly));
        ++files;
        const QStringList lines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
        // The marker may stand on the line before, so the first line, which has none before it, is
        // tested with n > 0 first. Lines are counted from 0 here and from 1 in the report, hence n
        // + 1, which matches what an editor shows.
        for (int n = 0; n < lines.size(); ++n)
            if (joinsALabelToANumber(lines.at(n)) && !(n > 0 && lines.at(n - 1).contains(u"not shown in Thai")))
                found.append(QDir(root).relativeFilePath(f.fileName()) + QLatin1Char(':') + QString::number(n + 1));
    }
    // A wrong folder would give few files or none, and with them no findings. More than 500 files
    // have to be read before the empty list counts as a result.
    QVERIFY(files > 500);
    QVERIFY2(found.isEmpty(), qPrintable(found.join(QStringLiteral(", "))));
}

void TestAppLocalizations::ownTextsKeepTheNamesProgramsRead_data()
{
    QTest::addColumn<QString>("locale");
    for (const char *locale : {"th", "zh", "zh_TW"})
        QTest::newRow(locale) << QString::fromLatin1(locale);
}

void TestAppLocalizations::ownTextsKeepTheNamesProgramsRead()
{
    QFETCH(QString, locale);
    // Tool, field and parameter names (previewMyProductImport, sellerUserId) are read by programs such as an
    // outside assistant, so a translation carries them exactly as the English text does.
    static const QRegularExpression name(QStringLiteral("\\b[a-z]+[A-Z][A-Za-z0-9]*\\b"));
    const AppLocalizations &en = catalogue(u"en");
    const AppLocalizations &l = catalogue(locale);
    QStringList wrong;
    int named = 0;
    for (int i = 0; i < AppLocalizations::messageCount; ++i) {
        const QString key = AppLocalizations::keyAt(i).toString();
        if (!isOwnText(locale, key))
            continue;
        const QString text = l.rawText(i).toString();
        // The names are looked for in the English text: a word that starts in lower case and has a
        // capital further on, such as sellerUserId. A word that starts with a capital, like
        // JavaScript, is not one. Each name found then has to stand in the translation letter for
        // letter.
        auto it = name.globalMatch(en.rawText(i));
        bool hasName = false;
        while (it.hasNext()) {
            const QString found = it.next().captured();
            hasName = true;
            if (!text.contains(found)) {
                wrong.append(key + QLatin1Char(' ') + found);
                // Stops at the first name that is missing, so a text is reported once with one
                // name. After it is mended, another missing name in the same text would show up in
                // the next run.
                break;
            }
        }
        // Counts texts, not names, so a text with three names adds one. At least ten such texts
        // have to be found for the check to have had something to work on.
        named += hasName ? 1 : 0;
    }
    QVERIFY(named >= 10);
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QStringLiteral(", "))));
}

void TestAppLocalizations::assistantTextsKeepToolNamesInEveryLanguage_data()
{
    QTest::addColumn<QString>("locale");
    for (const char *locale : {"en_US", "th", "zh", "zh_TW"})
        QTest::newRow(locale) << QString::fromLatin1(locale);
}

void TestAppLocalizations::assistantTextsKeepToolNamesInEveryLanguage()
{
    QFETCH(QString, locale);
    // An outside assistant calls the tools these texts name, so every language, a text kept as given included,
    // names them exactly as English does (submitDemandOffer, not a translation or another name).
    static const QRegularExpression name(QStringLiteral("\\b[a-z]+[A-Z][A-Za-z0-9]*\\b"));
    const AppLocalizations &en = catalogue(u"en");
    const AppLocalizations &l = catalogue(locale);
    QStringList wrong;
    int names = 0;
    for (int i = 0; i < AppLocalizations::messageCount; ++i) {
        const QString key = AppLocalizations::keyAt(i).toString();
        // Only the keys of the assistant's pages are read, known by these two prefixes. Unlike the
        // test before, this one does not ask isOwnText, so an entry in the list of kept texts lets
        // no tool name off.
        if (!key.startsWith(u"aiProductImportMcp") && !key.startsWith(u"mcp"))
            continue;
        const QString text = l.rawText(i).toString();
        auto it = name.globalMatch(en.rawText(i));
        while (it.hasNext()) {
            const QString found = it.next().captured();
            // Each name is counted, also several in one text, and each one missing is reported.
            // The numbers of this test and the one before are therefore not comparable: 40 names
            // here, ten texts there.
            ++names;
            if (!text.contains(found))
                wrong.append(key + QLatin1Char(' ') + found);
        }
    }
    QVERIFY(names >= 40);
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QStringLiteral(", "))));
}

void TestAppLocalizations::textsKeptAsGivenStayAsRecorded_data()
{
    QTest::addColumn<QString>("locale");
    for (const char *locale : {"th", "zh", "zh_TW"})
        QTest::newRow(locale) << QString::fromLatin1(locale);
}

void TestAppLocalizations::textsKeptAsGivenStayAsRecorded()
{
    QFETCH(QString, locale);
    // Every text let off the rules is held to its given wording instead.
    const QJsonObject recorded =
        readDocument(porlu::test::folderFromEnvironment("PORLU_L10N_TEST_DIR") + QStringLiteral("/kept_texts.json"))
            .object()
            .value(locale)
            .toObject();
    const QStringList kept = keptAsGiven(qPrintable(locale));
    QVERIFY(!kept.isEmpty());
    QStringList unrecorded;
    QStringList changed;
    for (const QString &key : kept) {
        // A kept key without a recorded text is told apart from one whose text has changed. The
        // first calls for an entry in kept_texts.json, the second for a look at the catalogue.
        if (!recorded.contains(key))
            unrecorded.append(key);
        else if (textOf(locale, key) != recorded.value(key).toString())
            changed.append(key);
    }
    QVERIFY2(unrecorded.isEmpty(), qPrintable(unrecorded.join(QStringLiteral(", "))));
    QVERIFY2(changed.isEmpty(), qPrintable(changed.join(QStringLiteral(", "))));
    // By now each kept key is known to be recorded. Equal sizes add the other direction: the
    // record has no text for a key that is no longer let off the rules.
    QCOMPARE(recorded.size(), kept.size());
}

// Starts the tests with a QCoreApplication and without the GUI modules' application object, so
// they run on a machine without a display.
QTEST_GUILESS_MAIN(TestAppLocalizations)
#include "tst_app_localizations.moc"
